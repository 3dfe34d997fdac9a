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

vtkObjectFactoryNewMacro(vtkXDOCScene);

namespace
{
using NodeList = std::vector<vtkSmartPointer<vtkXDOCNode>>;

bool Contains(const NodeList& list, vtkXDOCNode* node)
{
  return std::any_of(list.begin(), list.end(), [node](const auto& n) { return n == node; });
}

/** A node of @a list other than @a except whose ID is @a id, or null. */
vtkXDOCNode* FindID(const NodeList& list, const char* id, vtkXDOCNode* except)
{
  if (!id)
  {
    return nullptr;
  }
  for (const auto& n : list)
  {
    if (n != except && n->GetID() && std::strcmp(n->GetID(), id) == 0)
    {
      return n;
    }
  }
  return nullptr;
}
}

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
  for (const auto& n : this->Nodes)
  {
    if (n->GetScene() == this)
    {
      n->SetScene(nullptr);
    }
  }
}

void vtkXDOCScene::AssignUniqueID(vtkXDOCNode* node)
{
  const char* current = node->GetID();
  if (current && *current && !FindID(this->Nodes, current, node))
  {
    return;
  }
  const std::string className = node->GetClassName();
  std::string id;
  do
  {
    id = className + std::to_string(++this->IDCounters[className]);
  } while (FindID(this->Nodes, id.c_str(), node));
  node->SetID(id.c_str());
}

vtkXDOCNode* vtkXDOCScene::AddNodeInternal(vtkXDOCNode* node, bool notify)
{
  if (!node)
  {
    return nullptr;
  }
  if (Contains(this->Nodes, node))
  {
    return node;
  }
  this->AssignUniqueID(node);
  this->Nodes.emplace_back(node);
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
  auto it = std::find(this->Nodes.begin(), this->Nodes.end(), node);
  if (!node || it == this->Nodes.end())
  {
    return;
  }
  // Keep the node alive through the event even if ours was the last reference.
  vtkSmartPointer<vtkXDOCNode> keep = node;
  this->Nodes.erase(it);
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
  return node && Contains(this->Nodes, node) ? 1 : 0;
}

vtkXDOCNode* vtkXDOCScene::GetNodeByID(const char* id)
{
  return FindID(this->Nodes, id, nullptr);
}

vtkXDOCNode* vtkXDOCScene::GetFirstNodeByName(const char* name)
{
  if (!name)
  {
    return nullptr;
  }
  for (const auto& n : this->Nodes)
  {
    if (n->GetName() && std::strcmp(n->GetName(), name) == 0)
    {
      return n;
    }
  }
  return nullptr;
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
  this->UndoStack.push_back(this->Nodes);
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

  NodeList removed;
  NodeList added;
  for (const auto& n : this->Nodes)
  {
    if (!Contains(target, n))
    {
      removed.push_back(n);
    }
  }
  for (const auto& n : target)
  {
    if (!Contains(this->Nodes, n))
    {
      added.push_back(n);
    }
  }
  if (removed.empty() && added.empty())
  {
    return;
  }

  // The node set takes the recorded order; events follow, so observers see
  // the restored scene.
  this->Nodes = target;
  for (const auto& n : removed)
  {
    if (n->GetScene() == this)
    {
      n->SetScene(nullptr);
    }
  }
  for (const auto& n : added)
  {
    this->AssignUniqueID(n);
    n->SetScene(this);
  }
  vtkSmartPointer<vtkXDOCScene> keepAlive = this;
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
  closing.swap(this->Nodes);
  this->UndoStack.clear();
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
