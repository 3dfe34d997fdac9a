/**
 * @class vtkXDOCSceneHistory
 * @brief Undo and redo of the operator's changes to a scene: what nodes
 * hold and which nodes the scene holds.
 *
 * One operator change is one step. Code that changes nodes for the operator
 * opens a step, names every node before it changes it, changes it, and
 * closes the step:
 *
 *   history->BeginStep("Move fiducial");
 *   history->SaveNode(list);          // before the change
 *   list->SetNthFiducialXYZ(2, x, y, z);
 *   history->EndStep();
 *
 * SaveNode keeps a copy of the node's content (a new instance of its class
 * filled by Copy) and whether the scene held it. Nodes added to or removed
 * from the scene while a step is open are part of it without being named
 * (the history observes the scene's node events), so a step that loads a
 * file needs no list of the nodes the loading made. EndStep takes the
 * state after the change of every node of the step; a step in which
 * nothing was named, added or removed is dropped.
 *
 * Undo puts every node of the last step back as it was before (by Copy into
 * the live node, so it keeps its identity, its ID and its observers) and
 * adds or removes nodes so that the scene holds what it held then; Redo
 * does the same with the state after. A new step drops what could be
 * redone. At most MaximumNumberOfSteps steps are kept, the oldest dropped
 * first. Steps may nest: only the outermost Begin/End pair makes a step.
 *
 * Copy carries what a node's class copies: for model nodes that is the
 * polygon data by reference, so a change made inside a model's data (not by
 * replacing it) is not undone.
 *
 * Unsaved changes: MarkSaved records the current point; HasUnsavedChanges
 * is true when steps were done or undone since (or since the history was
 * made or cleared, when a step was done). Clearing the scene (opening
 * another one) clears the history.
 *
 * ModifiedEvent fires when the steps change (done, undone, redone, cleared,
 * saved), so that menus can update their entries.
 */
#ifndef vtkXDOCSceneHistory_h
#define vtkXDOCSceneHistory_h

#include <vtkObject.h>
#include <vtkSmartPointer.h>

#include <string>
#include <vector>

class vtkXDOCNode;
class vtkXDOCScene;

class vtkXDOCSceneHistory : public vtkObject
{
public:
  static vtkXDOCSceneHistory* New();
  vtkTypeMacro(vtkXDOCSceneHistory, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /** The scene whose nodes the steps change (not counted: the scene owns its history's user). */
  void SetScene(vtkXDOCScene* scene);
  vtkXDOCScene* GetScene() { return this->Scene; }

  /** Opens a step named @a name (copied); nested calls only count. */
  void BeginStep(const char* name);
  /** Records @a node's state before the change, once per step. Outside a step: nothing. */
  void SaveNode(vtkXDOCNode* node);
  /** Closes the step opened by the matching BeginStep. */
  void EndStep();

  /** Undoes the last step; 0 when there is none (or a step is open). */
  int Undo();
  /** Redoes the last undone step; 0 when there is none (or a step is open). */
  int Redo();
  int CanUndo() { return this->Done.empty() || this->Depth ? 0 : 1; }
  int CanRedo() { return this->Undone.empty() || this->Depth ? 0 : 1; }
  /** The name of the step Undo (Redo) would take back, or "" when none. */
  const char* GetUndoName();
  const char* GetRedoName();
  int GetNumberOfUndoSteps() { return static_cast<int>(this->Done.size()); }
  int GetNumberOfRedoSteps() { return static_cast<int>(this->Undone.size()); }

  /** Drops every step (the scene's nodes are not touched). */
  void Clear();

  /** Records the current point as saved. */
  void MarkSaved();
  /** 1 when the scene changed through the history since MarkSaved. */
  int HasUnsavedChanges();

  /** Steps kept at most (>= 1; default 100). */
  vtkSetClampMacro(MaximumNumberOfSteps, int, 1, VTK_INT_MAX);
  vtkGetMacro(MaximumNumberOfSteps, int);

protected:
  vtkXDOCSceneHistory();
  ~vtkXDOCSceneHistory() override;

  struct NodeState
  {
    vtkSmartPointer<vtkXDOCNode> Node;
    vtkSmartPointer<vtkXDOCNode> Before;
    vtkSmartPointer<vtkXDOCNode> After;
    bool WasInScene = false;
    bool IsInScene = false;
  };
  struct Step
  {
    std::string Name;
    std::vector<NodeState> Nodes;
    // Identifies the step for the saved point (steps are never reused).
    unsigned long Serial = 0;
  };

  vtkSmartPointer<vtkXDOCNode> Snapshot(vtkXDOCNode* node);
  void Apply(Step& step, bool before);
  unsigned long CurrentSerial();
  static void SceneEvent(vtkObject*, unsigned long event, void* clientData, void* callData);
  /** Adds @a node to the open step, once, as in the scene (@a was) before it. */
  void Record(vtkXDOCNode* node, bool was);

  vtkXDOCScene* Scene = nullptr;
  unsigned long SceneObservers[3] = { 0, 0, 0 };
  std::vector<Step> Done;
  std::vector<Step> Undone;
  Step Open;
  int Depth = 0;
  bool Applying = false;
  unsigned long NextSerial = 1;
  unsigned long SavedSerial = 0;
  int MaximumNumberOfSteps = 100;

private:
  vtkXDOCSceneHistory(const vtkXDOCSceneHistory&) = delete;
  void operator=(const vtkXDOCSceneHistory&) = delete;
};

#endif
