/*
 * Keeps each change as copies of the touched nodes before and after it, and moves these steps
 * between the stacks Done and Undone. SaveNode and the scene's add and remove events fill the open
 * step through Record; EndStep completes it and puts it on Done. Undo and Redo take a step off one
 * stack, run it through Apply and put it on the other. Serial numbers tell whether the top of Done
 * is the saved point. The scene is held by a plain pointer, so it has to live until SetScene
 * replaces it or the history is destroyed.
 */
#include "vtkXDOCSceneHistory.h"

#include "vtkXDOCNode.h"
#include "vtkXDOCScene.h"

#include <vtkCallbackCommand.h>
#include <vtkObjectFactory.h>

vtkStandardNewMacro(vtkXDOCSceneHistory);

vtkXDOCSceneHistory::vtkXDOCSceneHistory() = default;

vtkXDOCSceneHistory::~vtkXDOCSceneHistory()
{
  // Takes the observers off the scene; their client data is this object, and a later event would
  // reach it after its end.
  this->SetScene(nullptr);
}

void vtkXDOCSceneHistory::SceneEvent(vtkObject*, unsigned long event, void* clientData, void* callData)
{
  auto* self = static_cast<vtkXDOCSceneHistory*>(clientData);
  if (event == vtkXDOCScene::SceneClosedEvent)
  {
    // A scene that is cleared (another scene opened) starts a new history;
    // an open step keeps nothing of the old scene either.
    self->Open = Step();
    // Clear can leave SavedSerial on a number that marks unsaved work, so the reset to 0, the
    // serial of an empty Done, has to follow it. Depth is not touched, so EndStep calls still to
    // come keep their pairing.
    self->Clear();
    self->SavedSerial = 0;
    return;
  }
  auto* node = static_cast<vtkXDOCNode*>(callData);
  if (node && self->Depth > 0 && !self->Applying)
  {
    // Added: not in the scene before the step; removed: in it.
    self->Record(node, event == vtkXDOCScene::NodeRemovedEvent);
  }
}

void vtkXDOCSceneHistory::SetScene(vtkXDOCScene* scene)
{
  if (scene == this->Scene)
  {
    return;
  }
  if (this->Scene)
  {
    for (unsigned long& tag : this->SceneObservers)
    {
      this->Scene->RemoveObserver(tag);
      tag = 0;
    }
  }
  this->Scene = scene;
  // Steps hold nodes of the old scene, so none carry over.
  this->Done.clear();
  this->Undone.clear();
  this->Open = Step();
  this->Depth = 0;
  this->SavedSerial = 0;
  if (scene)
  {
    // The scene's observer list keeps its own reference to the command, which therefore outlives
    // this block.
    vtkNew<vtkCallbackCommand> events;
    events->SetCallback(&vtkXDOCSceneHistory::SceneEvent);
    events->SetClientData(this);
    const unsigned long observed[3] = { vtkXDOCScene::SceneClosedEvent, vtkXDOCScene::NodeAddedEvent,
      vtkXDOCScene::NodeRemovedEvent };
    for (int i = 0; i < 3; ++i)
    {
      this->SceneObservers[i] = scene->AddObserver(observed[i], events);
    }
  }
  this->Modified();
}

vtkSmartPointer<vtkXDOCNode> vtkXDOCSceneHistory::Snapshot(vtkXDOCNode* node)
{
  vtkSmartPointer<vtkXDOCNode> copy;
  // NewInstance hands over a reference the caller owns; TakeReference adopts it, where a plain
  // assignment would add another and leak the copy.
  copy.TakeReference(vtkXDOCNode::SafeDownCast(node->NewInstance()));
  if (copy)
  {
    copy->Copy(node);
  }
  return copy;
}

void vtkXDOCSceneHistory::BeginStep(const char* name)
{
  if (this->Applying)
  {
    return;
  }
  // Begin A, Begin B, End, End takes Depth through 1, 2, 1, 0: one step results, named A.
  if (this->Depth++ == 0)
  {
    this->Open = Step();
    this->Open.Name = name ? name : "";
  }
}

void vtkXDOCSceneHistory::SaveNode(vtkXDOCNode* node)
{
  if (node)
  {
    this->Record(node, this->Scene && this->Scene->IsNodePresent(node));
  }
}

void vtkXDOCSceneHistory::Record(vtkXDOCNode* node, bool was)
{
  if (this->Depth == 0 || this->Applying)
  {
    return;
  }
  // The first record wins, since a later one would copy a half-changed node. A node added and then
  // removed within a step keeps WasInScene false and ends with IsInScene false, so neither Undo
  // nor Redo adds it.
  for (const NodeState& s : this->Open.Nodes)
  {
    if (s.Node == node)
    {
      return;
    }
  }
  NodeState state;
  state.Node = node;
  state.Before = this->Snapshot(node);
  state.WasInScene = was;
  this->Open.Nodes.push_back(state);
}

void vtkXDOCSceneHistory::EndStep()
{
  // The order of the tests matters: Depth is lowered only when it is above 0 and nothing is being
  // applied, so a surplus EndStep cannot make it negative.
  if (this->Applying || this->Depth == 0 || --this->Depth > 0)
  {
    return;
  }
  Step step;
  step.Name.swap(this->Open.Name);
  step.Nodes.swap(this->Open.Nodes);
  if (step.Nodes.empty())
  {
    return;
  }
  for (NodeState& s : step.Nodes)
  {
    s.After = this->Snapshot(s.Node);
    s.IsInScene = this->Scene && this->Scene->IsNodePresent(s.Node);
  }
  // A fresh number, not a position: with 3 saved, undoing it and making a new step gives 4, so the
  // change shows as unsaved though Done has the same length.
  step.Serial = this->NextSerial++;
  this->Done.push_back(std::move(step));
  this->Undone.clear();
  if (static_cast<int>(this->Done.size()) > this->MaximumNumberOfSteps)
  {
    this->Done.erase(this->Done.begin());
  }
  this->Modified();
}

void vtkXDOCSceneHistory::Apply(Step& step, bool before)
{
  // Undo and Redo run only with no step open; the flag also stops code that reacts to these
  // changes from opening one.
  this->Applying = true;
  // Nodes come back into the scene before their content is restored, so
  // that references to them resolve; nodes leave it after.
  for (NodeState& s : step.Nodes)
  {
    const bool wanted = before ? s.WasInScene : s.IsInScene;
    if (this->Scene && wanted && !this->Scene->IsNodePresent(s.Node))
    {
      this->Scene->AddNode(s.Node);
    }
  }
  for (NodeState& s : step.Nodes)
  {
    vtkXDOCNode* state = before ? s.Before : s.After;
    if (state)
    {
      s.Node->Copy(state);
    }
  }
  // Nodes leave in the reverse of the order they were recorded, the last one first.
  for (auto it = step.Nodes.rbegin(); it != step.Nodes.rend(); ++it)
  {
    const bool wanted = before ? it->WasInScene : it->IsInScene;
    if (this->Scene && !wanted && this->Scene->IsNodePresent(it->Node))
    {
      this->Scene->RemoveNode(it->Node);
    }
  }
  this->Applying = false;
}

int vtkXDOCSceneHistory::Undo()
{
  if (!this->CanUndo())
  {
    return 0;
  }
  Step step = std::move(this->Done.back());
  this->Done.pop_back();
  this->Apply(step, true);
  this->Undone.push_back(std::move(step));
  this->Modified();
  return 1;
}

int vtkXDOCSceneHistory::Redo()
{
  if (!this->CanRedo())
  {
    return 0;
  }
  // The step keeps its serial on the way back, so redoing up to the saved step makes
  // HasUnsavedChanges return 0 again.
  Step step = std::move(this->Undone.back());
  this->Undone.pop_back();
  this->Apply(step, false);
  this->Done.push_back(std::move(step));
  this->Modified();
  return 1;
}

const char* vtkXDOCSceneHistory::GetUndoName()
{
  // The pointer is into the step's own string, so it is good only until the steps change.
  return this->Done.empty() ? "" : this->Done.back().Name.c_str();
}

const char* vtkXDOCSceneHistory::GetRedoName()
{
  return this->Undone.empty() ? "" : this->Undone.back().Name.c_str();
}

void vtkXDOCSceneHistory::Clear()
{
  if (this->Done.empty() && this->Undone.empty())
  {
    return;
  }
  // What is on disk is no step of the new history; a later step is unsaved.
  const bool saved = this->CurrentSerial() == this->SavedSerial;
  this->Done.clear();
  this->Undone.clear();
  // Done is now empty, with serial 0. If steps 1 and 2 exist and 1 was saved, SavedSerial becomes
  // 3, a number no step will get, and the scene counts as unsaved until MarkSaved.
  this->SavedSerial = saved ? 0 : this->NextSerial++;
  this->Modified();
}

unsigned long vtkXDOCSceneHistory::CurrentSerial()
{
  // 0 is free to stand for an empty Done because NextSerial starts at 1.
  return this->Done.empty() ? 0 : this->Done.back().Serial;
}

void vtkXDOCSceneHistory::MarkSaved()
{
  this->SavedSerial = this->CurrentSerial();
  this->Modified();
}

int vtkXDOCSceneHistory::HasUnsavedChanges()
{
  // Sees finished steps only: a change made outside a step, or in one still open, does not count.
  return this->CurrentSerial() != this->SavedSerial ? 1 : 0;
}

void vtkXDOCSceneHistory::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Scene: " << this->Scene << "\n";
  os << indent << "UndoSteps: " << this->Done.size() << "\n";
  os << indent << "RedoSteps: " << this->Undone.size() << "\n";
  os << indent << "MaximumNumberOfSteps: " << this->MaximumNumberOfSteps << "\n";
}
