// Undo and redo of operator steps: node contents come back into the same
// live nodes, the node set follows, and the unsaved-changes flag tracks the
// saved point through undo and redo.
#include "vtkXDOCFiducialListNode.h"
#include "vtkXDOCLinearTransformNode.h"
#include "vtkXDOCScene.h"
#include "vtkXDOCSceneHistory.h"

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>

#include <gtest/gtest.h>

#include <string>

namespace
{
// Flattens the list to one string so a whole state compares in a single check: label "nasion" at
// 1, 0, 0 gives "nasion(1 0 0)", and an empty list gives "". Coordinates are cut to int, so test
// points need whole numbers.
std::string Points(vtkXDOCFiducialListNode* list)
{
  std::string text;
  for (int i = 0; i < list->GetNumberOfFiducials(); ++i)
  {
    const float* p = list->GetNthFiducialXYZ(i);
    text += std::string(list->GetNthFiducialLabelText(i)) + "(" + std::to_string(int(p[0])) + " " +
      std::to_string(int(p[1])) + " " + std::to_string(int(p[2])) + ")";
  }
  return text;
}

struct Fixture
{
  vtkNew<vtkXDOCScene> Scene;
  vtkNew<vtkXDOCSceneHistory> History;
  vtkNew<vtkXDOCFiducialListNode> List;
  Fixture()
  {
    // The history is attached before the list goes in, with no step open, so the list's arrival is
    // not undoable and a fresh fixture has nothing unsaved.
    this->History->SetScene(this->Scene);
    this->List->SetName("Image Fiducials");
    this->Scene->AddNode(this->List);
  }
  void AddPoint(const char* label, float x)
  {
    this->History->BeginStep("Add fiducial");
    // Must come before the change: undo returns the list to its contents at this call.
    this->History->SaveNode(this->List);
    this->List->AddFiducialWithLabelXYZSelectedVisibility(label, x, 0, 0, 0, 1);
    this->History->EndStep();
  }
};
}

TEST(XDOCSceneHistory, UndoAndRedoRestoreContentsInTheSameNode)
{
  Fixture f;
  const std::string id = f.List->GetID();
  int modified = 0;
  vtkNew<vtkCallbackCommand> count;
  count->SetClientData(&modified);
  count->SetCallback([](vtkObject*, unsigned long, void* data, void*) { ++*static_cast<int*>(data); });
  // The observer sits on this one node object; restoring into a replacement node would leave the
  // count at zero.
  f.List->AddObserver(vtkCommand::ModifiedEvent, count);

  f.AddPoint("nasion", 1);
  f.AddPoint("left-ear", 2);
  // Position and label change within one step, so a single undo has to revert both.
  f.History->BeginStep("Move fiducial");
  f.History->SaveNode(f.List);
  f.List->SetNthFiducialXYZ(0, 7, 8, 9);
  f.List->SetNthFiducialLabelText(0, "nose");
  f.History->EndStep();
  EXPECT_EQ(Points(f.List), "nose(7 8 9)left-ear(2 0 0)");
  EXPECT_STREQ(f.History->GetUndoName(), "Move fiducial");

  // Walks the three steps above. Undoable/redoable counts start at 3/0 and go 2/1, 1/2, 2/1, 1/2,
  // 0/3; the next undo returns 0 and changes nothing. Three redos lead back to 3/0, where a fourth
  // is refused.
  const struct
  {
    int (vtkXDOCSceneHistory::*Call)();
    int Result;
    const char* Points;
  } steps[] = {
    { &vtkXDOCSceneHistory::Undo, 1, "nasion(1 0 0)left-ear(2 0 0)" },
    { &vtkXDOCSceneHistory::Undo, 1, "nasion(1 0 0)" },
    { &vtkXDOCSceneHistory::Redo, 1, "nasion(1 0 0)left-ear(2 0 0)" },
    { &vtkXDOCSceneHistory::Undo, 1, "nasion(1 0 0)" },
    { &vtkXDOCSceneHistory::Undo, 1, "" },
    { &vtkXDOCSceneHistory::Undo, 0, "" },
    { &vtkXDOCSceneHistory::Redo, 1, "nasion(1 0 0)" },
    { &vtkXDOCSceneHistory::Redo, 1, "nasion(1 0 0)left-ear(2 0 0)" },
    { &vtkXDOCSceneHistory::Redo, 1, "nose(7 8 9)left-ear(2 0 0)" },
    { &vtkXDOCSceneHistory::Redo, 0, "nose(7 8 9)left-ear(2 0 0)" },
  };
  int step = 0;
  for (const auto& s : steps)
  {
    // Reset per row, so events from an earlier row cannot hide a silent undo or redo.
    modified = 0;
    // The outer parentheses are needed because a call binds tighter than ->*.
    EXPECT_EQ((f.History->*s.Call)(), s.Result) << "step " << step;
    EXPECT_EQ(Points(f.List), s.Points) << "step " << step;
    // Observers of the node hear of every change undo or redo makes.
    EXPECT_EQ(modified > 0, s.Result == 1) << "step " << step;
    ++step;
  }
  EXPECT_EQ(f.Scene->GetNodeByID(id.c_str()), f.List.Get());
  EXPECT_STREQ(f.List->GetName(), "Image Fiducials");

  // A new step drops what could have been redone.
  f.History->Undo();
  // The undo took back "Move fiducial", so two points remain and "inion" becomes the third.
  EXPECT_EQ(f.History->CanRedo(), 1);
  f.AddPoint("inion", 3);
  EXPECT_EQ(f.History->CanRedo(), 0);
  EXPECT_EQ(Points(f.List), "nasion(1 0 0)left-ear(2 0 0)inion(3 0 0)");
}

TEST(XDOCSceneHistory, NodesAddedAndRemovedComeAndGoWithTheirIDs)
{
  Fixture f;
  vtkNew<vtkXDOCLinearTransformNode> transform;
  f.History->BeginStep("New transform");
  // Saved while still outside the scene, so undoing this step takes the transform out again.
  f.History->SaveNode(transform);
  f.Scene->AddNode(transform);
  transform->GetMatrixTransformToParent()->SetElement(0, 3, 5.0);
  f.History->EndStep();
  const std::string id = transform->GetID();

  f.History->BeginStep("Delete list");
  f.History->SaveNode(f.List);
  f.Scene->RemoveNode(f.List);
  f.History->EndStep();
  EXPECT_EQ(f.Scene->IsNodePresent(f.List), 0);

  // Undo runs newest first: the list returns, then the transform goes. The test's own vtkNew
  // references keep both nodes alive while they are out of the scene.
  ASSERT_EQ(f.History->Undo(), 1);
  EXPECT_EQ(f.Scene->IsNodePresent(f.List), 1);
  ASSERT_EQ(f.History->Undo(), 1);
  EXPECT_EQ(f.Scene->IsNodePresent(transform), 0);
  EXPECT_EQ(f.Scene->GetNodeByID(id.c_str()), nullptr);
  ASSERT_EQ(f.History->Redo(), 1);
  EXPECT_EQ(f.Scene->GetNodeByID(id.c_str()), transform.Get());
  // The matrix was set after the node was added but before the step ended, so redo must bring back
  // the 5 as well.
  EXPECT_EQ(transform->GetMatrixTransformToParent()->GetElement(0, 3), 5.0);
}

TEST(XDOCSceneHistory, StepsNestDropWhenEmptyAndAreBounded)
{
  Fixture f;
  f.History->BeginStep("outer");
  f.History->BeginStep("inner");
  f.History->SaveNode(f.List);
  f.List->AddFiducialWithLabelXYZSelectedVisibility("a", 1, 0, 0, 0, 1);
  // Closes the inner level; the outer step stays open.
  f.History->EndStep();
  // Undo is refused while a step is open.
  EXPECT_EQ(f.History->Undo(), 0);
  // Needs no SaveNode of its own: the list was already saved in the inner step, which merges into
  // "outer".
  f.List->AddFiducialWithLabelXYZSelectedVisibility("b", 2, 0, 0, 0, 1);
  f.History->EndStep();
  EXPECT_EQ(f.History->GetNumberOfUndoSteps(), 1);
  EXPECT_STREQ(f.History->GetUndoName(), "outer");

  f.History->BeginStep("nothing named");
  f.History->EndStep();
  EXPECT_EQ(f.History->GetNumberOfUndoSteps(), 1);
  // Outside a step, SaveNode records nothing and EndStep is harmless.
  f.History->SaveNode(f.List);
  f.History->EndStep();
  EXPECT_EQ(f.History->GetNumberOfUndoSteps(), 1);

  // "outer" plus five additions make six steps. With a limit of 3, "outer" and the points at 10
  // and 11 can no longer be undone, while 12, 13 and 14 can.
  f.History->SetMaximumNumberOfSteps(3);
  for (int i = 0; i < 5; ++i)
  {
    f.AddPoint("p", float(10 + i));
  }
  EXPECT_EQ(f.History->GetNumberOfUndoSteps(), 3);
  // Ends when Undo returns 0 for want of steps.
  while (f.History->Undo())
  {
  }
  // The two oldest point additions are beyond the kept steps.
  EXPECT_EQ(Points(f.List), "a(1 0 0)b(2 0 0)p(10 0 0)p(11 0 0)");
}

TEST(XDOCSceneHistory, UnsavedChangesFollowTheSavedPoint)
{
  Fixture f;
  EXPECT_EQ(f.History->HasUnsavedChanges(), 0);
  f.AddPoint("a", 1);
  EXPECT_EQ(f.History->HasUnsavedChanges(), 1);
  // The saved point is the state holding just "a". Undoing "b" returns to it; undoing "a" as well
  // moves before it, which counts as unsaved until the redo.
  f.History->MarkSaved();
  EXPECT_EQ(f.History->HasUnsavedChanges(), 0);
  f.AddPoint("b", 2);
  EXPECT_EQ(f.History->HasUnsavedChanges(), 1);
  f.History->Undo();
  EXPECT_EQ(f.History->HasUnsavedChanges(), 0);
  f.History->Undo();
  EXPECT_EQ(f.History->HasUnsavedChanges(), 1);
  f.History->Redo();
  EXPECT_EQ(f.History->HasUnsavedChanges(), 0);

  // Dropping the steps of unsaved work keeps it unsaved.
  f.AddPoint("c", 3);
  // Empties the history but not the scene: "c" is still there unsaved, with no step left to lead
  // back to the saved point.
  f.History->Clear();
  EXPECT_EQ(f.History->CanUndo(), 0);
  EXPECT_EQ(f.History->HasUnsavedChanges(), 1);

  // Another scene opened: a new history, nothing unsaved, nothing to undo.
  f.Scene->Clear();
  // No call was made on the history here; it reacts to the scene being cleared.
  EXPECT_EQ(f.History->HasUnsavedChanges(), 0);
  EXPECT_EQ(f.History->CanUndo(), 0);
}

TEST(XDOCSceneHistory, NodesAddedOrRemovedWhileAStepIsOpenArePartOfIt)
{
  Fixture f;
  vtkNew<vtkXDOCLinearTransformNode> loaded;
  f.History->BeginStep("Load");
  // Neither node is passed to SaveNode; the history learns of both changes from the scene.
  f.Scene->AddNode(loaded);
  f.Scene->RemoveNode(f.List);
  f.History->EndStep();
  ASSERT_EQ(f.History->GetNumberOfUndoSteps(), 1);
  // One undo works in both directions, removing the added node and putting the removed one back.
  ASSERT_EQ(f.History->Undo(), 1);
  EXPECT_EQ(f.Scene->IsNodePresent(loaded), 0);
  EXPECT_EQ(f.Scene->IsNodePresent(f.List), 1);
  ASSERT_EQ(f.History->Redo(), 1);
  EXPECT_EQ(f.Scene->IsNodePresent(loaded), 1);
  EXPECT_EQ(f.Scene->IsNodePresent(f.List), 0);
  // Outside a step the scene's changes are no step.
  vtkNew<vtkXDOCLinearTransformNode> other;
  f.Scene->AddNode(other);
  // Still the "Load" step, which the redo made undoable again.
  EXPECT_EQ(f.History->GetNumberOfUndoSteps(), 1);
}
