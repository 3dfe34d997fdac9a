#include "vtkXDOCStorageNode.h"

#include <vtkObjectFactory.h>

vtkObjectFactoryNewMacro(vtkXDOCStorageNode);

vtkXDOCStorageNode::vtkXDOCStorageNode() = default;

vtkXDOCStorageNode::~vtkXDOCStorageNode()
{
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
  vtkErrorMacro("ReadData: " << this->GetClassName() << " reads no file format");
  return 0;
}

int vtkXDOCStorageNode::WriteData(vtkXDOCNode*)
{
  vtkErrorMacro("WriteData: " << this->GetClassName() << " writes no file format");
  return 0;
}

void vtkXDOCStorageNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "FileName: " << (this->FileName ? this->FileName : "(none)") << "\n";
}
