/*
 * Keeps an ordered list of storage node IDs as plain text and resolves an ID to a node only in
 * GetNthStorageNode, so IDs may be set before the nodes they name are in the scene.
 */
#include "vtkXDOCStorableNode.h"

#include "vtkXDOCScene.h"
#include "vtkXDOCStorageNode.h"

#include <vtkObjectFactory.h>

vtkObjectFactoryNewMacro(vtkXDOCStorableNode);

vtkXDOCStorableNode::vtkXDOCStorableNode() = default;

vtkXDOCStorableNode::~vtkXDOCStorableNode() = default;

void vtkXDOCStorableNode::Copy(vtkXDOCNode* node)
{
  this->Superclass::Copy(node);
  vtkXDOCStorableNode* other = vtkXDOCStorableNode::SafeDownCast(node);
  // The IDs are taken only from a node of this object's class or one derived from it, and an equal
  // list raises no event.
  if (other && other != this && other->IsA(this->GetClassName()) &&
    other->StorageNodeIDs != this->StorageNodeIDs)
  {
    this->StorageNodeIDs = other->StorageNodeIDs;
    this->Modified();
  }
}

void vtkXDOCStorableNode::SetAndObserveStorageNodeID(const char* storageNodeID)
{
  std::vector<std::string> ids;
  if (storageNodeID && *storageNodeID)
  {
    ids.emplace_back(storageNodeID);
  }
  // Whole lists are compared: setting a on the list a, b shrinks it to a and signals, while
  // setting a again does nothing.
  if (ids != this->StorageNodeIDs)
  {
    this->StorageNodeIDs = ids;
    this->Modified();
  }
}

void vtkXDOCStorableNode::AddAndObserveStorageNodeID(const char* storageNodeID)
{
  if (!storageNodeID || !*storageNodeID)
  {
    return;
  }
  this->StorageNodeIDs.emplace_back(storageNodeID);
  this->Modified();
}

int vtkXDOCStorableNode::GetNumberOfStorageNodes()
{
  return static_cast<int>(this->StorageNodeIDs.size());
}

const char* vtkXDOCStorableNode::GetNthStorageNodeID(int n)
{
  if (n < 0 || n >= this->GetNumberOfStorageNodes())
  {
    return nullptr;
  }
  // The pointer stays valid only until the list changes.
  return this->StorageNodeIDs[n].c_str();
}

vtkXDOCStorageNode* vtkXDOCStorableNode::GetNthStorageNode(int n)
{
  const char* id = this->GetNthStorageNodeID(n);
  if (!id || !this->Scene)
  {
    return nullptr;
  }
  return vtkXDOCStorageNode::SafeDownCast(this->Scene->GetNodeByID(id));
}

void vtkXDOCStorableNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  for (const auto& id : this->StorageNodeIDs)
  {
    os << indent << "StorageNodeID: " << id << "\n";
  }
}
