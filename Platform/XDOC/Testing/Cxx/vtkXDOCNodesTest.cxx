// Node settings, node references by ID, fiducial lists, the linear
// transform's matrix and model storage.
#include "vtkXDOCTestUtilities.h"

#include "vtkXDOCDisplayNode.h"
#include "vtkXDOCFiducialListNode.h"
#include "vtkXDOCLinearTransformNode.h"
#include "vtkXDOCModelDisplayNode.h"
#include "vtkXDOCModelNode.h"
#include "vtkXDOCModelStorageNode.h"
#include "vtkXDOCScene.h"
#include "vtkXDOCStorageNode.h"

#include <vtkMatrix4x4.h>
#include <vtkPolyData.h>
#include <vtkSphereSource.h>
#include <vtksys/SystemTools.hxx>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <string>

namespace
{
// Puts the file in the working directory and not in a folder of its own. Nothing removes it
// automatically, so a test that uses this has to delete the file itself.
std::string TempPath(const char* name)
{
  std::string dir = vtksys::SystemTools::GetCurrentWorkingDirectory();
  return dir + "/" + name;
}
}

// Each value is set at least once to what it already holds, so the event count at the end shows
// both that changes are reported and that repeats are not.
TEST(XDOCNode, SettersCopyTextAndFireModifiedOnlyOnChange)
{
  vtkNew<vtkXDOCModelNode> node;
  EventRecorder events;
  events.Observe(node, vtkCommand::ModifiedEvent);

  char buffer[16];
  std::strcpy(buffer, "first");
  node->SetName(buffer);
  // Overwrites the caller's buffer after the call; a node that kept the pointer would now show the
  // new text.
  std::strcpy(buffer, "changed");
  EXPECT_STREQ(node->GetName(), "first") << "the name is a copy";
  node->SetName("first");
  node->SetHideFromEditors(1);
  node->SetHideFromEditors(1);
  // Any value other than 0 counts as 1. The flag is 1 already, so this must not fire an event
  // either.
  node->SetHideFromEditors(7);
  EXPECT_EQ(node->GetHideFromEditors(), 1) << "the flag is 0 or 1";
  node->SetAttribute("role", "probe");
  node->SetAttribute("role", "probe");
  // An attribute without a name is ignored and fires nothing.
  node->SetAttribute(nullptr, "x");
  EXPECT_STREQ(node->GetAttribute("role"), "probe");
  EXPECT_EQ(node->GetAttribute("none"), nullptr);
  EXPECT_EQ(node->GetAttribute(nullptr), nullptr);
  // A null value removes the attribute, which counts as a change.
  node->SetAttribute("role", nullptr);
  EXPECT_EQ(node->GetAttribute("role"), nullptr);
  EXPECT_EQ(events.Count(vtkCommand::ModifiedEvent), 4) << "name, flag, attribute set, attribute removed";
}

TEST(XDOCNode, CopyTakesSettingsButNotIDOrScene)
{
  vtkNew<vtkXDOCScene> scene;
  vtkNew<vtkXDOCFiducialListNode> source, copy;
  source->SetName("points");
  source->SetHideFromEditors(1);
  // No node with this ID exists in the scene. The reference is kept as text, so it can be set and
  // copied without being resolved.
  source->SetAndObserveTransformNodeID("vtkXDOCLinearTransformNode1");
  source->AddFiducialWithLabelXYZSelectedVisibility("a", 1, 2, 3, 1, 0);
  // Gives the source an ID and a scene. Without that, the null checks on the copy below would hold
  // even if Copy() took both over.
  scene->AddNode(source);
  copy->Copy(source);
  EXPECT_STREQ(copy->GetName(), "points");
  EXPECT_EQ(copy->GetHideFromEditors(), 1);
  EXPECT_STREQ(copy->GetTransformNodeID(), "vtkXDOCLinearTransformNode1");
  ASSERT_EQ(copy->GetNumberOfFiducials(), 1);
  EXPECT_STREQ(copy->GetNthFiducialLabelText(0), "a");
  EXPECT_EQ(copy->GetID(), nullptr);
  EXPECT_EQ(copy->GetScene(), nullptr);

  vtkNew<vtkXDOCModelNode> other;
  other->SetName("model");
  // Neither another class nor null may change the copy, so its name has to be the one from the
  // first Copy().
  copy->Copy(other);
  copy->Copy(nullptr);
  EXPECT_STREQ(copy->GetName(), "points") << "a node of another class is not copied";
}

TEST(XDOCNode, ReferencesByIDResolveThroughTheScene)
{
  vtkNew<vtkXDOCScene> scene;
  vtkNew<vtkXDOCModelNode> model;
  vtkNew<vtkXDOCModelDisplayNode> display;
  vtkNew<vtkXDOCModelStorageNode> storage;
  vtkNew<vtkXDOCLinearTransformNode> transform;
  // The nodes go into the scene before they are referred to, because the references below use the
  // IDs they have there.
  scene->AddNode(display);
  scene->AddNode(storage);
  scene->AddNode(transform);
  scene->AddNode(model);

  EventRecorder events;
  events.Observe(model, vtkCommand::ModifiedEvent);
  model->SetAndObserveDisplayNodeID(display->GetID());
  // Setting the same ID again fires nothing: four calls here give three events.
  model->SetAndObserveDisplayNodeID(display->GetID());
  model->SetAndObserveStorageNodeID(storage->GetID());
  model->SetAndObserveTransformNodeID(transform->GetID());
  EXPECT_EQ(events.Count(vtkCommand::ModifiedEvent), 3);

  EXPECT_STREQ(model->GetDisplayNodeID(), display->GetID());
  EXPECT_EQ(model->GetNthDisplayNode(0), display.GetPointer());
  EXPECT_EQ(model->GetNthDisplayNode(1), nullptr);
  EXPECT_EQ(model->GetNthDisplayNode(-1), nullptr);
  EXPECT_EQ(model->GetNthStorageNode(0), storage.GetPointer());
  EXPECT_EQ(model->GetParentTransformNode(), transform.GetPointer());

  // IDs naming nodes of another class resolve to nothing.
  model->SetAndObserveDisplayNodeID(transform->GetID());
  model->SetAndObserveStorageNodeID(display->GetID());
  model->SetAndObserveTransformNodeID(storage->GetID());
  EXPECT_EQ(model->GetNthDisplayNode(0), nullptr);
  EXPECT_EQ(model->GetNthStorageNode(0), nullptr);
  EXPECT_EQ(model->GetParentTransformNode(), nullptr);

  // A removed node is no longer found; null and empty IDs clear the reference.
  model->SetAndObserveDisplayNodeID(display->GetID());
  // The lookup goes through the scene each time it is asked, so removing the node is enough to
  // make it return null; the model's own reference is not touched here.
  scene->RemoveNode(display);
  EXPECT_EQ(model->GetNthDisplayNode(0), nullptr);
  model->SetAndObserveDisplayNodeID(nullptr);
  EXPECT_EQ(model->GetNumberOfDisplayNodes(), 0);
  // An empty ID is not added to the list, so the number of display nodes stays 0.
  model->AddAndObserveDisplayNodeID("");
  model->SetAndObserveTransformNodeID("");
  EXPECT_EQ(model->GetNumberOfDisplayNodes(), 0);
  EXPECT_EQ(model->GetTransformNodeID(), nullptr);

  // Without a scene nothing resolves.
  vtkNew<vtkXDOCModelNode> loose;
  // The ID exists in the scene above, but this model was not added to any scene and has nowhere to
  // look it up.
  loose->SetAndObserveStorageNodeID(storage->GetID());
  EXPECT_EQ(loose->GetNthStorageNode(0), nullptr);
}

TEST(XDOCModelNode, PolyDataChangesFireTheNodesModifiedEvent)
{
  vtkNew<vtkXDOCModelNode> model;
  vtkNew<vtkPolyData> first, second;
  EventRecorder events;
  events.Observe(model, vtkCommand::ModifiedEvent);

  model->SetAndObservePolyData(first);
  EXPECT_EQ(model->GetPolyData(), first.GetPointer());
  // One reference belongs to this test's vtkNew and one to the model.
  EXPECT_EQ(first->GetReferenceCount(), 2);
  first->Modified();
  // One event comes from setting the data and one from the data's own change, which the node
  // passes on.
  EXPECT_EQ(events.Count(vtkCommand::ModifiedEvent), 2);

  model->SetAndObservePolyData(second);
  EXPECT_EQ(first->GetReferenceCount(), 1) << "the old data is released";
  // Cleared after the switch to the second object, so that the event of the switch itself is not
  // counted.
  events.Events.clear();
  first->Modified();
  EXPECT_EQ(events.Count(vtkCommand::ModifiedEvent), 0) << "the old data is not observed";
  second->Modified();
  EXPECT_EQ(events.Count(vtkCommand::ModifiedEvent), 1);
  // Null drops the reference as a replacement does, leaving only the one held by this test.
  model->SetAndObservePolyData(nullptr);
  EXPECT_EQ(second->GetReferenceCount(), 1);
}

TEST(XDOCDisplayNode, SettingsAndDefaults)
{
  vtkNew<vtkXDOCModelDisplayNode> display;
  EXPECT_EQ(display->GetVisibility(), 1);
  EXPECT_EQ(display->GetBackfaceCulling(), 1);
  EventRecorder events;
  events.Observe(display, vtkCommand::ModifiedEvent);
  display->SetVisibility(0);
  display->SetVisibility(0);
  display->BackfaceCullingOff();
  vtkNew<vtkPolyData> data;
  display->SetAndObservePolyData(data);
  data->Modified();
  // Four events: visibility once although it was set twice, culling, the new poly data, and the
  // change inside that data.
  EXPECT_EQ(events.Count(vtkCommand::ModifiedEvent), 4);
  EXPECT_EQ(display->GetVisibility(), 0);
  EXPECT_EQ(display->GetBackfaceCulling(), 0);
}

TEST(XDOCFiducialListNode, AddReadBackAndRemove)
{
  vtkNew<vtkXDOCFiducialListNode> list;
  EventRecorder events;
  events.Observe(list, vtkCommand::ModifiedEvent);

  std::string label = "Probe-01";
  // The return value is the index of the new entry, so the three calls give 0, 1 and 2.
  EXPECT_EQ(list->AddFiducialWithLabelXYZSelectedVisibility(label.c_str(), 1.5f, -2.f, 3.25f, 0, 1), 0);
  // Changes the caller's string after the call, to show below that the list has its own text.
  label = "overwritten";
  // Selected is passed as 5 and read back as 1: the flags hold 0 or 1.
  EXPECT_EQ(list->AddFiducialWithLabelXYZSelectedVisibility("Probe-02", 4, 5, 6, 5, 0), 1);
  // A null label is stored as empty text and reads back as "". A null label from the getter is
  // thus left to mean that there is no such entry.
  EXPECT_EQ(list->AddFiducialWithLabelXYZSelectedVisibility(nullptr, 0, 0, 0, 0, 1), 2);
  EXPECT_EQ(events.Count(vtkCommand::ModifiedEvent), 3);

  ASSERT_EQ(list->GetNumberOfFiducials(), 3);
  float* xyz = list->GetNthFiducialXYZ(0);
  ASSERT_NE(xyz, nullptr);
  EXPECT_FLOAT_EQ(xyz[0], 1.5f);
  EXPECT_FLOAT_EQ(xyz[1], -2.f);
  EXPECT_FLOAT_EQ(xyz[2], 3.25f);
  EXPECT_STREQ(list->GetNthFiducialLabelText(0), "Probe-01") << "the label is a copy";
  EXPECT_STREQ(list->GetNthFiducialLabelText(2), "");
  EXPECT_EQ(list->GetNthFiducialSelected(0), 0);
  EXPECT_EQ(list->GetNthFiducialSelected(1), 1);
  EXPECT_EQ(list->GetNthFiducialVisibility(0), 1);
  EXPECT_EQ(list->GetNthFiducialVisibility(1), 0);

  EXPECT_EQ(list->SetNthFiducialXYZ(1, 7, 8, 9), 1);
  EXPECT_FLOAT_EQ(list->GetNthFiducialXYZ(1)[2], 9.f);
  EXPECT_EQ(list->SetNthFiducialLabelText(1, "renamed"), 1);
  EXPECT_STREQ(list->GetNthFiducialLabelText(1), "renamed");

  // The entries after the removed one move down, so the renamed one goes from index 1 to index 0.
  // Indices kept from before a removal no longer fit.
  list->RemoveFiducial(0);
  EXPECT_STREQ(list->GetNthFiducialLabelText(0), "renamed");
  events.Events.clear();
  list->RemoveAllFiducials();
  EXPECT_EQ(list->GetNumberOfFiducials(), 0);
  list->RemoveAllFiducials();
  EXPECT_EQ(events.Count(vtkCommand::ModifiedEvent), 1) << "emptying an empty list changes nothing";
}

TEST(XDOCFiducialListNode, OutOfRangeIndicesGiveDefinedAnswers)
{
  vtkNew<vtkXDOCFiducialListNode> list;
  list->AddFiducialWithLabelXYZSelectedVisibility("only", 1, 2, 3, 1, 1);
  // With one entry, only index 0 is valid. These values try below the range, directly past its end
  // and far beyond it. Getters answer null or 0, setters return 0, and a removal does nothing.
  for (int n : { -1, 1, 1000 })
  {
    EXPECT_EQ(list->GetNthFiducialXYZ(n), nullptr) << n;
    EXPECT_EQ(list->GetNthFiducialLabelText(n), nullptr) << n;
    EXPECT_EQ(list->GetNthFiducialSelected(n), 0) << n;
    EXPECT_EQ(list->GetNthFiducialVisibility(n), 0) << n;
    EXPECT_EQ(list->SetNthFiducialXYZ(n, 0, 0, 0), 0) << n;
    EXPECT_EQ(list->SetNthFiducialLabelText(n, "x"), 0) << n;
    EXPECT_EQ(list->SetNthFiducialSelected(n, 0), 0) << n;
    EXPECT_EQ(list->SetNthFiducialVisibility(n, 0), 0) << n;
    list->RemoveFiducial(n);
  }
  EXPECT_EQ(list->GetNumberOfFiducials(), 1);
}

TEST(XDOCLinearTransformNode, MatrixChangesFireTheNodesModifiedEvent)
{
  vtkNew<vtkXDOCLinearTransformNode> node;
  vtkMatrix4x4* matrix = node->GetMatrixTransformToParent();
  ASSERT_NE(matrix, nullptr);
  EXPECT_TRUE(matrix->IsIdentity());

  EventRecorder events;
  events.Observe(node, vtkCommand::ModifiedEvent);
  // The matrix is changed directly and not through the node; the node has to observe it for this
  // to count.
  matrix->SetElement(0, 3, 12.5);
  EXPECT_EQ(events.Count(vtkCommand::ModifiedEvent), 1);
  EXPECT_DOUBLE_EQ(node->GetMatrixTransformToParent()->GetElement(0, 3), 12.5);

  vtkNew<vtkMatrix4x4> replacement;
  replacement->SetElement(1, 3, -4);
  node->SetAndObserveMatrixTransformToParent(replacement);
  // The same matrix again is no change, so the count goes up by one for the two calls.
  node->SetAndObserveMatrixTransformToParent(replacement);
  EXPECT_EQ(events.Count(vtkCommand::ModifiedEvent), 2);
  EXPECT_EQ(node->GetMatrixTransformToParent(), replacement.GetPointer());
  // The new matrix must be observed from now on, just as the first one was.
  replacement->SetElement(2, 3, 1);
  EXPECT_EQ(events.Count(vtkCommand::ModifiedEvent), 3);

  node->SetAndObserveMatrixTransformToParent(nullptr);
  ASSERT_NE(node->GetMatrixTransformToParent(), nullptr) << "null gives a new identity matrix";
  EXPECT_TRUE(node->GetMatrixTransformToParent()->IsIdentity());
  events.Events.clear();
  replacement->SetElement(2, 3, 2);
  EXPECT_EQ(events.Count(vtkCommand::ModifiedEvent), 0) << "the replaced matrix is not observed";
  // Only this test still holds the matrix, so the node has released it as well as stopped
  // observing it.
  EXPECT_EQ(replacement->GetReferenceCount(), 1);
}

TEST(XDOCLinearTransformNode, MatrixToWorldFollowsParentsAndStopsOnLoops)
{
  vtkNew<vtkXDOCScene> scene;
  vtkNew<vtkXDOCLinearTransformNode> parent, child;
  scene->AddNode(parent);
  scene->AddNode(child);
  // The parent moves x by 10 and the child scales x by 2. For x = 1, child first gives 1 * 2 + 10
  // = 12, while the other order would give (1 + 10) * 2 = 22, so the result shows the order.
  parent->GetMatrixTransformToParent()->SetElement(0, 3, 10);
  child->GetMatrixTransformToParent()->SetElement(0, 0, 2);
  child->SetAndObserveTransformNodeID(parent->GetID());

  vtkNew<vtkMatrix4x4> world;
  ASSERT_EQ(child->GetMatrixTransformToWorld(world), 1);
  const double p[4] = { 1, 0, 0, 1 };
  double q[4];
  world->MultiplyPoint(p, q);
  EXPECT_DOUBLE_EQ(q[0], 12.0) << "child first, then parent";

  // A loop cannot be made through SetAndObserveTransformNodeID once the
  // nodes share a scene; IDs set while they did not still make one.
  vtkNew<vtkXDOCLinearTransformNode> a, b;
  // The IDs are set by hand while neither node has a scene, so neither reference can be followed
  // when it is set. Once both nodes are in the scene, A leads to B and back to A.
  a->SetID("A");
  b->SetID("B");
  a->SetAndObserveTransformNodeID("B");
  b->SetAndObserveTransformNodeID("A");
  scene->AddNode(a);
  scene->AddNode(b);
  // Makes sure that the matrix is not the identity beforehand, so the check below shows that a
  // failed call resets it.
  world->SetElement(0, 3, 5);
  EXPECT_EQ(a->GetMatrixTransformToWorld(world), 0);
  EXPECT_TRUE(world->IsIdentity());
  EXPECT_EQ(child->GetMatrixTransformToWorld(nullptr), 0);

  // The base class has no matrix to offer: it reports that it is not linear, and the call fails
  // with 0.
  vtkNew<vtkXDOCTransformNode> nonLinear;
  EXPECT_EQ(nonLinear->IsLinear(), 0);
  EXPECT_EQ(nonLinear->GetMatrixTransformToWorld(world), 0);
}

TEST(XDOCTransformableNode, AParentThatClosesACycleIsRefusedAndTheOldOneKept)
{
  vtkNew<vtkXDOCScene> scene;
  vtkNew<vtkXDOCLinearTransformNode> a, b, c, other;
  vtkNew<vtkXDOCModelNode> model;
  for (vtkXDOCNode* n : std::initializer_list<vtkXDOCNode*>{ a, b, c, other, model })
  {
    scene->AddNode(n);
  }
  // Builds the chain model, c, b, a, other, each under the next. The cases below are about closing
  // it at different points.
  b->SetAndObserveTransformNodeID(a->GetID());
  c->SetAndObserveTransformNodeID(b->GetID());
  a->SetAndObserveTransformNodeID(other->GetID());
  model->SetAndObserveTransformNodeID(c->GetID());
  struct Case
  {
    vtkXDOCTransformableNode* Node;
    vtkXDOCNode* Parent;
    bool Refused;
  };
  // The order of the rows matters, because accepted ones change the chain for those that follow.
  // The refused ones come first and meet it as built above.
  const Case cases[] = {
    { a, a, true },          // its own parent
    { a, b, true },          // A -> B -> A
    { a, c, true },          // A -> C -> B -> A
    { other, c, true },      // through A, which lies under other
    { c, a, false },         // a shorter way up, no cycle
    { a, nullptr, false },   // no parent at all
  };
  for (const Case& k : cases)
  {
    const char* parentID = k.Parent ? k.Parent->GetID() : nullptr;
    SCOPED_TRACE(std::string(k.Node->GetID()) + " under " + (parentID ? parentID : "(none)"));
    const std::string before = k.Node->GetTransformNodeID() ? k.Node->GetTransformNodeID() : "";
    // The question is asked before the setter runs, and the two have to agree: what closes a cycle
    // here is what the setter refuses below.
    EXPECT_EQ(k.Node->ClosesTransformCycle(parentID), k.Refused);
    ErrorCatcher errors(k.Node);
    k.Node->SetAndObserveTransformNodeID(parentID);
    EXPECT_EQ(errors.Count, k.Refused ? 1 : 0);
    const std::string after = k.Node->GetTransformNodeID() ? k.Node->GetTransformNodeID() : "";
    // A refused parent leaves the old ID in place, and an accepted one takes over. No parent is
    // compared as empty text, since the getter gives null then.
    EXPECT_EQ(after, k.Refused ? before : std::string(parentID ? parentID : ""));
    if (k.Refused)
    {
      EXPECT_NE(errors.Last.find("would close a cycle"), std::string::npos) << errors.Last;
    }
  }
  // A model is not a transform: nothing can lie under it, so it closes no cycle.
  EXPECT_FALSE(a->ClosesTransformCycle(model->GetID()));
}

TEST(XDOCModelStorageNode, RoundTripThroughAFile)
{
  const std::string path = TempPath("xdoc_roundtrip.vtp");
  // Removes what an earlier run may have left, so the read below cannot succeed on an old file.
  std::remove(path.c_str());
  vtkNew<vtkSphereSource> sphere;
  // The center differs on each axis, so coordinates that were swapped or lost would show in the
  // bounds.
  sphere->SetCenter(1, 2, 3);
  sphere->SetRadius(4);
  sphere->Update();
  vtkNew<vtkXDOCModelNode> model;
  model->SetAndObservePolyData(sphere->GetOutput());

  vtkNew<vtkXDOCModelStorageNode> storage;
  storage->SetFileName(path.c_str());
  ASSERT_EQ(storage->WriteData(model), 1);

  vtkNew<vtkXDOCModelNode> loaded;
  ASSERT_EQ(storage->ReadData(loaded), 1);
  ASSERT_NE(loaded->GetPolyData(), nullptr);
  EXPECT_EQ(loaded->GetPolyData()->GetNumberOfPoints(), sphere->GetOutput()->GetNumberOfPoints());
  EXPECT_EQ(loaded->GetPolyData()->GetNumberOfCells(), sphere->GetOutput()->GetNumberOfCells());
  double a[6], b[6];
  sphere->GetOutput()->GetBounds(a);
  loaded->GetPolyData()->GetBounds(b);
  for (int i = 0; i < 6; ++i)
  {
    EXPECT_NEAR(a[i], b[i], 1e-6) << i;
  }

  // Reading into a model that has data fills that same data object.
  vtkPolyData* existing = loaded->GetPolyData();
  // Empties the object first, so the points counted below can only come from the second read.
  existing->Initialize();
  ASSERT_EQ(storage->ReadData(loaded), 1);
  EXPECT_EQ(loaded->GetPolyData(), existing);
  EXPECT_EQ(existing->GetNumberOfPoints(), sphere->GetOutput()->GetNumberOfPoints());
  std::remove(path.c_str());
}

TEST(XDOCModelStorageNode, BadInputIsReportedAndChangesNothing)
{
  const std::string garbage = TempPath("xdoc_garbage.vtp");
  {
    // The block closes the stream at its end, so the text is in the file before anything reads it.
    std::ofstream out(garbage);
    out << "not xml at all\n";
  }
  vtkNew<vtkXDOCModelStorageNode> storage;
  ErrorCatcher errors(storage);
  vtkNew<vtkXDOCModelNode> model;
  vtkNew<vtkXDOCFiducialListNode> wrongClass;

  // Has to come before the first SetFileName(), as it checks a storage node without a name.
  EXPECT_EQ(storage->ReadData(model), 0) << "no file name";
  EXPECT_EQ(storage->WriteData(model), 0) << "no data";
  storage->SetFileName(TempPath("xdoc_missing.vtp").c_str());
  EXPECT_EQ(storage->ReadData(model), 0) << "missing file";
  EXPECT_EQ(storage->ReadData(wrongClass), 0);
  EXPECT_EQ(storage->WriteData(nullptr), 0);
  storage->SetFileName(garbage.c_str());
  EXPECT_EQ(storage->ReadData(model), 0) << "not a poly data file";
  EXPECT_EQ(model->GetPolyData(), nullptr);
  // Each of the six failed calls above must report exactly one error: none may fail silently or
  // report twice.
  EXPECT_EQ(errors.Count, 6);

  vtkNew<vtkXDOCStorageNode> base;
  ErrorCatcher baseErrors(base);
  // The base storage node knows no file format, so both directions fail, with one error each.
  EXPECT_EQ(base->ReadData(model), 0);
  EXPECT_EQ(base->WriteData(model), 0);
  EXPECT_EQ(baseErrors.Count, 2);
  std::remove(garbage.c_str());
}
