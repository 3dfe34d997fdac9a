/*
 * Keeps a node's storage nodes as an ordered list of ID strings and turns an ID into a node only
 * on request, through the scene. Scene saving writes the list as references in order, and loading
 * appends them one by one through AddAndObserveStorageNodeID. The first entry is also the pattern
 * for the storage node that a scene save creates.
 */
#include "vtkXDOCStorableNode.h"

#include "vtkXDOCScene.h"
#include "vtkXDOCSceneFileFields.h"
#include "vtkXDOCStorageNode.h"

#include <vtkObjectFactory.h>

vtkObjectFactoryNewMacro(vtkXDOCStorableNode);

vtkXDOCStorableNode::vtkXDOCStorableNode() = default;

vtkXDOCStorableNode::~vtkXDOCStorableNode() = default;

void vtkXDOCStorableNode::Copy(vtkXDOCNode* node)
{
  this->Superclass::Copy(node);
  vtkXDOCStorableNode* other = vtkXDOCStorableNode::SafeDownCast(node);
  // A source of this node's own class or of a subclass passes the IsA test; one of a base class
  // leaves the list alone.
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
  // IDs are not compared with those already held: the same ID added twice takes two places.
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
  // The pointer reaches into the list's own string, so it must not be kept across a change of the
  // list.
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

void vtkXDOCStorableNode::WriteSceneFileFields(vtkXDOCSceneFileWriteContext& out)
{
  this->Superclass::WriteSceneFileFields(out);
  for (const std::string& id : this->StorageNodeIDs)
  {
    out.Reference("storage", id.c_str());
  }
}

int vtkXDOCStorableNode::SetSceneFileReference(const std::string& role, vtkXDOCNode* target, std::string& why)
{
  // A "storage" reference to a node of another kind also goes to the superclass, which then
  // decides the result.
  if (role != "storage" || !vtkXDOCStorageNode::SafeDownCast(target))
  {
    return this->Superclass::SetSceneFileReference(role, target, why);
  }
  this->AddAndObserveStorageNodeID(target->GetID());
  return 1;
}

vtkXDOCStorageNode* vtkXDOCStorableNode::NewSceneDataStorageNode(std::string& extension)
{
  vtkXDOCStorageNode* own = this->GetNthStorageNode(0);
  if (!own)
  {
    return nullptr;
  }
  extension = own->GetDataFileExtension();
  // NewInstance creates an object of the actual class of own but copies none of its settings, so
  // the extension has to come from own.
  return vtkXDOCStorageNode::SafeDownCast(own->NewInstance());
}

void vtkXDOCStorableNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  for (const auto& id : this->StorageNodeIDs)
  {
    os << indent << "StorageNodeID: " << id << "\n";
  }
}
