// The observer manager: member assignment and references, event routing to
// the owner's command, the change report and the re-entrance guard.
#include "vtkXDOCTestUtilities.h"

#include "vtkObserverManager.h"
#include "vtkXDOCModelNode.h"
#include "vtkXDOCScene.h"

#include <vtkIntArray.h>

#include <gtest/gtest.h>

namespace
{
/** A small owner, as a module GUI would be: members held through the manager. */
struct Owner
{
  Owner()
  {
    this->Manager->AssignOwner(this);
    // The client data is how the static Callback finds its way back to this Owner.
    this->Manager->GetCallbackCommand()->SetClientData(this);
    this->Manager->GetCallbackCommand()->SetCallback(&Owner::Callback);
  }
  ~Owner()
  {
    // The manager leaves the references in the members, so they are released here. The body runs
    // before Manager is destroyed, so the calls are still valid.
    this->Manager->SetAndObserveObject(&this->Model, nullptr);
    this->Manager->SetAndObserveObject(&this->Scene, nullptr);
    this->Manager->SetObject(&this->Any, nullptr);
  }
  static void Callback(vtkObject* caller, unsigned long id, void* clientData, void* callData)
  {
    Owner* self = static_cast<Owner*>(clientData);
    // Recorded before the reaction runs, so nested deliveries appear after the one that caused
    // them, and a reaction can use the number of calls as its stop.
    self->Calls.push_back({ caller, id, callData });
    if (self->Reaction)
    {
      self->Reaction(self, caller);
    }
  }

  vtkNew<vtkObserverManager> Manager;
  vtkXDOCModelNode* Model = nullptr;
  vtkXDOCScene* Scene = nullptr;
  vtkObject* Any = nullptr;
  std::vector<EventRecorder::Event> Calls;
  // A plain function pointer: a reaction can be a lambda without captures and gets all its state
  // through the Owner argument.
  void (*Reaction)(Owner*, vtkObject*) = nullptr;
};
}

TEST(ObserverManager, SetsTheMemberHoldsAReferenceAndReportsChange)
{
  // Declared before the nodes, so destroyed after them: a node still held by a member lives on
  // that reference until ~Owner releases it.
  Owner owner;
  vtkNew<vtkXDOCModelNode> first, second;
  EXPECT_EQ(owner.Manager->GetOwner(), &owner);

  EXPECT_EQ(owner.Manager->SetAndObserveObject(&owner.Model, first), 1);
  EXPECT_EQ(owner.Model, first.GetPointer());
  // One reference belongs to the vtkNew, the other to the member.
  EXPECT_EQ(first->GetReferenceCount(), 2);
  EXPECT_EQ(owner.Manager->SetAndObserveObject(&owner.Model, first), 0) << "same object: no change";
  EXPECT_EQ(first->GetReferenceCount(), 2);

  EXPECT_EQ(owner.Manager->SetAndObserveObject(&owner.Model, second), 1);
  EXPECT_EQ(first->GetReferenceCount(), 1) << "the old object is released";
  EXPECT_FALSE(owner.Manager->IsObserved(first));
  EXPECT_TRUE(owner.Manager->IsObserved(second));

  EXPECT_EQ(owner.Manager->SetAndObserveObject(&owner.Model, nullptr), 1);
  EXPECT_EQ(owner.Model, nullptr);
  EXPECT_EQ(second->GetReferenceCount(), 1);
  // Null over null counts as no change, just like the same object twice.
  EXPECT_EQ(owner.Manager->SetAndObserveObject(&owner.Model, nullptr), 0);

  // A plain vtkObject** member works the same way.
  EXPECT_EQ(owner.Manager->SetObject(&owner.Any, first), 1);
  EXPECT_EQ(owner.Any, static_cast<vtkObject*>(first.GetPointer()));
  EXPECT_FALSE(owner.Manager->IsObserved(first)) << "SetObject holds without observing";
}

TEST(ObserverManager, RoutesTheObservedEventsToTheOwnerOnly)
{
  Owner owner;
  vtkNew<vtkXDOCModelNode> first, second;
  // No event list is given, so ModifiedEvent alone is observed.
  owner.Manager->SetAndObserveObject(&owner.Model, first);
  first->Modified();
  ASSERT_EQ(owner.Calls.size(), 1u);
  EXPECT_EQ(owner.Calls[0].Caller, first.GetPointer());
  EXPECT_EQ(owner.Calls[0].Id, static_cast<unsigned long>(vtkCommand::ModifiedEvent));

  owner.Manager->SetAndObserveObject(&owner.Model, second);
  owner.Calls.clear();
  first->Modified();
  EXPECT_TRUE(owner.Calls.empty()) << "the old object's observation is dropped";
  // Neither node may deliver this: the first is no longer observed, the second only for another
  // event.
  first->InvokeEvent(vtkCommand::StartEvent);
  second->InvokeEvent(vtkCommand::StartEvent);
  EXPECT_TRUE(owner.Calls.empty()) << "only ModifiedEvent without an event list";
  second->Modified();
  EXPECT_EQ(owner.Calls.size(), 1u);
}

TEST(ObserverManager, EventListsChooseTheEventsAndCanBeReplaced)
{
  Owner owner;
  vtkNew<vtkXDOCScene> scene;
  vtkNew<vtkIntArray> sceneEvents;
  sceneEvents->InsertNextValue(vtkXDOCScene::NodeAddedEvent);
  sceneEvents->InsertNextValue(vtkXDOCScene::NodeRemovedEvent);
  sceneEvents->InsertNextValue(vtkXDOCScene::SceneClosedEvent);
  EXPECT_EQ(owner.Manager->SetAndObserveObjectEvents(&owner.Scene, scene, sceneEvents), 1);
  EXPECT_EQ(owner.Manager->GetNumberOfObservedEvents(scene), 3);

  vtkNew<vtkXDOCModelNode> node;
  scene->AddNode(node);
  scene->RemoveNode(node);
  scene->Clear();
  ASSERT_EQ(owner.Calls.size(), 3u);
  // The ids are compared with plain numbers, so renumbering the scene's event constants fails
  // here. The order follows the calls above: added 66000, removed 66001, closed 66003.
  EXPECT_EQ(owner.Calls[0].Id, 66000u);
  EXPECT_EQ(owner.Calls[0].CallData, static_cast<void*>(node.GetPointer()));
  EXPECT_EQ(owner.Calls[1].Id, 66001u);
  EXPECT_EQ(owner.Calls[2].Id, 66003u);

  vtkNew<vtkIntArray> onlyClosed;
  onlyClosed->InsertNextValue(vtkXDOCScene::SceneClosedEvent);
  // The return value speaks of the member only, so 0 does not mean that the call did nothing.
  EXPECT_EQ(owner.Manager->SetAndObserveObjectEvents(&owner.Scene, scene, onlyClosed), 0)
    << "same scene: no change reported";
  EXPECT_EQ(owner.Manager->GetNumberOfObservedEvents(scene), 1) << "but the events are replaced";
  EXPECT_EQ(scene->GetReferenceCount(), 2) << "and no second reference is taken";
  owner.Calls.clear();
  // Adding the node would have been reported under the first list; now only the Clear() counts,
  // which makes one call.
  scene->AddNode(node);
  scene->Clear();
  ASSERT_EQ(owner.Calls.size(), 1u);
  EXPECT_EQ(owner.Calls[0].Id, 66003u);
}

TEST(ObserverManager, RemoveObjectEventsStopsEventsButKeepsTheMember)
{
  Owner owner;
  vtkNew<vtkXDOCModelNode> node;
  owner.Manager->SetAndObserveObject(&owner.Model, node);
  owner.Manager->RemoveObjectEvents(node);
  // A null object must be accepted without effect.
  owner.Manager->RemoveObjectEvents(nullptr);
  node->Modified();
  EXPECT_TRUE(owner.Calls.empty());
  EXPECT_EQ(owner.Model, node.GetPointer());
  EXPECT_EQ(node->GetReferenceCount(), 2);
  // The member already holds the node, hence 0, yet the call has to restore the observation
  // removed above.
  EXPECT_EQ(owner.Manager->SetAndObserveObject(&owner.Model, node), 0);
  node->Modified();
  EXPECT_EQ(owner.Calls.size(), 1u) << "observing again the object already held";
}

TEST(ObserverManager, CallbackThatModifiesItsObjectDoesNotRecurse)
{
  Owner owner;
  vtkNew<vtkXDOCModelNode> node;
  owner.Manager->SetAndObserveObject(&owner.Model, node);
  owner.Reaction = [](Owner* self, vtkObject*) {
    // The limit ends the recursion if the guard fails, so the test reports a wrong count instead
    // of exhausting the stack.
    if (self->Calls.size() < 1000)
    {
      self->Model->Modified();
    }
  };
  node->Modified();
  // The outer Modified() makes one call. The Modified() inside the reaction comes while the node
  // is still being delivered and is dropped.
  EXPECT_EQ(owner.Calls.size(), 1u);
  node->Modified();
  EXPECT_EQ(owner.Calls.size(), 2u) << "the guard is released after each delivery";
}

TEST(ObserverManager, EventsOfAnotherObjectStillArriveFromInsideACallback)
{
  Owner owner;
  vtkNew<vtkXDOCModelNode> input;
  vtkNew<vtkXDOCScene> scene;
  owner.Manager->SetAndObserveObject(&owner.Model, input);
  owner.Manager->SetAndObserveObject(&owner.Scene, scene);
  // A change of the scene touches the model, whose change touches the scene:
  // each object is delivered once per outside change.
  owner.Reaction = [](Owner* self, vtkObject* caller) {
    // Stops an endless exchange between the two objects should the guard fail.
    if (self->Calls.size() > 100)
    {
      return;
    }
    if (caller == self->Scene)
    {
      self->Model->Modified();
    }
    else
    {
      self->Scene->Modified();
    }
  };
  scene->Modified();
  // Trace: the scene's change is call 1, its reaction modifies the model, which is call 2, and
  // that reaction modifies the scene again. The scene's delivery is still running, so no third
  // call follows. A single guard shared by all objects would give 1.
  ASSERT_EQ(owner.Calls.size(), 2u);
  EXPECT_EQ(owner.Calls[0].Caller, scene.GetPointer());
  EXPECT_EQ(owner.Calls[1].Caller, input.GetPointer());
}

TEST(ObserverManager, OwnerMayInstallItsOwnCommand)
{
  Owner owner;
  vtkNew<vtkXDOCModelNode> node;
  owner.Manager->SetAndObserveObject(&owner.Model, node);
  EventRecorder other;
  // The node is not observed again: an observation already made must go to the new command.
  owner.Manager->SetCallbackCommand(other.Command);
  node->Modified();
  EXPECT_TRUE(owner.Calls.empty());
  EXPECT_EQ(other.Count(vtkCommand::ModifiedEvent), 1);
  owner.Manager->SetCallbackCommand(nullptr);
  node->Modified();
  EXPECT_EQ(other.Count(vtkCommand::ModifiedEvent), 1) << "no command: events are dropped";
}

TEST(ObserverManager, DestructorRemovesItsObservers)
{
  vtkNew<vtkXDOCModelNode> node;
  vtkXDOCModelNode* member = nullptr;
  {
    vtkNew<vtkObserverManager> manager;
    // This manager has no owner and no callback set; observing works without them.
    manager->SetAndObserveObject(&member, node);
    EXPECT_TRUE(node->HasObserver(vtkCommand::ModifiedEvent));
    // The member is emptied and set again, so the destructor meets an observation made after an
    // earlier one was given up.
    manager->SetObject(&member, nullptr);
    manager->SetAndObserveObject(&member, node);
  }
  EXPECT_FALSE(node->HasObserver(vtkCommand::ModifiedEvent));
  EXPECT_EQ(member, node.GetPointer()) << "the member keeps its reference for its owner to release";
  // No manager is left to release the member's reference, so it is dropped by hand and the count
  // goes from 2 to 1.
  member->UnRegister(nullptr);
  EXPECT_EQ(node->GetReferenceCount(), 1);
}

TEST(ObserverManager, NullMemberAddressIsReported)
{
  vtkNew<vtkObserverManager> manager;
  ErrorCatcher errors(manager);
  vtkNew<vtkXDOCModelNode> node;
  // The cast gives the null address its pointer type. The call must report one error, return 0 and
  // take no reference to the node.
  EXPECT_EQ(manager->SetAndObserveObject(static_cast<vtkXDOCModelNode**>(nullptr), node), 0);
  EXPECT_EQ(errors.Count, 1);
  EXPECT_EQ(node->GetReferenceCount(), 1);
}
