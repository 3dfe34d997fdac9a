/*
 * Holds one matrix and swaps it through a single setter, which the constructor also uses, so the
 * null pointer of the declaration does not outlast construction. The world matrix is not stored:
 * each call walks the parent chain and multiplies afresh. Copy writes elements into the present
 * matrix, while the setter changes the matrix object itself.
 */
#include "vtkXDOCLinearTransformNode.h"

#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkSmartPointer.h>

#include <set>

vtkObjectFactoryNewMacro(vtkXDOCLinearTransformNode);

vtkXDOCLinearTransformNode::vtkXDOCLinearTransformNode()
{
  vtkNew<vtkMatrix4x4> identity;
  this->SetAndObserveMatrixTransformToParent(identity);
}

vtkXDOCLinearTransformNode::~vtkXDOCLinearTransformNode()
{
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
  // This reference keeps the matrix alive through the swap, also when it was made just below and
  // nothing else holds it yet.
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
    if (!linear || !visited.insert(t).second)
    {
      // A non-linear step or a loop in the parent chain has no 4x4 answer.
      transformToWorld->Identity();
      return 0;
    }
    // The parent's matrix goes on the left, so it acts last: with a shift of 1 along x under a
    // parent that doubles, x = 0 goes to 1, then 2; the other order would give 1.
    vtkMatrix4x4::Multiply4x4(linear->GetMatrixTransformToParent(), product, product);
  }
  transformToWorld->DeepCopy(product);
  return 1;
}

void vtkXDOCLinearTransformNode::Copy(vtkXDOCNode* node)
{
  this->Superclass::Copy(node);
  vtkXDOCLinearTransformNode* other = vtkXDOCLinearTransformNode::SafeDownCast(node);
  if (other && other != this && other->IsA(this->GetClassName()))
  {
    this->MatrixTransformToParent->DeepCopy(other->GetMatrixTransformToParent());
  }
}

void vtkXDOCLinearTransformNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "MatrixTransformToParent:\n";
  this->MatrixTransformToParent->PrintSelf(os, indent.GetNextIndent());
}
