// Small helpers shared by the XDOC tests: event recorders.
#ifndef vtkXDOCTestUtilities_h
#define vtkXDOCTestUtilities_h

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkNew.h>
#include <vtkObject.h>
#include <vtkWeakPointer.h>

#include <string>
#include <vector>

/** Records every event of the objects it is attached to. */
class EventRecorder
{
public:
  struct Event
  {
    vtkObject* Caller;
    unsigned long Id;
    void* CallData;
  };

  EventRecorder()
  {
    this->Command->SetClientData(this);
    this->Command->SetCallback([](vtkObject* caller, unsigned long id, void* cd, void* callData) {
      if (id != vtkCommand::DeleteEvent)
      {
        static_cast<EventRecorder*>(cd)->Events.push_back({ caller, id, callData });
      }
    });
  }

  // Objects may outlive the recorder: it stops observing them when it goes.
  ~EventRecorder()
  {
    for (auto& o : this->Observed)
    {
      if (o)
      {
        o->RemoveObserver(this->Command);
      }
    }
  }

  /** Records @a event (default: every event but DeleteEvent) of @a o. */
  void Observe(vtkObject* o, unsigned long event = vtkCommand::AnyEvent)
  {
    o->AddObserver(event, this->Command);
    this->Observed.emplace_back(o);
  }

  int Count(unsigned long id) const
  {
    int n = 0;
    for (const Event& e : this->Events)
    {
      n += e.Id == id ? 1 : 0;
    }
    return n;
  }
  std::vector<unsigned long> Ids() const
  {
    std::vector<unsigned long> ids;
    for (const Event& e : this->Events)
    {
      ids.push_back(e.Id);
    }
    return ids;
  }

  std::vector<Event> Events;
  vtkNew<vtkCallbackCommand> Command;
  std::vector<vtkWeakPointer<vtkObject>> Observed;
};

/** Counts the error reports of one object (so nothing reaches the output window). */
class ErrorCatcher
{
public:
  explicit ErrorCatcher(vtkObject* o)
  {
    this->Command->SetClientData(this);
    this->Command->SetCallback([](vtkObject*, unsigned long, void* cd, void* callData) {
      auto* self = static_cast<ErrorCatcher*>(cd);
      ++self->Count;
      self->Last = callData ? static_cast<const char*>(callData) : "";
    });
    o->AddObserver(vtkCommand::ErrorEvent, this->Command);
    this->Observed = o;
  }
  ~ErrorCatcher()
  {
    if (this->Observed)
    {
      this->Observed->RemoveObserver(this->Command);
    }
  }
  int Count = 0;
  std::string Last;
  vtkNew<vtkCallbackCommand> Command;
  vtkWeakPointer<vtkObject> Observed;
};

#endif
