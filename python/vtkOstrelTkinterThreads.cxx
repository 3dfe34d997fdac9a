// The `_tkinter` module and Python's other threads: the interpreter's thread
// lets them run while it waits for events, and a call made on another
// thread runs on the interpreter's thread while that one services events.
//
// Tcl only ever runs on the interpreter's thread, with the Python lock held;
// the lock is given up only in IdleWait, when no Tcl code runs. So Tcl's
// callbacks into Python never need to take the lock themselves.
#include "vtkOstrelTkinterInternal.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <vector>

#include <time.h>

namespace vtkOstrelTkinter
{

namespace
{

const char NotInMainLoop[] = "main thread is not in main loop";
const char Ending[] = "the Tcl interpreter is ending: calls from other threads are refused";
// The longest an idle main loop sleeps before it looks at Tcl's events again.
const int IdleSliceMilliseconds = 2;
// How long a caller on another thread waits for the interpreter's thread to
// service events (to start, or to come back to it), as CPython waits for
// its main loop.
const double ServiceWaitSeconds = 1.0;

/** One call handed from another thread to the interpreter's thread. */
struct ForeignCall
{
  enum Stage
  {
    Queued,
    Running,
    Done,
    Abandoned
  };
  PyCFunction Method = nullptr;
  PyObject* Self = nullptr;
  PyObject* Args = nullptr;
  PyObject* Result = nullptr;
  PyObject* ErrorType = nullptr;
  PyObject* ErrorValue = nullptr;
  PyObject* ErrorTraceback = nullptr;
  Stage Progress = Queued;
  Tcl_Condition Finished = nullptr;
};

struct ForeignCallEvent
{
  Tcl_Event Header;
  ForeignCall* Call;
};

// Guards every ForeignCall's Progress, Outstanding, Closing and the wake-up.
Tcl_Mutex CallMutex;
Tcl_Condition WakeUp;
int WakeUpRequested = 0;
// Calls whose Tcl event may still be in the interpreter thread's queue; an
// event whose call is not here any more is stale and does nothing.
std::vector<ForeignCall*> Outstanding;
// Set once the interpreter's side ends: every call from another thread is
// refused from then on.
bool Closing = false;
// Threads inside RunOnInterpreterThread past its first check (CallMutex).
int Callers = 0;
Tcl_Condition CallerLeft;
// Turns of event servicing on the interpreter's thread; another thread
// that sees it move knows that its queued call will be reached.
std::atomic<unsigned long> ServiceTurns{ 0 };

double Now()
{
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void Discard(ForeignCall* call)
{
  if (call->Finished)
  {
    Tcl_ConditionFinalize(&call->Finished);
  }
  delete call;
}

// Removes @a call from Outstanding; false when it was not there. CallMutex held.
bool TakeOutstanding(ForeignCall* call)
{
  auto it = std::find(Outstanding.begin(), Outstanding.end(), call);
  if (it == Outstanding.end())
  {
    return false;
  }
  Outstanding.erase(it);
  return true;
}

// Runs on the interpreter's thread, inside Tcl_DoOneEvent, lock held.
int ForeignCallProc(Tcl_Event* event, int)
{
  ForeignCall* call = reinterpret_cast<ForeignCallEvent*>(event)->Call;
  Tcl_MutexLock(&CallMutex);
  if (!TakeOutstanding(call))
  {
    // Freed when the interpreter's side ended.
    Tcl_MutexUnlock(&CallMutex);
    return 1;
  }
  if (call->Progress == ForeignCall::Abandoned)
  {
    // The caller gave up waiting; nothing of it is left.
    Tcl_MutexUnlock(&CallMutex);
    Discard(call);
    return 1;
  }
  call->Progress = ForeignCall::Running;
  Tcl_MutexUnlock(&CallMutex);
  PyObject* result = State.PythonFinalized ? nullptr : call->Method(call->Self, call->Args);
  if (!result && PyErr_Occurred())
  {
    PyErr_Fetch(&call->ErrorType, &call->ErrorValue, &call->ErrorTraceback);
  }
  Tcl_MutexLock(&CallMutex);
  call->Result = result;
  call->Progress = ForeignCall::Done;
  Tcl_ConditionNotify(&call->Finished);
  Tcl_MutexUnlock(&CallMutex);
  return 1;
}

bool Servicing(TkappObject* self)
{
  return self->DispatchingFlag != 0;
}

// Waits, without the Python lock and with CallMutex held, until the
// interpreter's thread services events or ServiceWaitSeconds pass; true
// when it does.
bool WaitForService(TkappObject* self)
{
  unsigned long turns = ServiceTurns.load();
  double deadline = Now() + ServiceWaitSeconds;
  while (!Closing && !Servicing(self) && ServiceTurns.load() == turns)
  {
    if (Now() >= deadline)
    {
      return false;
    }
    Tcl_Time slice = { 0, 5000 };
    Tcl_ConditionWait(&WakeUp, &CallMutex, &slice);
  }
  return !Closing;
}

} // namespace

bool OnForeignThread(TkappObject* self)
{
  return self->TclThreaded && Tcl_GetCurrentThread() != self->TclThreadId;
}

void SetDispatching(TkappObject* self, int dispatching)
{
  Tcl_MutexLock(&CallMutex);
  self->DispatchingFlag = dispatching;
  Tcl_MutexUnlock(&CallMutex);
}

void NoteServiceTurn()
{
  ServiceTurns.fetch_add(1, std::memory_order_relaxed);
}

PyObject* RunOnInterpreterThread(TkappObject* self, PyCFunction method, PyObject* args)
{
  if (!self->TclThreaded)
  {
    // An unthreaded Tcl has no queue to hand the call over with.
    CheckThread(self);
    return nullptr;
  }
  ForeignCall* call = new (std::nothrow) ForeignCall();
  if (!call)
  {
    return PyErr_NoMemory();
  }
  // A caller counted here is one that the end of the interpreter's side
  // waits for; any later one is refused before it waits on anything. The
  // count changes under the calls' lock only: callers leave it without the
  // Python lock.
  Tcl_MutexLock(&CallMutex);
  bool closing = Closing;
  if (!closing)
  {
    ++Callers;
  }
  Tcl_MutexUnlock(&CallMutex);
  if (closing)
  {
    delete call;
    PyErr_SetString(PyExc_RuntimeError, Ending);
    return nullptr;
  }
  call->Method = method;
  call->Self = reinterpret_cast<PyObject*>(self);
  call->Args = args;
  Tcl_ThreadId target = self->TclThreadId;
  const char* refusal = nullptr;
  bool owned = true; // false once the queued event owns the call
  // self and args stay alive: this thread holds them for the whole wait.
  Py_BEGIN_ALLOW_THREADS
  Tcl_MutexLock(&CallMutex);
  if (!WaitForService(self))
  {
    refusal = Closing ? Ending : NotInMainLoop;
  }
  else
  {
    ForeignCallEvent* event =
      reinterpret_cast<ForeignCallEvent*>(ckalloc(sizeof(ForeignCallEvent)));
    event->Header.proc = ForeignCallProc;
    event->Header.nextPtr = nullptr;
    event->Call = call;
    Outstanding.push_back(call);
    owned = false;
    Tcl_ThreadQueueEvent(target, &event->Header, TCL_QUEUE_TAIL);
    Tcl_ThreadAlert(target);
    WakeUpRequested = 1;
    Tcl_ConditionNotify(&WakeUp);
    // The call is given up only when the interpreter's thread has not
    // serviced events for ServiceWaitSeconds while it waited in the queue,
    // or when the interpreter's side ends.
    unsigned long turns = ServiceTurns.load();
    double lastService = Now();
    while (call->Progress != ForeignCall::Done)
    {
      if (call->Progress == ForeignCall::Queued)
      {
        unsigned long seen = ServiceTurns.load();
        if (seen != turns || Servicing(self))
        {
          turns = seen;
          lastService = Now();
        }
        if (Closing || Now() - lastService >= ServiceWaitSeconds)
        {
          // The event frees the call whenever Tcl gets to it (or the end
          // of the interpreter's side does).
          call->Progress = ForeignCall::Abandoned;
          refusal = Closing ? Ending : NotInMainLoop;
          break;
        }
      }
      Tcl_Time slice = { 0, 20000 };
      Tcl_ConditionWait(&call->Finished, &CallMutex, &slice);
    }
  }
  --Callers;
  if (Closing)
  {
    Tcl_ConditionNotify(&CallerLeft);
  }
  Tcl_MutexUnlock(&CallMutex);
  Py_END_ALLOW_THREADS
  if (refusal)
  {
    if (owned)
    {
      Discard(call);
    }
    PyErr_SetString(PyExc_RuntimeError, refusal);
    return nullptr;
  }
  PyObject* result = call->Result;
  if (!result)
  {
    if (call->ErrorType)
    {
      PyErr_Restore(call->ErrorType, call->ErrorValue, call->ErrorTraceback);
    }
    else
    {
      PyErr_SetString(PyExc_RuntimeError, "the call on the interpreter's thread failed");
    }
  }
  Discard(call);
  return result;
}

void RefuseForeignCalls()
{
  // Runs on the interpreter's thread with the Python lock held, before
  // Python and Tcl are finalised: afterwards no other thread waits on, or
  // will ever touch, the calls' lock and conditions.
  Tcl_MutexLock(&CallMutex);
  Closing = true;
  WakeUpRequested = 1;
  Tcl_ConditionNotify(&WakeUp);
  for (ForeignCall* call : Outstanding)
  {
    Tcl_ConditionNotify(&call->Finished);
  }
  while (Callers > 0)
  {
    Tcl_Time slice = { 0, 10000 };
    Tcl_ConditionWait(&CallerLeft, &CallMutex, &slice);
    // A caller may sit in its wait for the service to start.
    Tcl_ConditionNotify(&WakeUp);
    for (ForeignCall* call : Outstanding)
    {
      Tcl_ConditionNotify(&call->Finished);
    }
  }
  // Every call left in the queue was given up by its caller.
  for (ForeignCall* call : Outstanding)
  {
    Discard(call);
  }
  Outstanding.clear();
  Tcl_MutexUnlock(&CallMutex);
}

void IdleWait(int milliseconds)
{
  // The wait cannot see when the next Tcl timer is due, and the host's own
  // timers (tracker ticks, redraws) must keep their pace while a Python
  // program sits in its main loop: the slice stays short. Calls from other
  // threads end it at once anyway.
  milliseconds = std::min(milliseconds, IdleSliceMilliseconds);
  NoteServiceTurn();
  Py_BEGIN_ALLOW_THREADS
  Tcl_MutexLock(&CallMutex);
  if (!WakeUpRequested && milliseconds > 0)
  {
    Tcl_Time interval = { milliseconds / 1000, (milliseconds % 1000) * 1000 };
    Tcl_ConditionWait(&WakeUp, &CallMutex, &interval);
  }
  WakeUpRequested = 0;
  Tcl_MutexUnlock(&CallMutex);
  Py_END_ALLOW_THREADS
  NoteServiceTurn();
}

int WaitForOneEvent(int flags)
{
  NoteServiceTurn();
  if (flags & TCL_DONT_WAIT)
  {
    return Tcl_DoOneEvent(flags);
  }
  for (;;)
  {
    int handled = Tcl_DoOneEvent(flags | TCL_DONT_WAIT);
    if (handled != 0 || State.PendingError)
    {
      return handled;
    }
    IdleWait(State.BusyWaitInterval);
    if (PyErr_CheckSignals() != 0)
    {
      return -1;
    }
  }
}

} // namespace vtkOstrelTkinter
