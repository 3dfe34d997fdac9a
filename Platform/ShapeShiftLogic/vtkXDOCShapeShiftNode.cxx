#include "vtkXDOCShapeShiftNode.h"

#include <vtkObjectFactory.h>

vtkObjectFactoryNewMacro(vtkXDOCShapeShiftNode);

vtkXDOCShapeShiftNode::vtkXDOCShapeShiftNode() = default;

vtkXDOCShapeShiftNode::~vtkXDOCShapeShiftNode()
{
  this->SetModelID(nullptr);
  this->SetTransformID(nullptr);
  this->SetModelOutID(nullptr);
}

void vtkXDOCShapeShiftNode::Copy(vtkXDOCNode* node)
{
  this->Superclass::Copy(node);
  vtkXDOCShapeShiftNode* other = vtkXDOCShapeShiftNode::SafeDownCast(node);
  if (other && other != this && other->IsA(this->GetClassName()))
  {
    this->SetModelID(other->GetModelID());
    this->SetTransformID(other->GetTransformID());
    this->SetModelOutID(other->GetModelOutID());
    this->SetTransformFlag(other->GetTransformFlag());
  }
}

void vtkXDOCShapeShiftNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "ModelID: " << (this->ModelID ? this->ModelID : "(none)") << "\n";
  os << indent << "TransformID: " << (this->TransformID ? this->TransformID : "(none)") << "\n";
  os << indent << "ModelOutID: " << (this->ModelOutID ? this->ModelOutID : "(none)") << "\n";
  os << indent << "TransformFlag: " << this->TransformFlag << "\n";
}
