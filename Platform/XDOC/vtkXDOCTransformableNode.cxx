#include "vtkXDOCTransformableNode.h"

#include "vtkXDOCScene.h"
#include "vtkXDOCSceneFileFields.h"
#include "vtkXDOCTransformNode.h"

#include <vtkObjectFactory.h>

vtkObjectFactoryNewMacro(vtkXDOCTransformableNode);

vtkXDOCTransformableNode::vtkXDOCTransformableNode() = default;

vtkXDOCTransformableNode::~vtkXDOCTransformableNode()
{
  this->SetTransformNodeID(nullptr);
}

void vtkXDOCTransformableNode::Copy(vtkXDOCNode* node)
{
  this->Superclass::Copy(node);
  vtkXDOCTransformableNode* other = vtkXDOCTransformableNode::SafeDownCast(node);
  if (other && other != this && other->IsA(this->GetClassName()))
  {
    this->SetTransformNodeID(other->GetTransformNodeID());
  }
}

void vtkXDOCTransformableNode::SetAndObserveTransformNodeID(const char* transformNodeID)
{
  // An empty ID names no node.
  this->SetTransformNodeID(transformNodeID && *transformNodeID ? transformNodeID : nullptr);
}

vtkXDOCTransformNode* vtkXDOCTransformableNode::GetParentTransformNode()
{
  if (!this->Scene || !this->TransformNodeID)
  {
    return nullptr;
  }
  return vtkXDOCTransformNode::SafeDownCast(this->Scene->GetNodeByID(this->TransformNodeID));
}

void vtkXDOCTransformableNode::WriteSceneFileFields(vtkXDOCSceneFileWriteContext& out)
{
  this->Superclass::WriteSceneFileFields(out);
  out.Reference("transform", this->TransformNodeID);
}

int vtkXDOCTransformableNode::SetSceneFileReference(const std::string& role, vtkXDOCNode* target, std::string& why)
{
  if (role != "transform" || !vtkXDOCTransformNode::SafeDownCast(target))
  {
    return this->Superclass::SetSceneFileReference(role, target, why);
  }
  this->SetAndObserveTransformNodeID(target->GetID());
  return 1;
}

void vtkXDOCTransformableNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "TransformNodeID: " << (this->TransformNodeID ? this->TransformNodeID : "(none)")
     << "\n";
}
