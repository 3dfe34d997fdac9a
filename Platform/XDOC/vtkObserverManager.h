/**
 * @class vtkObserverManager
 * @brief Holds objects in an owner's members and routes their events to the owner.
 *
 * The owner (a module GUI, a logic) keeps pointer members such as
 * `vtkXDOCScene* XDOCScene` or `vtkXDOCModelNode* ObservedModel` and assigns
 * them only through the manager:
 *
 * @code
 * // once, in the owner's constructor:
 * this->XDOCObserverManager = vtkObserverManager::New();
 * this->XDOCObserverManager->AssignOwner(this);
 * this->XDOCObserverManager->GetCallbackCommand()->SetClientData(this);
 * this->XDOCObserverManager->GetCallbackCommand()->SetCallback(&Owner::XDOCCallback);
 * // then, wherever the member changes:
 * if (this->XDOCObserverManager->SetAndObserveObject(&this->ObservedModel, model))
 *   this->Modified();
 * // and in the destructor, before deleting the manager:
 * this->XDOCObserverManager->SetAndObserveObject(&this->ObservedModel, nullptr);
 * @endcode
 *
 * The member-setting operations take the member's address (any `T**` with T
 * derived from vtkObject, vtkObject** included) and the new object (may be
 * null). When the object differs from the member's value they: remove the
 * manager's observation of the old object, release the reference the member
 * held, store the new object in the member, take a reference to it and (for
 * the observing forms) observe it. They return 1 when the member changed,
 * else 0. With the object the member already holds, the observing forms
 * still (re)establish the observation: SetAndObserveObjectEvents replaces the
 * observed events by the new list, SetAndObserveObject starts observing
 * ModifiedEvent if the object was only held; SetObject changes nothing.
 *
 * Events of observed objects reach the callback command (GetCallbackCommand;
 * the owner sets its callback function and client data, or installs a
 * command of its own with SetCallbackCommand) as Execute(caller, event, call
 * data). Re-entrance guard: while the callback runs for an event of object
 * X, further events of X (fired from inside that callback) are dropped, so a
 * callback that modifies the object it observes cannot recurse without
 * bound. Events of other objects still come through.
 *
 * The manager's destructor removes every observation it made but does not
 * release the members' references: the owner clears its members (as above)
 * before deleting the manager.
 */
#ifndef vtkObserverManager_h
#define vtkObserverManager_h

#include <vtkCommand.h>
#include <vtkObject.h>

#include <map>
#include <set>
#include <vector>

class vtkCallbackCommand;
class vtkIntArray;

/** Keeps T non-deduced in the member templates, so null and subclasses convert. */
template <class T>
struct vtkObserverManagerIdentity
{
  using type = T;
};

class vtkObserverManager : public vtkObject
{
public:
  static vtkObserverManager* New();
  vtkTypeMacro(vtkObserverManager, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /** The object whose members are managed (informational; not referenced). */
  void AssignOwner(void* owner) { this->Owner = owner; }
  void* GetOwner() { return this->Owner; }

  /**
   * The command that receives the observed events. The manager creates one;
   * the owner sets its callback and client data.
   */
  vtkCallbackCommand* GetCallbackCommand() { return this->CallbackCommand; }
  /**
   * Replaces the receiving command (referenced; null: events are dropped).
   * Existing observations then report to the new command.
   */
  void SetCallbackCommand(vtkCallbackCommand* command);

  /** Sets the member without observing the object (held only). */
  template <class T>
  int SetObject(T** member, typename vtkObserverManagerIdentity<T>::type* object)
  {
    return this->SetMember(member, object, nullptr, false);
  }
  /** Sets the member and observes the object's ModifiedEvent. */
  template <class T>
  int SetAndObserveObject(T** member, typename vtkObserverManagerIdentity<T>::type* object)
  {
    return this->SetMember(member, object, nullptr, true);
  }
  /**
   * Sets the member and observes the events listed in @a events (null or
   * empty: ModifiedEvent only).
   */
  template <class T>
  int SetAndObserveObjectEvents(
    T** member, typename vtkObserverManagerIdentity<T>::type* object, vtkIntArray* events)
  {
    return this->SetMember(member, object, events, true);
  }

  /**
   * Removes every observation the manager holds on @a object (through any
   * member). The members keep their values and references. Null: nothing.
   */
  void RemoveObjectEvents(vtkObject* object);

  /** 1 when the manager observes at least one event of @a object, else 0. */
  int IsObserved(vtkObject* object);
  /** The number of events of @a object the manager observes. */
  int GetNumberOfObservedEvents(vtkObject* object);

protected:
  vtkObserverManager();
  ~vtkObserverManager() override;

  template <class T>
  int SetMember(T** member, T* object, vtkIntArray* events, bool observe)
  {
    if (!member)
    {
      vtkErrorMacro("SetMember: null member address");
      return 0;
    }
    vtkObject* oldObject = *member;
    vtkObject* newObject = object;
    if (!this->BeginSet(member, oldObject, newObject, events, observe))
    {
      return 0;
    }
    *member = object;
    this->EndSet(member, oldObject);
    return 1;
  }

  /**
   * Shared steps of the member setters (keyed by the member's address).
   * BeginSet returns 0 when the member keeps its value (after refreshing the
   * observed events if asked); otherwise it drops the old observation, takes
   * a reference to and observes the new object. EndSet releases the old
   * object after the member has been written.
   */
  int BeginSet(void* key, vtkObject* oldObject, vtkObject* newObject, vtkIntArray* events, bool observe);
  void EndSet(void* key, vtkObject* oldObject);

  struct Observation
  {
    vtkObject* Object;
    std::vector<unsigned long> Tags;
  };
  void Observe(void* key, vtkObject* object, vtkIntArray* events);
  void StopObserving(void* key);

  static void RelayCallback(vtkObject* caller, unsigned long eid, void* clientData, void* callData);

  void* Owner = nullptr;
  vtkCallbackCommand* CallbackCommand = nullptr;
  vtkCallbackCommand* RelayCommand = nullptr;
  std::map<void*, Observation> Observations;
  std::set<vtkObject*> Running; ///< objects whose event is being delivered

private:
  vtkObserverManager(const vtkObserverManager&) = delete;
  void operator=(const vtkObserverManager&) = delete;
};

/**
 * Set-and-observe inside a member function of a vtkObject subclass that owns
 * @a manager; fires ModifiedEvent on `this` when the member changed.
 */
#define vtkSetAndObserveXDOCNodeMacro(manager, member, value)                                      \
  {                                                                                                \
    if ((manager)->SetAndObserveObject(&(member), (value)))                                        \
    {                                                                                              \
      this->Modified();                                                                            \
    }                                                                                              \
  }
/** The same with an event list. */
#define vtkSetAndObserveXDOCNodeEventsMacro(manager, member, value, events)                        \
  {                                                                                                \
    if ((manager)->SetAndObserveObjectEvents(&(member), (value), (events)))                        \
    {                                                                                              \
      this->Modified();                                                                            \
    }                                                                                              \
  }

#endif
