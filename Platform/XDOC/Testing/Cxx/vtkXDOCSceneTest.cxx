// The scene: IDs, events of the two add forms, removal, undo, lookup by
// class, node classes and the scene pointers of the nodes.
#include "vtkXDOCTestUtilities.h"

#include "vtkXDOCFiducialListNode.h"
#include "vtkXDOCLinearTransformNode.h"
#include "vtkXDOCModelDisplayNode.h"
#include "vtkXDOCModelNode.h"
#include "vtkXDOCScene.h"
#include "vtkXDOCStorageNode.h"

#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

// Drives a scene through its public calls and checks the node list, the IDs, the lookups, the undo
// levels and the events that result. Each test builds its own scene, so the ID counters start
// afresh and literal IDs such as vtkXDOCModelNode1 can be expected. The nodes are mostly held by
// vtkNew, which keeps them alive after they leave the scene, so their ID, scene pointer and
// reference count can still be read. Where events are compared as a whole list, the recorder is
// attached just before the calls under test, or emptied between them, because set-up calls fire
// events too.
TEST(XDOCScene, IDsAreUniquePerClassStableAndNeverReused)
{
  vtkNew<vtkXDOCScene> scene;
  vtkNew<vtkXDOCModelNode> m1, m2, m3;
  vtkNew<vtkXDOCLinearTransformNode> t1;
  scene->AddNode(m1);
  scene->AddNode(t1);
  scene->AddNode(m2);
  EXPECT_STREQ(m1->GetID(), "vtkXDOCModelNode1");
  EXPECT_STREQ(m2->GetID(), "vtkXDOCModelNode2");
  EXPECT_STREQ(t1->GetID(), "vtkXDOCLinearTransformNode1");

  // With m2 gone only number 1 is in use, so an ID derived from the nodes present would be 2
  // again. The expected 3 shows that the scene remembers the numbers it has given out.
  scene->RemoveNode(m2);
  scene->AddNode(m3);
  EXPECT_STREQ(m3->GetID(), "vtkXDOCModelNode3") << "a removed node's ID is not handed out again";
  EXPECT_STREQ(m1->GetID(), "vtkXDOCModelNode1") << "IDs of other nodes stay";

  EXPECT_EQ(scene->GetNodeByID("vtkXDOCModelNode1"), m1.GetPointer());
  EXPECT_EQ(scene->GetNodeByID("vtkXDOCLinearTransformNode1"), t1.GetPointer());
  // m2 is still alive through its vtkNew, so the null result means that the scene dropped it from
  // the lookup, not that the node died.
  EXPECT_EQ(scene->GetNodeByID("vtkXDOCModelNode2"), nullptr);
  EXPECT_EQ(scene->GetNodeByID("nosuch"), nullptr);
  EXPECT_EQ(scene->GetNodeByID(nullptr), nullptr);
  EXPECT_EQ(scene->GetNodeByID(""), nullptr);
}

// The three nodes cover the three cases: a brings a free ID and keeps it, b brings the ID that a
// holds and must get another, and c brings none and gets one from the counter.
TEST(XDOCScene, NodeWithOwnIDKeepsItUnlessTaken)
{
  vtkNew<vtkXDOCScene> scene;
  vtkNew<vtkXDOCModelNode> a, b, c;
  a->SetID("vtkXDOCModelNode1");
  scene->AddNode(a);
  EXPECT_STREQ(a->GetID(), "vtkXDOCModelNode1");
  b->SetID("vtkXDOCModelNode1");
  scene->AddNode(b);
  scene->AddNode(c);
  // A set drops equal strings, so size 3 means that all three IDs differ. Which numbers b and c
  // get is left open on purpose: the rule is uniqueness, not a certain sequence.
  std::set<std::string> ids = { a->GetID(), b->GetID(), c->GetID() };
  EXPECT_EQ(ids.size(), 3u) << "counter-made IDs skip the IDs in use";
}

TEST(XDOCScene, AddNodeNotifiesAndAddNodeNoNotifyDoesNot)
{
  vtkNew<vtkXDOCScene> scene;
  EventRecorder events;
  events.Observe(scene);

  vtkNew<vtkXDOCModelNode> quiet;
  EXPECT_EQ(scene->AddNodeNoNotify(quiet), quiet.GetPointer());
  EXPECT_TRUE(events.Events.empty());
  // Leaving out the notification leaves out only the events. The ID and the scene pointer are set
  // before the call returns, so a caller that adds many nodes quietly can refer to them straight
  // away.
  EXPECT_NE(quiet->GetID(), nullptr) << "the node has an ID at once";
  EXPECT_EQ(quiet->GetScene(), scene.GetPointer());

  vtkNew<vtkXDOCModelNode> loud;
  EXPECT_EQ(scene->AddNode(loud), loud.GetPointer());
  // ASSERT stops the test here if the list differs, because the next line reads Events[0]. The
  // literal 66000 pins the number of NodeAddedEvent itself, so renumbering the enum fails here.
  // The order is part of the check: the node's event first, ModifiedEvent after it.
  ASSERT_EQ(events.Ids(), (std::vector<unsigned long>{ 66000, vtkCommand::ModifiedEvent }));
  // The call data is the added node, which is how an observer learns which node the event is
  // about.
  EXPECT_EQ(events.Events[0].CallData, static_cast<void*>(loud.GetPointer()));
  EXPECT_EQ(scene->GetNumberOfNodes(), 2);
}

TEST(XDOCScene, AddingTwiceOrRemovingTwiceChangesNothing)
{
  vtkNew<vtkXDOCScene> scene;
  vtkNew<vtkXDOCModelNode> node;
  scene->AddNode(node);
  const std::string id = node->GetID();
  // Taken after the first AddNode, so it already includes the scene's reference. A repeated add
  // that registered the node again would show up as refs + 1.
  const int refs = node->GetReferenceCount();

  EventRecorder events;
  events.Observe(scene);
  EXPECT_EQ(scene->AddNode(node), node.GetPointer());
  EXPECT_EQ(scene->AddNodeNoNotify(node), node.GetPointer());
  EXPECT_EQ(scene->GetNumberOfNodes(), 1);
  EXPECT_EQ(node->GetReferenceCount(), refs);
  EXPECT_EQ(id, node->GetID());
  EXPECT_TRUE(events.Events.empty());

  scene->RemoveNode(node);
  EXPECT_EQ(events.Ids(), (std::vector<unsigned long>{ 66001, vtkCommand::ModifiedEvent }));
  EXPECT_EQ(events.Events[0].CallData, static_cast<void*>(node.GetPointer()));
  // Emptied so that the last check covers just the three calls below: removing a node that is
  // already out, removing null and adding null.
  events.Events.clear();
  scene->RemoveNode(node);
  scene->RemoveNode(nullptr);
  EXPECT_EQ(scene->AddNode(nullptr), nullptr);
  EXPECT_TRUE(events.Events.empty());
  EXPECT_EQ(node->GetScene(), nullptr);
}

TEST(XDOCScene, HoldsOneReferencePerNodeAndKeepsRemovedNodeAliveThroughEvent)
{
  vtkNew<vtkXDOCScene> scene;
  vtkWeakPointer<vtkXDOCModelNode> weak;
  {
    // A plain New instead of vtkNew, so that the test can give up its own reference: New makes the
    // count 1, AddNode 2, Delete 1 again. From then on the scene is the sole owner and the weak
    // pointer only watches.
    vtkXDOCModelNode* node = vtkXDOCModelNode::New();
    weak = node;
    scene->AddNode(node);
    node->Delete();
  }
  ASSERT_NE(weak, nullptr) << "the scene keeps the node alive";
  EXPECT_EQ(weak->GetReferenceCount(), 1);

  // An observer of the removal still finds the node usable.
  struct Probe
  {
    std::string SeenID;
  } probe;
  vtkNew<vtkCallbackCommand> cb;
  cb->SetClientData(&probe);
  // VTK takes a plain function pointer here, so the lambda may not capture anything and reaches
  // the probe through the client data. It copies the ID into a std::string because the node is
  // gone by the time the test looks at it.
  cb->SetCallback([](vtkObject*, unsigned long, void* cd, void* callData) {
    static_cast<Probe*>(cd)->SeenID = static_cast<vtkXDOCNode*>(callData)->GetID();
  });
  scene->AddObserver(vtkXDOCScene::NodeRemovedEvent, cb);
  // The scene holds the last reference. If it let go of the node before firing the event, the
  // callback would read a destroyed object; if it never let go, the weak pointer below would not
  // become null.
  scene->RemoveNode(weak);
  EXPECT_EQ(probe.SeenID, "vtkXDOCModelNode1");
  EXPECT_EQ(weak, nullptr) << "the scene's reference is gone after the event";
}

TEST(XDOCScene, UndoRestoresTheRecordedNodeSet)
{
  vtkNew<vtkXDOCScene> scene;
  vtkNew<vtkXDOCModelNode> kept, removed, added;
  scene->AddNode(kept);
  scene->AddNode(removed);
  const std::string removedID = removed->GetID();
  EXPECT_EQ(scene->GetNumberOfUndoLevels(), 0);
  // Records the set { kept, removed }. The two changes that follow turn the scene into { kept,
  // added }, so undoing has one node to take out and one to bring back.
  scene->SaveStateForUndo();
  EXPECT_EQ(scene->GetNumberOfUndoLevels(), 1);

  scene->RemoveNode(removed);
  scene->AddNode(added);
  EventRecorder events;
  events.Observe(scene);
  scene->Undo();

  EXPECT_EQ(scene->GetNumberOfUndoLevels(), 0);
  ASSERT_EQ(scene->GetNumberOfNodes(), 2);
  // The position matters as well as the membership: removed returns to index 1, where it stood
  // when the state was saved.
  EXPECT_EQ(scene->GetNthNode(0), kept.GetPointer());
  EXPECT_EQ(scene->GetNthNode(1), removed.GetPointer());
  EXPECT_EQ(scene->GetNodeByID(removedID.c_str()), removed.GetPointer()) << "re-added with its ID";
  EXPECT_EQ(removed->GetScene(), scene.GetPointer());
  EXPECT_EQ(added->GetScene(), nullptr);
  // One Undo reports its differences node by node, the removal of added before the return of
  // removed, and then a single ModifiedEvent for the whole step. The node kept is in both sets and
  // causes no event.
  EXPECT_EQ(events.Ids(),
    (std::vector<unsigned long>{ 66001, 66000, vtkCommand::ModifiedEvent }));

  events.Events.clear();
  scene->Undo();
  EXPECT_TRUE(events.Events.empty()) << "no undo point: nothing";
}

TEST(XDOCScene, UndoLevelsAreCountedAndBounded)
{
  vtkNew<vtkXDOCScene> scene;
  scene->SetMaximumNumberOfUndoLevels(3);
  // Five saves against a maximum of 3 leave 3 levels. The scene is empty and unchanged throughout,
  // so a level is counted for each save, not for each real change.
  for (int i = 0; i < 5; ++i)
  {
    scene->SaveStateForUndo();
  }
  EXPECT_EQ(scene->GetNumberOfUndoLevels(), 3);
  scene->ClearUndoStack();
  EXPECT_EQ(scene->GetNumberOfUndoLevels(), 0);
  // A maximum of 0 turns recording off: the save that follows leaves no level behind.
  scene->SetMaximumNumberOfUndoLevels(0);
  scene->SaveStateForUndo();
  EXPECT_EQ(scene->GetNumberOfUndoLevels(), 0);
}

TEST(XDOCScene, LookupByClassCountsSubclassesAndTakesTheFirst)
{
  vtkNew<vtkXDOCScene> scene;
  vtkNew<vtkXDOCModelDisplayNode> display;
  vtkNew<vtkXDOCModelNode> first, second;
  vtkNew<vtkXDOCLinearTransformNode> transform;
  // The order of these calls fixes the indices used below: display 0, first 1, transform 2, second
  // 3. Lookups by class count in this order.
  scene->AddNode(display);
  scene->AddNode(first);
  scene->AddNode(transform);
  scene->AddNode(second);

  struct Case
  {
    int N;
    const char* ClassName;
    vtkXDOCNode* Expected;
  };
  // N counts only the nodes that match the class, not positions in the scene: second is number 1
  // among the models but number 3 among all nodes. Base class names match too, so
  // vtkXDOCTransformNode finds the linear transform. Too large or negative numbers and a null
  // class name give null.
  const Case cases[] = {
    { 0, "vtkXDOCModelNode", first },
    { 1, "vtkXDOCModelNode", second },
    { 2, "vtkXDOCModelNode", nullptr },
    { 0, "vtkXDOCTransformNode", transform },
    { 0, "vtkXDOCDisplayNode", display },
    { 0, "vtkXDOCNode", display },
    { 3, "vtkXDOCNode", second },
    { 0, "vtkXDOCFiducialListNode", nullptr },
    { -1, "vtkXDOCModelNode", nullptr },
    { 0, nullptr, nullptr },
  };
  for (const Case& c : cases)
  {
    // The class name is null in one case, and streaming a null char pointer is undefined
    // behaviour, hence the substitute text in the message.
    EXPECT_EQ(scene->GetNthNodeByClass(c.N, c.ClassName), c.Expected)
      << c.N << " " << (c.ClassName ? c.ClassName : "(null)");
  }
  EXPECT_EQ(scene->GetNumberOfNodesByClass("vtkXDOCModelNode"), 2);
  EXPECT_EQ(scene->GetNumberOfNodesByClass("vtkXDOCNode"), 4);
  // The match goes beyond the XDOC classes up to VTK's own root, so vtkObject counts all four
  // nodes.
  EXPECT_EQ(scene->GetNumberOfNodesByClass("vtkObject"), 4);
  EXPECT_EQ(scene->GetNumberOfNodesByClass("nosuch"), 0);
  EXPECT_EQ(scene->GetNumberOfNodesByClass(nullptr), 0);
  EXPECT_EQ(scene->GetNthNode(4), nullptr);
  EXPECT_EQ(scene->GetNthNode(-1), nullptr);
}

TEST(XDOCScene, CreatesNodesOfRegisteredClassesOnly)
{
  vtkNew<vtkXDOCScene> scene;
  vtkSmartPointer<vtkXDOCNode> model;
  // TakeReference adopts the reference that the caller receives. A plain assignment would add a
  // second one, which would break the count of 1 checked below and leak the node.
  model.TakeReference(scene->CreateNodeByClass("vtkXDOCModelNode"));
  ASSERT_NE(model, nullptr) << "the XDOC classes are registered by the scene";
  EXPECT_STREQ(model->GetClassName(), "vtkXDOCModelNode");
  EXPECT_EQ(model->GetReferenceCount(), 1) << "the caller owns the new node";
  EXPECT_EQ(scene->GetNumberOfNodes(), 0) << "creating does not add";

  // Null at this point, because this class is not among those the scene registers by itself. The
  // same call succeeds further down, once the class has been registered.
  EXPECT_EQ(scene->CreateNodeByClass("vtkXDOCStorageNode"), nullptr);
  EXPECT_EQ(scene->CreateNodeByClass("nosuch"), nullptr);
  EXPECT_EQ(scene->CreateNodeByClass(nullptr), nullptr);

  const int before = scene->GetNumberOfRegisteredNodeClasses();
  // The prototype is a temporary that dies at the end of the statement, yet nodes are created from
  // the class later on. The scene therefore has to hold on to whatever it needs. The second call
  // with the same class and the call with null must not add entries.
  scene->RegisterNodeClass(vtkNew<vtkXDOCStorageNode>());
  scene->RegisterNodeClass(vtkNew<vtkXDOCStorageNode>());
  scene->RegisterNodeClass(nullptr);
  EXPECT_EQ(scene->GetNumberOfRegisteredNodeClasses(), before + 1);
  // Indices start at 0, so the old count is the index of the new last entry, and one more is past
  // the end.
  EXPECT_STREQ(scene->GetNthRegisteredNodeClassName(before), "vtkXDOCStorageNode");
  EXPECT_EQ(scene->GetNthRegisteredNodeClassName(before + 1), nullptr);
  vtkSmartPointer<vtkXDOCNode> storage;
  storage.TakeReference(scene->CreateNodeByClass("vtkXDOCStorageNode"));
  ASSERT_NE(storage, nullptr);
  EXPECT_STREQ(storage->GetClassName(), "vtkXDOCStorageNode");
}

TEST(XDOCScene, ClearFiresSceneClosedAndReleasesTheNodes)
{
  vtkNew<vtkXDOCScene> scene;
  vtkNew<vtkXDOCModelNode> node;
  scene->AddNode(node);
  // A recorded state must be able to bring nodes back, so it may hold references as well. The
  // final count of 1, the test's own, shows that Clear let go of the node in both places.
  scene->SaveStateForUndo();
  EventRecorder events;
  events.Observe(scene);
  scene->Clear();
  // Clearing is announced once for the whole scene. There is no NodeRemovedEvent per node, so an
  // observer that tracks nodes has to listen to event 66003 too.
  EXPECT_EQ(events.Ids(), (std::vector<unsigned long>{ 66003, vtkCommand::ModifiedEvent }));
  EXPECT_EQ(scene->GetNumberOfNodes(), 0);
  EXPECT_EQ(scene->GetNumberOfUndoLevels(), 0);
  EXPECT_EQ(node->GetScene(), nullptr);
  EXPECT_EQ(node->GetReferenceCount(), 1);
}

TEST(XDOCScene, DestroyedSceneLeavesNoDanglingScenePointer)
{
  vtkNew<vtkXDOCModelNode> added;
  vtkNew<vtkXDOCModelNode> byHand; // pointed at the scene, never added to it
  {
    vtkNew<vtkXDOCScene> scene;
    scene->AddNode(added);
    byHand->SetScene(scene);
    // These IDs name no node in the scene. They are set so that the display and parent lookups
    // after the block have an ID to resolve and would have to go through the scene pointer.
    byHand->SetAndObserveDisplayNodeID("vtkXDOCModelDisplayNode1");
    byHand->SetAndObserveTransformNodeID("vtkXDOCLinearTransformNode1");
    EXPECT_EQ(added->GetScene(), scene.GetPointer());
    EXPECT_EQ(byHand->GetScene(), scene.GetPointer());
  }
  for (vtkXDOCModelNode* node : { added.GetPointer(), byHand.GetPointer() })
  {
    EXPECT_EQ(node->GetScene(), nullptr);
    // Lookups through the scene find nothing instead of reading a dead one.
    EXPECT_EQ(node->GetNthDisplayNode(0), nullptr);
    EXPECT_EQ(node->GetParentTransformNode(), nullptr);
  }
}

// An observer that deletes the scene (as a script's "sc Delete" does) while
// one of the scene's methods fires: the method finishes on a live scene and
// the scene goes when it returns. The sanitizer build turns a slip into a
// failure here.
TEST(XDOCScene, ObserverMayDeleteTheSceneWhileItFires)
{
  struct Case
  {
    const char* Name;
    unsigned long Event;
    std::function<void(vtkXDOCScene*, vtkXDOCNode*)> Action;
  };
  const Case cases[] = {
    { "Clear, on SceneClosedEvent", 66003, [](vtkXDOCScene* s, vtkXDOCNode*) { s->Clear(); } },
    { "Clear, on ModifiedEvent", vtkCommand::ModifiedEvent,
      [](vtkXDOCScene* s, vtkXDOCNode*) { s->Clear(); } },
    { "AddNode, on NodeAddedEvent", 66000,
      [](vtkXDOCScene* s, vtkXDOCNode* n) { s->AddNode(n); } },
    { "RemoveNode, on NodeRemovedEvent", 66001,
      [](vtkXDOCScene* s, vtkXDOCNode* n) {
        // Added without notification, so that the removal is the first event the scene fires in
        // this case.
        s->AddNodeNoNotify(n);
        s->RemoveNode(n);
      } },
    { "Undo, on NodeRemovedEvent", 66001,
      [](vtkXDOCScene* s, vtkXDOCNode* n) {
        // Saves the empty scene first. Undo then has to take the node out, which fires the
        // NodeRemovedEvent the deleter waits for.
        s->SaveStateForUndo();
        s->AddNodeNoNotify(n);
        s->Undo();
      } },
  };
  for (const Case& tc : cases)
  {
    SCOPED_TRACE(tc.Name);
    vtkNew<vtkXDOCModelNode> node;
    // Held by a raw pointer because the callback's Delete gives up the only reference. With vtkNew
    // the reference would be released a second time at the end of the loop body.
    vtkXDOCScene* scene = vtkXDOCScene::New();
    vtkWeakPointer<vtkXDOCScene> alive = scene;
    vtkNew<vtkCallbackCommand> deleter;
    deleter->SetCallback([](vtkObject* caller, unsigned long, void*, void*) { caller->Delete(); });
    scene->AddObserver(tc.Event, deleter);
    tc.Action(scene, node);
    // Null means that the scene was really destroyed, so a reference the method took to stay alive
    // while firing was given back too.
    EXPECT_EQ(alive, nullptr);
    EXPECT_EQ(node->GetScene(), nullptr);
  }
}

// The lookup maps must follow every change of a node's ID or name, pick the
// first node in order of addition when several share a key, and forget a node
// that left the scene.
TEST(XDOCScene, LookupFollowsRenamesIDChangesAndRemoval)
{
  vtkNew<vtkXDOCScene> scene;
  vtkNew<vtkXDOCModelNode> a, b, c;
  a->SetName("Head");
  b->SetName("Head");
  c->SetName("Tool");
  scene->AddNode(a);
  scene->AddNode(b);
  scene->AddNode(c);
  EXPECT_EQ(scene->GetFirstNodeByName("Head"), a.GetPointer());

  a->SetName("Skull");
  EXPECT_EQ(scene->GetFirstNodeByName("Head"), b.GetPointer());
  EXPECT_EQ(scene->GetFirstNodeByName("Skull"), a.GetPointer());
  c->SetName("Head");
  EXPECT_EQ(scene->GetFirstNodeByName("Head"), b.GetPointer()) << "b was added before c";
  // a is the last to be renamed but the first that was added, so an index that simply appended on
  // each rename would wrongly return b here.
  a->SetName("Head");
  EXPECT_EQ(scene->GetFirstNodeByName("Head"), a.GetPointer()) << "order of addition, not of renaming";
  EXPECT_EQ(scene->GetFirstNodeByName("Tool"), nullptr);
  a->SetName(nullptr);
  EXPECT_EQ(scene->GetFirstNodeByName("Head"), b.GetPointer());

  // Observers of the node's ModifiedEvent already find it under the new ID.
  const std::string oldID = b->GetID();
  vtkXDOCNode* foundDuringEvent = nullptr;
  vtkNew<vtkCallbackCommand> probe;
  probe->SetClientData(&foundDuringEvent);
  // The callback runs inside SetID, so the lookup only succeeds if the scene updates its map
  // before the node's ModifiedEvent reaches this observer.
  probe->SetCallback([](vtkObject* caller, unsigned long, void* cd, void*) {
    auto* node = static_cast<vtkXDOCNode*>(caller);
    *static_cast<vtkXDOCNode**>(cd) = node->GetScene()->GetNodeByID("custom");
  });
  b->AddObserver(vtkCommand::ModifiedEvent, probe);
  b->SetID("custom");
  // Taken off before the ID changes below, which would run the probe again.
  b->RemoveObserver(probe);
  EXPECT_EQ(foundDuringEvent, b.GetPointer());
  EXPECT_EQ(scene->GetNodeByID("custom"), b.GetPointer());
  EXPECT_EQ(scene->GetNodeByID(oldID.c_str()), nullptr);

  // Two nodes given one ID by hand: the first added is found, the other
  // once the first gives the ID up.
  c->SetID("custom");
  EXPECT_EQ(scene->GetNodeByID("custom"), b.GetPointer());
  b->SetID("other");
  EXPECT_EQ(scene->GetNodeByID("custom"), c.GetPointer());

  scene->RemoveNode(c);
  EXPECT_EQ(scene->GetNodeByID("custom"), nullptr);
  EXPECT_EQ(scene->GetFirstNodeByName("Head"), b.GetPointer());
  c->SetName("Tool");
  // The removed c now claims the ID that b holds in the scene. If the scene still followed c, this
  // could disturb b's entry.
  c->SetID("other");
  EXPECT_EQ(scene->GetFirstNodeByName("Tool"), nullptr) << "a removed node is not indexed";
  EXPECT_EQ(scene->GetNodeByID("other"), b.GetPointer());
  EXPECT_EQ(scene->IsNodePresent(c), 0);

  // A node held by two scenes is renamed in both.
  vtkNew<vtkXDOCScene> second;
  second->AddNode(b);
  b->SetName("Shared");
  EXPECT_EQ(scene->GetFirstNodeByName("Shared"), b.GetPointer());
  EXPECT_EQ(second->GetFirstNodeByName("Shared"), b.GetPointer());
  // Clearing one scene must end its tracking of b without touching the other: the next rename
  // reaches only the scene that still holds the node.
  second->Clear();
  b->SetName("Again");
  EXPECT_EQ(second->GetFirstNodeByName("Again"), nullptr);
  EXPECT_EQ(scene->GetFirstNodeByName("Again"), b.GetPointer());
}

TEST(XDOCScene, LookupAfterUndo)
{
  vtkNew<vtkXDOCScene> scene;
  vtkNew<vtkXDOCModelNode> first, second, late;
  first->SetName("Probe");
  second->SetName("Probe");
  scene->AddNode(first);
  scene->AddNode(second);
  const std::string firstID = first->GetID();
  scene->SaveStateForUndo();

  // While first is out it gets another name, and second takes over its ID. The scene now holds {
  // second, late }, and the recorded state clashes with it: two nodes lay claim to firstID.
  scene->RemoveNode(first);
  first->SetName("Renamed while out");
  second->SetID(firstID.c_str());
  scene->AddNode(late);
  late->SetName("Probe");
  EXPECT_EQ(scene->GetNodeByID(firstID.c_str()), second.GetPointer());
  EXPECT_EQ(scene->GetFirstNodeByName("Probe"), second.GetPointer());

  scene->Undo();
  ASSERT_NE(first->GetID(), nullptr);
  // Undo restores which nodes are present and in what order, not their names or IDs. The node that
  // stayed keeps the disputed ID, and the one that returns gets a new one.
  EXPECT_NE(firstID, first->GetID()) << "second held the ID when first came back";
  EXPECT_EQ(scene->GetNodeByID(firstID.c_str()), second.GetPointer());
  EXPECT_EQ(scene->GetNodeByID(first->GetID()), first.GetPointer());
  EXPECT_EQ(scene->GetNodeByID(late->GetID()), nullptr);
  EXPECT_EQ(scene->GetFirstNodeByName("Renamed while out"), first.GetPointer());
  EXPECT_EQ(scene->GetFirstNodeByName("Probe"), second.GetPointer());
  EXPECT_EQ(scene->IsNodePresent(late), 0);

  // The restored order is the recorded one: first is found before second again.
  second->SetName("Same");
  first->SetName("Same");
  EXPECT_EQ(scene->GetFirstNodeByName("Same"), first.GetPointer());
  late->SetName("Same");
  EXPECT_EQ(scene->GetFirstNodeByName("Same"), first.GetPointer());

  // Removing after undo still finds the node by position.
  scene->RemoveNode(first);
  EXPECT_EQ(scene->GetFirstNodeByName("Same"), second.GetPointer());
  ASSERT_EQ(scene->GetNumberOfNodes(), 1);
  EXPECT_EQ(scene->GetNthNode(0), second.GetPointer());
}
