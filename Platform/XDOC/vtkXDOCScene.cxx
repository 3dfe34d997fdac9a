/*
 * Keeps an ordered list of counted node references together with hash maps by ID, name and
 * position that must change in step with it. Adding and removing go through AddNodeInternal and
 * RemoveNodeInternal, while Undo and Clear replace the whole list and bring the maps back in line
 * themselves. Each change completes the list, the maps and the scene pointers before an event
 * fires, so observers meet a consistent scene. Nodes report ID and name changes back, which lets
 * the maps follow without a search.
 */
#include "vtkXDOCScene.h"

#include "vtkXDOCFiducialListNode.h"
#include "vtkXDOCFiducialListStorageNode.h"
#include "vtkXDOCLinearTransformNode.h"
#include "vtkXDOCLinearTransformStorageNode.h"
#include "vtkXDOCModelDisplayNode.h"
#include "vtkXDOCModelNode.h"
#include "vtkXDOCModelStorageNode.h"
#include "vtkXDOCScalarVolumeDisplayNode.h"
#include "vtkXDOCScalarVolumeNode.h"
#include "vtkXDOCVolumeStorageNode.h"

#include <vtkCommand.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>

#include <algorithm>
#include <cstring>
#include <unordered_set>

vtkObjectFactoryNewMacro(vtkXDOCScene);

namespace
{
using NodeList = std::vector<vtkSmartPointer<vtkXDOCNode>>;

using Bucket = std::vector<std::pair<std::uint64_t, vtkXDOCNode*>>;
using Index = std::unordered_map<std::string, Bucket>;

/** Files @a node under @a key, keeping the bucket in order of position. A null key files nothing. */
void FileUnder(Index& index, const char* key, vtkXDOCNode* node, std::uint64_t position)
{
  if (!key)
  {
    return;
  }
  Bucket& bucket = index[key];
  const std::pair<std::uint64_t, vtkXDOCNode*> entry(position, node);
  // A rename can bring in a node older than those already in the bucket, so appending is not
  // enough: with positions 2 and 7 present, a node at position 4 goes between them.
  bucket.insert(std::lower_bound(bucket.begin(), bucket.end(), entry,
                  [](const auto& a, const auto& b) { return a.first < b.first; }),
    entry);
}

void RemoveFrom(Index& index, const char* key, vtkXDOCNode* node)
{
  if (!key)
  {
    return;
  }
  auto found = index.find(key);
  if (found == index.end())
  {
    return;
  }
  Bucket& bucket = found->second;
  bucket.erase(std::remove_if(bucket.begin(), bucket.end(),
                 [node](const auto& entry) { return entry.second == node; }),
    bucket.end());
  // An empty bucket must not stay in the map, since FirstUnder takes the front of the bucket it
  // finds without checking.
  if (bucket.empty())
  {
    index.erase(found);
  }
}

vtkXDOCNode* FirstUnder(const Index& index, const char* key)
{
  if (!key)
  {
    return nullptr;
  }
  auto found = index.find(key);
  return found == index.end() ? nullptr : found->second.front().second;
}
}

// Each temporary node lives on as a prototype through the reference RegisterNodeClass stores.
vtkXDOCScene::vtkXDOCScene()
{
  this->RegisterNodeClass(vtkNew<vtkXDOCModelNode>());
  this->RegisterNodeClass(vtkNew<vtkXDOCModelDisplayNode>());
  this->RegisterNodeClass(vtkNew<vtkXDOCModelStorageNode>());
  this->RegisterNodeClass(vtkNew<vtkXDOCLinearTransformNode>());
  this->RegisterNodeClass(vtkNew<vtkXDOCFiducialListNode>());
  this->RegisterNodeClass(vtkNew<vtkXDOCFiducialListStorageNode>());
  this->RegisterNodeClass(vtkNew<vtkXDOCLinearTransformStorageNode>());
  this->RegisterNodeClass(vtkNew<vtkXDOCScalarVolumeNode>());
  this->RegisterNodeClass(vtkNew<vtkXDOCScalarVolumeDisplayNode>());
  this->RegisterNodeClass(vtkNew<vtkXDOCVolumeStorageNode>());
}

vtkXDOCScene::~vtkXDOCScene()
{
  // Nodes may outlive the scene through references held elsewhere; this takes the dying scene out
  // of their lists of indexing scenes.
  for (const auto& n : this->Nodes)
  {
    this->UnindexNode(n);
  }
  // Every node that still names this scene, held or not, reads null from now on.
  for (vtkXDOCNode* n : this->PointingNodes)
  {
    // The field is written directly because SetScene maintains PointingNodes, and changing that
    // set here would disturb the loop over it.
    n->Scene = nullptr;
  }
  this->PointingNodes.clear();
}

// The ID must not be null, as it is turned into a string for the lookup; AssignUniqueID tests for
// that first.
bool vtkXDOCScene::IsIDTakenByAnother(const char* id, vtkXDOCNode* node)
{
  auto found = this->NodesByID.find(id);
  if (found == this->NodesByID.end())
  {
    return false;
  }
  return std::any_of(found->second.begin(), found->second.end(),
    [node](const auto& entry) { return entry.second != node; });
}

void vtkXDOCScene::IndexNode(vtkXDOCNode* node, std::uint64_t position)
{
  this->NodePositions[node] = position;
  FileUnder(this->NodesByID, node->GetID(), node, position);
  FileUnder(this->NodesByName, node->GetName(), node, position);
  // Each entry is matched by one UnindexNode. A node added to two scenes lists both.
  node->IndexingScenes.push_back(this);
}

// Looks the node up under its present ID and name, so it must run while these are still the ones
// it was filed under. For a node that is not indexed it changes nothing in the maps.
void vtkXDOCScene::UnindexNode(vtkXDOCNode* node)
{
  auto& scenes = node->IndexingScenes;
  scenes.erase(std::remove(scenes.begin(), scenes.end(), this), scenes.end());
  if (this->NodePositions.erase(node))
  {
    RemoveFrom(this->NodesByID, node->GetID(), node);
    RemoveFrom(this->NodesByName, node->GetName(), node);
  }
}

void vtkXDOCScene::RebuildIndex()
{
  // Unindexing first keeps IndexNode from listing this scene twice in a node. Only nodes now in
  // Nodes are reached, so a caller that drops nodes from the list must unindex those itself.
  for (const auto& n : this->Nodes)
  {
    this->UnindexNode(n);
  }
  this->NodePositions.clear();
  this->NodesByID.clear();
  this->NodesByName.clear();
  this->NextNodePosition = 0;
  for (const auto& n : this->Nodes)
  {
    this->IndexNode(n, this->NextNodePosition++);
  }
}

// The node still has its old ID here, which is the key to remove. Its position stays the same, so
// a changed ID does not alter its rank among nodes sharing one.
void vtkXDOCScene::NodeIDChanging(vtkXDOCNode* node, const char* next)
{
  auto found = this->NodePositions.find(node);
  if (found != this->NodePositions.end())
  {
    RemoveFrom(this->NodesByID, node->GetID(), node);
    FileUnder(this->NodesByID, next, node, found->second);
  }
}

void vtkXDOCScene::NodeNameChanging(vtkXDOCNode* node, const char* next)
{
  auto found = this->NodePositions.find(node);
  if (found != this->NodePositions.end())
  {
    RemoveFrom(this->NodesByName, node->GetName(), node);
    FileUnder(this->NodesByName, next, node, found->second);
  }
}

void vtkXDOCScene::AssignUniqueID(vtkXDOCNode* node)
{
  const char* current = node->GetID();
  // A node keeps a non-empty ID that no other node here holds. A node brought back by undo can
  // find its ID taken in the meantime and then gets a new one.
  if (current && *current && !this->IsIDTakenByAnother(current, node))
  {
    return;
  }
  const std::string className = node->GetClassName();
  std::string id;
  do
  {
    // The counter also moves past IDs that nodes brought with them: if vtkXDOCModelNode1 is taken
    // and the counter is at 0, the first try fails and the second gives vtkXDOCModelNode2.
    id = className + std::to_string(++this->IDCounters[className]);
  } while (this->IsIDTakenByAnother(id.c_str(), node));
  // A node the scene already holds (undo) is filed under its new ID by SetID.
  node->SetID(id.c_str());
}

vtkXDOCNode* vtkXDOCScene::AddNodeInternal(vtkXDOCNode* node, bool notify)
{
  if (!node)
  {
    return nullptr;
  }
  if (this->NodePositions.count(node))
  {
    return node;
  }
  this->AssignUniqueID(node);
  this->Nodes.emplace_back(node);
  // The highest position so far goes to the last element, which keeps Nodes sorted by position for
  // the binary search in RemoveNodeInternal. Removals leave gaps, which do no harm.
  this->IndexNode(node, this->NextNodePosition++);
  node->SetScene(this);
  if (notify)
  {
    // An observer may delete the scene (from a script, say); it goes when we
    // are done with it.
    vtkSmartPointer<vtkXDOCScene> keepAlive = this;
    this->InvokeEvent(NodeAddedEvent, node);
    this->Modified();
  }
  return node;
}

vtkXDOCNode* vtkXDOCScene::AddNode(vtkXDOCNode* node)
{
  return this->AddNodeInternal(node, true);
}

vtkXDOCNode* vtkXDOCScene::AddNodeNoNotify(vtkXDOCNode* node)
{
  return this->AddNodeInternal(node, false);
}

void vtkXDOCScene::RemoveNodeInternal(vtkXDOCNode* node, bool notify)
{
  auto position = this->NodePositions.find(node);
  if (!node || position == this->NodePositions.end())
  {
    return;
  }
  // Nodes is in increasing order of position: a binary search finds the node.
  const std::uint64_t at = position->second;
  // Must run before UnindexNode: the comparison reads the position of the nodes it visits, and
  // at() throws for one that has no entry.
  auto it = std::lower_bound(this->Nodes.begin(), this->Nodes.end(), at,
    [this](const vtkSmartPointer<vtkXDOCNode>& n, std::uint64_t p) {
      return this->NodePositions.at(n) < p;
    });
  // Keep the node alive through the event even if ours was the last reference.
  vtkSmartPointer<vtkXDOCNode> keep = node;
  this->UnindexNode(node);
  this->Nodes.erase(it);
  // The node may have been added to another scene since; its pointer then names that scene and
  // must stay.
  if (node->GetScene() == this)
  {
    node->SetScene(nullptr);
  }
  if (notify)
  {
    vtkSmartPointer<vtkXDOCScene> keepAlive = this;
    this->InvokeEvent(NodeRemovedEvent, node);
    this->Modified();
  }
}

void vtkXDOCScene::RemoveNode(vtkXDOCNode* node)
{
  this->RemoveNodeInternal(node, true);
}

int vtkXDOCScene::IsNodePresent(vtkXDOCNode* node)
{
  return node && this->NodePositions.count(node) ? 1 : 0;
}

vtkXDOCNode* vtkXDOCScene::GetNodeByID(const char* id)
{
  return FirstUnder(this->NodesByID, id);
}

vtkXDOCNode* vtkXDOCScene::GetFirstNodeByName(const char* name)
{
  return FirstUnder(this->NodesByName, name);
}

int vtkXDOCScene::GetNumberOfNodes()
{
  return static_cast<int>(this->Nodes.size());
}

vtkXDOCNode* vtkXDOCScene::GetNthNode(int n)
{
  if (n < 0 || n >= this->GetNumberOfNodes())
  {
    return nullptr;
  }
  return this->Nodes[n];
}

vtkXDOCNode* vtkXDOCScene::GetNthNodeByClass(int n, const char* className)
{
  if (!className || n < 0)
  {
    return nullptr;
  }
  for (const auto& node : this->Nodes)
  {
    // The countdown runs only for nodes that match: with n = 1 the first match lowers n to 0 and
    // the second is returned.
    if (node->IsA(className) && n-- == 0)
    {
      return node;
    }
  }
  return nullptr;
}

int vtkXDOCScene::GetNumberOfNodesByClass(const char* className)
{
  if (!className)
  {
    return 0;
  }
  return static_cast<int>(std::count_if(this->Nodes.begin(), this->Nodes.end(),
    [className](const auto& n) { return n->IsA(className) != 0; }));
}

void vtkXDOCScene::RegisterNodeClass(vtkXDOCNode* node)
{
  if (!node || this->FindNodeClassPrototype(node->GetClassName()))
  {
    return;
  }
  this->RegisteredClasses.emplace_back(node);
}

vtkXDOCNode* vtkXDOCScene::FindNodeClassPrototype(const char* className)
{
  if (!className)
  {
    return nullptr;
  }
  for (const auto& p : this->RegisteredClasses)
  {
    // Compares the exact name rather than using IsA, so a subclass of a registered class needs its
    // own prototype and can have one.
    if (std::strcmp(p->GetClassName(), className) == 0)
    {
      return p;
    }
  }
  return nullptr;
}

vtkXDOCNode* vtkXDOCScene::CreateNodeByClass(const char* className)
{
  vtkXDOCNode* prototype = this->FindNodeClassPrototype(className);
  if (!prototype)
  {
    return nullptr;
  }
  // The new instance carries one reference, which passes to the caller, or is released below if
  // the object is not a node.
  vtkObject* made = prototype->NewInstance();
  vtkXDOCNode* node = vtkXDOCNode::SafeDownCast(made);
  if (!node && made)
  {
    made->Delete();
  }
  return node;
}

int vtkXDOCScene::GetNumberOfRegisteredNodeClasses()
{
  return static_cast<int>(this->RegisteredClasses.size());
}

const char* vtkXDOCScene::GetNthRegisteredNodeClassName(int n)
{
  if (n < 0 || n >= this->GetNumberOfRegisteredNodeClasses())
  {
    return nullptr;
  }
  return this->RegisteredClasses[n]->GetClassName();
}

void vtkXDOCScene::SaveStateForUndo()
{
  if (this->MaximumNumberOfUndoLevels <= 0)
  {
    return;
  }
  // Copies the references, not the nodes: a removed node stays alive while a point lists it, but
  // changes to a node's own properties are not recorded.
  this->UndoStack.push_back(this->Nodes);
  // A loop, because the limit may have been lowered by more than one since the last save.
  while (static_cast<int>(this->UndoStack.size()) > this->MaximumNumberOfUndoLevels)
  {
    this->UndoStack.erase(this->UndoStack.begin());
  }
}

void vtkXDOCScene::Undo()
{
  if (this->UndoStack.empty())
  {
    return;
  }
  NodeList target = this->UndoStack.back();
  this->UndoStack.pop_back();

  // A set makes each membership test quick, so the comparison takes time proportional to the
  // number of nodes rather than its square.
  const std::unordered_set<vtkXDOCNode*> inTarget(target.begin(), target.end());
  NodeList removed;
  NodeList added;
  for (const auto& n : this->Nodes)
  {
    if (!inTarget.count(n))
    {
      removed.push_back(n);
    }
  }
  for (const auto& n : target)
  {
    if (!this->NodePositions.count(n))
    {
      added.push_back(n);
    }
  }
  // The point is already used up here, but with no node to add or remove no event fires.
  if (removed.empty() && added.empty())
  {
    return;
  }

  // The node set takes the recorded order; events follow, so observers see
  // the restored scene.
  for (const auto& n : removed)
  {
    // These nodes are about to leave Nodes, where RebuildIndex would no longer reach them.
    this->UnindexNode(n);
  }
  this->Nodes = target;
  // Restored nodes can belong in the middle, so all positions are numbered again. If B was removed
  // from A, B, C, the positions are 0 and 2; afterwards A, B and C have 0, 1 and 2.
  this->RebuildIndex();
  for (const auto& n : removed)
  {
    if (n->GetScene() == this)
    {
      n->SetScene(nullptr);
    }
  }
  for (const auto& n : added)
  {
    // Runs after the rebuild so that a clash with any node of the restored scene is seen.
    this->AssignUniqueID(n);
    n->SetScene(this);
  }
  vtkSmartPointer<vtkXDOCScene> keepAlive = this;
  // The local lists hold references, so the nodes outlive the dropped point, and an observer that
  // changes the scene does not disturb these loops.
  for (const auto& n : removed)
  {
    this->InvokeEvent(NodeRemovedEvent, n.GetPointer());
  }
  for (const auto& n : added)
  {
    this->InvokeEvent(NodeAddedEvent, n.GetPointer());
  }
  this->Modified();
}

int vtkXDOCScene::GetNumberOfUndoLevels()
{
  return static_cast<int>(this->UndoStack.size());
}

void vtkXDOCScene::ClearUndoStack()
{
  this->UndoStack.clear();
}

void vtkXDOCScene::Clear()
{
  NodeList closing;
  // The swap empties the scene at once while closing keeps the nodes alive until the method
  // returns, after the events have fired.
  closing.swap(this->Nodes);
  this->UndoStack.clear();
  for (const auto& n : closing)
  {
    this->UnindexNode(n);
  }
  this->NodePositions.clear();
  this->NodesByID.clear();
  this->NodesByName.clear();
  for (const auto& n : closing)
  {
    if (n->GetScene() == this)
    {
      n->SetScene(nullptr);
    }
  }
  vtkSmartPointer<vtkXDOCScene> keepAlive = this;
  this->InvokeEvent(SceneClosedEvent, nullptr);
  this->Modified();
}

void vtkXDOCScene::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "NumberOfNodes: " << this->Nodes.size() << "\n";
  for (const auto& n : this->Nodes)
  {
    // Streaming a null character pointer is undefined, hence the substitute text.
    os << indent.GetNextIndent() << (n->GetID() ? n->GetID() : "(no ID)") << " "
       << n->GetClassName() << "\n";
  }
  os << indent << "NumberOfUndoLevels: " << this->UndoStack.size() << "\n";
  os << indent << "MaximumNumberOfUndoLevels: " << this->MaximumNumberOfUndoLevels << "\n";
  os << indent << "RegisteredNodeClasses:";
  for (const auto& p : this->RegisteredClasses)
  {
    os << " " << p->GetClassName();
  }
  os << "\n";
}
