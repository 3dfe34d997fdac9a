/*
 * Keeps the parent transform of a node as an owned copy of its ID and resolves that ID through the
 * scene whenever the node itself is needed. The public setter and the scene file loader both walk
 * the chain of parents before they accept a new one, so that neither closes a cycle. Copy takes
 * over the other node's ID without this walk.
 */
#include "vtkXDOCTransformableNode.h"

#include "vtkXDOCScene.h"
#include "vtkXDOCSceneFileFields.h"
#include "vtkXDOCTransformNode.h"

#include <vtkObjectFactory.h>

#include <cstring>
#include <unordered_set>

vtkObjectFactoryNewMacro(vtkXDOCTransformableNode);

vtkXDOCTransformableNode::vtkXDOCTransformableNode() = default;

vtkXDOCTransformableNode::~vtkXDOCTransformableNode()
{
  // Setting null frees the owned string.
  this->SetTransformNodeID(nullptr);
}

void vtkXDOCTransformableNode::Copy(vtkXDOCNode* node)
{
  this->Superclass::Copy(node);
  vtkXDOCTransformableNode* other = vtkXDOCTransformableNode::SafeDownCast(node);
  // The other node must be of this node's class or a subclass: a plain transformable node copied
  // into a transform node leaves the parent ID alone.
  if (other && other != this && other->IsA(this->GetClassName()))
  {
    this->SetTransformNodeID(other->GetTransformNodeID());
  }
}

void vtkXDOCTransformableNode::SetAndObserveTransformNodeID(const char* transformNodeID)
{
  if (this->ClosesTransformCycle(transformNodeID))
  {
    vtkErrorMacro(<< "SetAndObserveTransformNodeID: " << transformNodeID << " lies under "
                  << (this->ID ? this->ID : "this node")
                  << ": as its parent transform it would close a cycle; the parent is kept");
    return;
  }
  // An empty ID names no node.
  this->SetTransformNodeID(transformNodeID && *transformNodeID ? transformNodeID : nullptr);
}

bool vtkXDOCTransformableNode::ClosesTransformCycle(const char* transformNodeID)
{
  if (!transformNodeID || !*transformNodeID)
  {
    return false;
  }
  if (this->ID && std::strcmp(this->ID, transformNodeID) == 0)
  {
    return true;
  }
  // Without a scene only the node's own ID can be compared.
  if (!this->Scene)
  {
    return false;
  }
  // The chain may already loop (IDs set before the nodes were in one scene).
  // Only transform nodes are parents: a chain ends at any other node.
  std::unordered_set<vtkXDOCNode*> visited;
  vtkXDOCTransformableNode* t = vtkXDOCTransformNode::SafeDownCast(this->Scene->GetNodeByID(transformNodeID));
  // insert reports false for a node met before, which ends the walk on a loop that does not
  // contain this node.
  while (t && visited.insert(t).second)
  {
    if (t == this)
    {
      return true;
    }
    t = t->GetParentTransformNode();
  }
  return false;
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
  // Tested before the setter is called, because the setter returns nothing and the loader needs
  // the reason in why.
  if (this->ClosesTransformCycle(target->GetID()))
  {
    why = "would close a cycle of parent transforms";
    return 0;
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
