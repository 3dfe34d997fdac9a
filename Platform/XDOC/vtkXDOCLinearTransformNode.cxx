/*
 * Holds one linear step of a transform chain, composes the chain up to world, and carries the
 * matrix through Copy and scene files. The matrix pointer changes only in the setter and the
 * destructor. Copy and ReadSceneFileElement write elements into the existing matrix instead, so
 * pointer and observation stay in place. Scene text uses the row-major order of GetData, and
 * ParseMatrix checks it in full before the node's matrix is touched.
 */
#include "vtkXDOCLinearTransformNode.h"

#include "vtkXDOCSceneFileFields.h"
#include "vtkXDOCStorageNode.h"

#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkSmartPointer.h>

#include <cmath>
#include <set>
#include <sstream>

vtkObjectFactoryNewMacro(vtkXDOCLinearTransformNode);

vtkXDOCLinearTransformNode::vtkXDOCLinearTransformNode()
{
  vtkNew<vtkMatrix4x4> identity;
  this->SetAndObserveMatrixTransformToParent(identity);
}

vtkXDOCLinearTransformNode::~vtkXDOCLinearTransformNode()
{
  // The setter can't be used here: given null, it would install a new identity instead of leaving
  // the node without a matrix.
  vtkMatrix4x4* old = this->MatrixTransformToParent;
  this->MatrixTransformToParent = nullptr;
  this->ReplaceObservedContent(old, nullptr);
}

void vtkXDOCLinearTransformNode::SetAndObserveMatrixTransformToParent(vtkMatrix4x4* matrix)
{
  if (matrix && matrix == this->MatrixTransformToParent)
  {
    return;
  }
  // The smart pointer keeps a newly made identity alive until the node holds its own reference;
  // its own count goes when the method returns.
  vtkSmartPointer<vtkMatrix4x4> next = matrix;
  if (!next)
  {
    // The node always has a matrix, so readers never meet a null one.
    next = vtkSmartPointer<vtkMatrix4x4>::New();
  }
  vtkMatrix4x4* old = this->MatrixTransformToParent;
  this->MatrixTransformToParent = next;
  this->ReplaceObservedContent(old, next);
  this->Modified();
}

int vtkXDOCLinearTransformNode::GetMatrixTransformToWorld(vtkMatrix4x4* transformToWorld)
{
  if (!transformToWorld)
  {
    return 0;
  }
  vtkNew<vtkMatrix4x4> product;
  std::set<vtkXDOCTransformNode*> visited;
  for (vtkXDOCTransformNode* t = this; t; t = t->GetParentTransformNode())
  {
    vtkXDOCLinearTransformNode* linear = vtkXDOCLinearTransformNode::SafeDownCast(t);
    // insert gives false for a node met before, so a chain A, B, A stops at the second A instead
    // of running forever.
    if (!linear || !visited.insert(t).second)
    {
      // A non-linear step or a loop in the parent chain has no 4x4 answer.
      transformToWorld->Identity();
      return 0;
    }
    // The parent's matrix goes on the left, so the node's own matrix acts on a point first. With a
    // shift of 5 in x here and a parent scaling by 2, the origin lands at x = 10; the other order
    // would give 5. Multiply4x4 allows its output to be one of its inputs.
    vtkMatrix4x4::Multiply4x4(linear->GetMatrixTransformToParent(), product, product);
  }
  transformToWorld->DeepCopy(product);
  return 1;
}

void vtkXDOCLinearTransformNode::Copy(vtkXDOCNode* node)
{
  this->Superclass::Copy(node);
  vtkXDOCLinearTransformNode* other = vtkXDOCLinearTransformNode::SafeDownCast(node);
  // The other node must be of this node's class or derived from it; otherwise only the
  // superclass's part is copied.
  if (other && other != this && other->IsA(this->GetClassName()))
  {
    this->MatrixTransformToParent->DeepCopy(other->GetMatrixTransformToParent());
  }
}

namespace
{
/** The 16 numbers of a Matrix element, or the reason they are not a matrix. */
std::string ParseMatrix(const std::string& text, double elements[16])
{
  std::istringstream words(text);
  std::string word;
  int count = 0;
  while (words >> word)
  {
    // Tested before the word is parsed, so a 17th word is never stored past the end of the array.
    if (count == 16)
    {
      return "the matrix has more than 16 numbers";
    }
    if (!vtkXDOCStorageNode::ParseNumber(word, elements[count]))
    {
      return "the matrix holds \"" + word + "\", not a finite number";
    }
    ++count;
  }
  if (count != 16)
  {
    return "the matrix has " + std::to_string(count) + " numbers, not 16";
  }
  // Elements are row by row: index 3 is the x translation, and 12 to 15 form the last row.
  if (elements[12] != 0 || elements[13] != 0 || elements[14] != 0 || elements[15] != 1)
  {
    return "the matrix's last row is not 0 0 0 1";
  }
  return std::string();
}
}

void vtkXDOCLinearTransformNode::WriteSceneFileFields(vtkXDOCSceneFileWriteContext& out)
{
  this->Superclass::WriteSceneFileFields(out);
  std::string text;
  for (int i = 0; i < 16; ++i)
  {
    const double v = this->MatrixTransformToParent->GetData()[i];
    if (!std::isfinite(v))
    {
      out.Fail(std::string("the matrix of ") + (this->ID ? this->ID : "a transform") +
        " holds a value that is not a finite number");
    }
    text += (i ? " " : "") + vtkXDOCStorageNode::FormatNumber(v);
  }
  out.Element("Matrix", {}, text);
}

int vtkXDOCLinearTransformNode::ReadSceneFileElement(
  const vtkXDOCSceneFileElement& element, vtkXDOCSceneFileReadContext& in)
{
  if (element.Name != "Matrix")
  {
    return this->Superclass::ReadSceneFileElement(element, in);
  }
  double elements[16];
  const std::string why = ParseMatrix(element.Text, elements);
  // A failed parse may have filled part of the array, so it is copied only when there is no reason
  // for refusal.
  if (why.empty())
  {
    this->MatrixTransformToParent->DeepCopy(elements);
  }
  else
  {
    in.Problem(element.Line, why + "; the identity is kept");
  }
  return 1;
}

void vtkXDOCLinearTransformNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "MatrixTransformToParent:\n";
  this->MatrixTransformToParent->PrintSelf(os, indent.GetNextIndent());
}
