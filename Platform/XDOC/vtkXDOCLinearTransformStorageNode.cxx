/*
 * Moves a linear transform node's matrix to and from a commented text file. ReadData normalises
 * line ends, strips comments and collects numbers in a local array, which reaches the node only
 * after every check has passed. WriteData checks all values before it builds the text, so a
 * refused matrix never gets as far as WriteFileText.
 */
#include "vtkXDOCLinearTransformStorageNode.h"

#include "vtkXDOCLinearTransformNode.h"

#include <vtkMatrix4x4.h>
#include <vtkObjectFactory.h>

#include <cmath>
#include <sstream>
#include <string>

vtkObjectFactoryNewMacro(vtkXDOCLinearTransformStorageNode);

vtkXDOCLinearTransformStorageNode::vtkXDOCLinearTransformStorageNode() = default;

vtkXDOCLinearTransformStorageNode::~vtkXDOCLinearTransformStorageNode() = default;

int vtkXDOCLinearTransformStorageNode::ReadData(vtkXDOCNode* node)
{
  vtkXDOCLinearTransformNode* transform = vtkXDOCLinearTransformNode::SafeDownCast(node);
  std::string text;
  // A null or wrong node gives a null transform, which BeginData is told of; the file is read only
  // if BeginData accepts.
  if (!this->BeginData("ReadData", node, transform != nullptr, "linear transform") || !this->ReadFileText(text))
  {
    return 0;
  }
  const std::string file = this->FileName;
  // Lines end in LF, CR LF or a lone CR.
  for (size_t at = text.find('\r'); at != std::string::npos; at = text.find('\r', at))
  {
    // getline splits at LF only, so "1\r\n2\r3" becomes "1\n2\n3" first. Otherwise a comment in a
    // file with lone CRs would swallow all the rows after it.
    if (at + 1 < text.size() && text[at + 1] == '\n')
    {
      text.erase(at, 1);
    }
    else
    {
      text[at] = '\n';
    }
  }
  std::istringstream in(text);
  double elements[16];
  int count = 0;
  int lineNumber = 0;
  std::string line;
  while (std::getline(in, line))
  {
    // Blank and comment lines count too, so the number in a message matches what an editor shows.
    ++lineNumber;
    // The cut may fall inside a word: "0#x" still gives the number 0.
    size_t hash = line.find('#');
    if (hash != std::string::npos)
    {
      line.erase(hash);
    }
    std::istringstream words(line);
    std::string word;
    while (words >> word)
    {
      const std::string where = file + ", line " + std::to_string(lineNumber) + ": ";
      if (count == 16)
      {
        return this->Fail("ReadData: " + where + "more than 16 numbers");
      }
      if (!ParseNumber(word, elements[count]))
      {
        return this->Fail("ReadData: " + where + "not a finite number: \"" + word + "\"");
      }
      ++count;
    }
  }
  if (count != 16)
  {
    return this->Fail("ReadData: " + file + ": " + std::to_string(count) + " numbers, not 16");
  }
  if (elements[12] != 0 || elements[13] != 0 || elements[14] != 0 || elements[15] != 1)
  {
    return this->Fail("ReadData: " + file + ": the last row is not 0 0 0 1");
  }
  // Writing into the node's existing matrix keeps the pointer that others may have borrowed, and
  // the node's observation of it turns the change into a ModifiedEvent.
  transform->GetMatrixTransformToParent()->DeepCopy(elements);
  return 1;
}

int vtkXDOCLinearTransformStorageNode::WriteData(vtkXDOCNode* node)
{
  vtkXDOCLinearTransformNode* transform = vtkXDOCLinearTransformNode::SafeDownCast(node);
  if (!this->BeginData("WriteData", node, transform != nullptr, "linear transform"))
  {
    return 0;
  }
  vtkMatrix4x4* m = transform->GetMatrixTransformToParent();
  for (int i = 0; i < 16; ++i)
  {
    if (!std::isfinite(m->GetData()[i]))
    {
      // Such a file could never be read back.
      return this->Fail("WriteData: the matrix holds a value that is not a finite number");
    }
  }
  // ReadData drops this line as a comment, so its "4x4" is never parsed as a number.
  std::string text = "# 4x4 matrix to parent, row by row\n";
  for (int r = 0; r < 4; ++r)
  {
    for (int c = 0; c < 4; ++c)
    {
      text += FormatNumber(m->GetElement(r, c));
      text += c < 3 ? " " : "\n";
    }
  }
  return this->WriteFileText(text);
}

void vtkXDOCLinearTransformStorageNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}
