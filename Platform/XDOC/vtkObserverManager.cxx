/*
 * Keeps one record per member address, with the object observed there and the observer tags VTK
 * returned. To set a member, BeginSet changes the record and references the new object, the
 * header's template writes the member, and EndSet releases the old object. Events reach the
 * internal relay command, which forwards them to the current CallbackCommand unless Running holds
 * their caller. Records store plain pointers, so an observed object must live until its record is
 * removed; the member's reference sees to that.
 */
#include "vtkObserverManager.h"

#include <vtkCallbackCommand.h>
#include <vtkIntArray.h>
#include <vtkObjectFactory.h>

vtkObjectFactoryNewMacro(vtkObserverManager);

vtkObserverManager::vtkObserverManager()
{
  this->CallbackCommand = vtkCallbackCommand::New();
  this->RelayCommand = vtkCallbackCommand::New();
  this->RelayCommand->SetClientData(this);
  this->RelayCommand->SetCallback(&vtkObserverManager::RelayCallback);
}

vtkObserverManager::~vtkObserverManager()
{
  // Observers go before the relay command is deleted, since objects that outlive the manager would
  // otherwise call it with a dangling client pointer. StopObserving erases the record, so begin()
  // moves on.
  while (!this->Observations.empty())
  {
    this->StopObserving(this->Observations.begin()->first);
  }
  this->RelayCommand->Delete();
  if (this->CallbackCommand)
  {
    this->CallbackCommand->Delete();
  }
}

void vtkObserverManager::SetCallbackCommand(vtkCallbackCommand* command)
{
  if (command == this->CallbackCommand)
  {
    return;
  }
  // Observations go through the relay command, which reads CallbackCommand
  // at each event, so they report to the new command with nothing to redo.
  vtkCallbackCommand* old = this->CallbackCommand;
  if (command)
  {
    command->Register(this);
  }
  this->CallbackCommand = command;
  if (old)
  {
    old->UnRegister(this);
  }
  this->Modified();
}

void vtkObserverManager::RelayCallback(
  vtkObject* caller, unsigned long eid, void* clientData, void* callData)
{
  vtkObserverManager* self = static_cast<vtkObserverManager*>(clientData);
  if (!self->CallbackCommand || self->Running.count(caller))
  {
    // No receiver, or an event fired from inside the callback for the same
    // object: delivering it would re-enter that callback without bound.
    return;
  }
  // The callback may drop the last references to the manager or the caller.
  vtkSmartPointer<vtkObserverManager> keepSelf = self;
  vtkSmartPointer<vtkCallbackCommand> command = self->CallbackCommand;
  // The iterator stays valid while nested events of other objects add and remove entries, and
  // erasing by it needs no access to the caller.
  auto running = self->Running.insert(caller).first;
  command->Execute(caller, eid, callData);
  self->Running.erase(running);
}

void vtkObserverManager::Observe(void* key, vtkObject* object, vtkIntArray* events)
{
  // Clearing the tags does not remove observers, so StopObserving must have run for this key
  // first.
  Observation& observation = this->Observations[key];
  observation.Object = object;
  observation.Tags.clear();
  vtkIdType n = events ? events->GetNumberOfTuples() * events->GetNumberOfComponents() : 0;
  if (n == 0)
  {
    observation.Tags.push_back(object->AddObserver(vtkCommand::ModifiedEvent, this->RelayCommand));
    return;
  }
  for (vtkIdType i = 0; i < n; ++i)
  {
    unsigned long event = static_cast<unsigned long>(events->GetValue(i));
    // An event listed twice gets two observers and is delivered twice.
    observation.Tags.push_back(object->AddObserver(event, this->RelayCommand));
  }
}

void vtkObserverManager::StopObserving(void* key)
{
  auto it = this->Observations.find(key);
  if (it == this->Observations.end())
  {
    return;
  }
  for (unsigned long tag : it->second.Tags)
  {
    // Removal by tag leaves observations of the same object through other members in place.
    it->second.Object->RemoveObserver(tag);
  }
  this->Observations.erase(it);
}

int vtkObserverManager::BeginSet(
  void* key, vtkObject* oldObject, vtkObject* newObject, vtkIntArray* events, bool observe)
{
  if (oldObject == newObject)
  {
    // Without a list, an existing record stays as it is, including events chosen by an earlier
    // list.
    if (newObject && observe && (events || !this->Observations.count(key)))
    {
      this->StopObserving(key);
      this->Observe(key, newObject, events);
    }
    return 0;
  }
  this->StopObserving(key);
  if (newObject)
  {
    newObject->Register(this);
    if (observe)
    {
      this->Observe(key, newObject, events);
    }
  }
  return 1;
}

void vtkObserverManager::EndSet(void*, vtkObject* oldObject)
{
  if (oldObject)
  {
    // This may destroy the object, so it waits until the member no longer points to it.
    oldObject->UnRegister(this);
  }
}

void vtkObserverManager::RemoveObjectEvents(vtkObject* object)
{
  if (!object)
  {
    return;
  }
  for (auto it = this->Observations.begin(); it != this->Observations.end();)
  {
    // StopObserving erases the current entry, so the next one is fetched first.
    auto next = std::next(it);
    if (it->second.Object == object)
    {
      this->StopObserving(it->first);
    }
    it = next;
  }
}

int vtkObserverManager::IsObserved(vtkObject* object)
{
  return this->GetNumberOfObservedEvents(object) > 0 ? 1 : 0;
}

// Sums over members: an object held with three events in one and one in another counts 4.
int vtkObserverManager::GetNumberOfObservedEvents(vtkObject* object)
{
  int count = 0;
  for (const auto& o : this->Observations)
  {
    if (object && o.second.Object == object)
    {
      count += static_cast<int>(o.second.Tags.size());
    }
  }
  return count;
}

void vtkObserverManager::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Owner: " << this->Owner << "\n";
  os << indent << "CallbackCommand: " << static_cast<void*>(this->CallbackCommand) << "\n";
  os << indent << "ObservedMembers: " << this->Observations.size() << "\n";
}
