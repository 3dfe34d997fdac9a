/*
 * Holds a storage node's file name and last error text, and gives subclasses the common steps of
 * text file input and output. BeginData comes first: it drops the old error and checks the node
 * and the file name; ReadFileText or WriteFileText then moves the text. Failures in these steps
 * end in Fail, whose 0 is passed straight up as the result. The file name also travels through
 * scene files as a Storage element.
 */
#include "vtkXDOCStorageNode.h"

#include "vtkXDOCAtomicFile.h"
#include "vtkXDOCInputFile.h"
#include "vtkXDOCSceneFileFields.h"

#include <vtkObjectFactory.h>

#include <cctype>
#include <charconv>
#include <cmath>

vtkObjectFactoryNewMacro(vtkXDOCStorageNode);

vtkXDOCStorageNode::vtkXDOCStorageNode() = default;

vtkXDOCStorageNode::~vtkXDOCStorageNode()
{
  // Setting null frees the string that the vtkSetStringMacro setter allocated.
  this->SetFileName(nullptr);
}

void vtkXDOCStorageNode::Copy(vtkXDOCNode* node)
{
  this->Superclass::Copy(node);
  vtkXDOCStorageNode* other = vtkXDOCStorageNode::SafeDownCast(node);
  if (other && other != this && other->IsA(this->GetClassName()))
  {
    this->SetFileName(other->GetFileName());
  }
}

int vtkXDOCStorageNode::ReadData(vtkXDOCNode*)
{
  return this->Fail(std::string("ReadData: ") + this->GetClassName() + " reads no file format");
}

int vtkXDOCStorageNode::WriteData(vtkXDOCNode*)
{
  return this->Fail(std::string("WriteData: ") + this->GetClassName() + " writes no file format");
}

int vtkXDOCStorageNode::Fail(const std::string& message)
{
  // The text is for the user: it names the file, not the method.
  size_t colon = message.find(": ");
  // Only the prefix up to the first ": " is cut: "ReadData: no file name" is kept as "no file
  // name", while the VTK report gets the whole message.
  bool method = message.compare(0, 8, "ReadData") == 0 || message.compare(0, 9, "WriteData") == 0;
  this->ErrorText = method && colon != std::string::npos ? message.substr(colon + 2) : message;
  vtkErrorMacro(<< message);
  return 0;
}

int vtkXDOCStorageNode::CheckFileName(const char* operation)
{
  if (!this->FileName || !*this->FileName)
  {
    return this->Fail(std::string(operation) + ": no file name");
  }
  return 1;
}

int vtkXDOCStorageNode::BeginData(const char* operation, vtkXDOCNode* node, bool suitable, const char* kind)
{
  // Cleared before the first check, so that an earlier failure's text does not outlive a later
  // success.
  this->ClearErrorText();
  if (!suitable)
  {
    return this->Fail(std::string(operation) + ": not a " + kind + " node: " + (node ? node->GetClassName() : "(null)"));
  }
  return this->CheckFileName(operation);
}

int vtkXDOCStorageNode::ReadFileText(std::string& text)
{
  std::string all;
  std::string error;
  // FileName is used here without a null test, so BeginData or CheckFileName must have returned 1
  // before.
  if (!vtkXDOCInputFile::ReadFile(this->FileName, all, error, MaximumTextFileSize))
  {
    return this->Fail("ReadData: " + error);
  }
  if (all.compare(0, 3, "\xEF\xBB\xBF") == 0)
  {
    all.erase(0, 3);
  }
  const size_t nul = all.find('\0');
  if (nul != std::string::npos)
  {
    // Lines end in LF, CR LF or a lone CR.
    int line = 1;
    for (size_t i = 0; i < nul; ++i)
    {
      line += all[i] == '\n' || (all[i] == '\r' && all[i + 1] != '\n') ? 1 : 0;
    }
    return this->Fail("ReadData: " + std::string(this->FileName) + ", line " + std::to_string(line) +
      ": a NUL character; this is not a text file");
  }
  // The caller's text is replaced only here; after a failure it is as it was.
  text.swap(all);
  return 1;
}

int vtkXDOCStorageNode::WriteFileText(const std::string& text)
{
  std::string error;
  if (!vtkXDOCAtomicFile::WriteText(this->FileName, text, error))
  {
    return this->Fail("WriteData: " + error);
  }
  return 1;
}

std::string vtkXDOCStorageNode::GetFileExtension()
{
  std::string name = this->FileName ? this->FileName : "";
  size_t slash = name.find_last_of('/');
  size_t dot = name.find_last_of('.');
  // A dot before the last slash belongs to a folder: "/a.b/surface" gives "", "/a.b/Surface.VTP"
  // gives ".vtp".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
  {
    return std::string();
  }
  std::string extension = name.substr(dot);
  for (char& ch : extension)
  {
    // The cast to unsigned char is needed because tolower is undefined for negative char values
    // other than EOF.
    ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  }
  return extension;
}

void vtkXDOCStorageNode::WriteSceneFileFields(vtkXDOCSceneFileWriteContext& out)
{
  this->Superclass::WriteSceneFileFields(out);
  out.Element("Storage", { { "file", out.FilePath(this->FileName) } });
}

int vtkXDOCStorageNode::ReadSceneFileElement(const vtkXDOCSceneFileElement& element, vtkXDOCSceneFileReadContext& in)
{
  if (element.Name != "Storage")
  {
    return this->Superclass::ReadSceneFileElement(element, in);
  }
  const std::string file = element.Get("file");
  // An empty or absent name leaves FileName alone, and the element still counts as read.
  if (!file.empty())
  {
    this->SetFileName(in.FilePath(file).c_str());
  }
  return 1;
}

void vtkXDOCStorageNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "FileName: " << (this->FileName ? this->FileName : "(none)") << "\n";
}

std::string vtkXDOCStorageNode::FormatNumber(double value)
{
  char buf[64];
  // The shortest form of a double takes at most 24 characters, so the buffer cannot run out. No
  // terminator is written; r.ptr marks the end.
  std::to_chars_result r = std::to_chars(buf, buf + sizeof(buf), value);
  return std::string(buf, r.ptr);
}

bool vtkXDOCStorageNode::ParseNumber(const std::string& text, double& value)
{
  const char* first = text.data();
  const char* last = first + text.size();
  // from_chars takes no sign '+'; a leading '+' is still an ordinary number.
  if (first != last && *first == '+')
  {
    ++first;
    // Without this test "+-5" would be read as -5 once the plus is dropped.
    if (first != last && *first == '-')
    {
      return false;
    }
  }
  double v = 0;
  std::from_chars_result r = std::from_chars(first, last, v);
  // Text left over, as in "1.5mm", fails on r.ptr, "1e999" on r.ec, and "inf" or "nan" on
  // isfinite; value then keeps its old content.
  if (r.ec != std::errc() || r.ptr != last || first == last || !std::isfinite(v))
  {
    return false;
  }
  value = v;
  return true;
}
