// The `_tkinter` module and Python's other threads: the interpreter's thread
// lets them run while it waits for events, and a call made on another
// thread runs on the interpreter's thread while that one is in mainloop.
//
// Tcl only ever runs on the interpreter's thread, with the Python lock held;
// the lock is given up only in IdleWait, when no Tcl code runs. So Tcl's
// callbacks into Python never need to take the lock themselves.
#include "vtkOstrelTkinterInternal.h"

#include <algorithm>
#include <new>

namespace vtkOstrelTkinter
{

namespace
{

const char NotInMainLoop[] = "main thread is not in main loop";
// The longest an idle main loop sleeps before it looks at Tcl's events again.
const int IdleSliceMilliseconds = 2;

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

// Guards every ForeignCall's Progress, the dispatching flags and the wake-up.
Tcl_Mutex CallMutex;
Tcl_Condition WakeUp;
int WakeUpRequested = 0;

void Discard(ForeignCall* call)
{
  Tcl_ConditionFinalize(&call->Finished);
  delete call;
}

// Runs on the interpreter's thread, inside Tcl_DoOneEvent, lock held.
int ForeignCallProc(Tcl_Event* event, int)
{
  ForeignCall* call = reinterpret_cast<ForeignCallEvent*>(event)->Call;
  Tcl_MutexLock(&CallMutex);
  if (call->Progress == ForeignCall::Abandoned)
  {
    // The caller gave up when the main loop ended; nothing of it is left.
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

PyObject* RunOnInterpreterThread(TkappObject* self, PyCFunction method, PyObject* args)
{
  if (!self->TclThreaded)
  {
    // An unthreaded Tcl has no queue to hand the call over with.
    CheckThread(self);
    return nullptr;
  }
  Tcl_MutexLock(&CallMutex);
  int dispatching = self->DispatchingFlag;
  Tcl_MutexUnlock(&CallMutex);
  if (!dispatching)
  {
    // Waiting for a main loop that may never come would hang the caller.
    PyErr_SetString(PyExc_RuntimeError, NotInMainLoop);
    return nullptr;
  }
  ForeignCall* call = new (std::nothrow) ForeignCall();
  if (!call)
  {
    return PyErr_NoMemory();
  }
  call->Method = method;
  call->Self = reinterpret_cast<PyObject*>(self);
  call->Args = args;
  ForeignCallEvent* event = reinterpret_cast<ForeignCallEvent*>(ckalloc(sizeof(ForeignCallEvent)));
  event->Header.proc = ForeignCallProc;
  event->Header.nextPtr = nullptr;
  event->Call = call;
  Tcl_ThreadId target = self->TclThreadId;
  bool abandoned = false;
  // self and args stay alive: this thread holds them for the whole wait.
  Py_BEGIN_ALLOW_THREADS
  Tcl_MutexLock(&CallMutex);
  Tcl_ThreadQueueEvent(target, &event->Header, TCL_QUEUE_TAIL);
  Tcl_ThreadAlert(target);
  WakeUpRequested = 1;
  Tcl_ConditionNotify(&WakeUp);
  while (call->Progress != ForeignCall::Done)
  {
    if (call->Progress == ForeignCall::Queued && !self->DispatchingFlag)
    {
      // The main loop ended before it took the call: give it up; the
      // event frees the call whenever Tcl gets to it.
      call->Progress = ForeignCall::Abandoned;
      abandoned = true;
      break;
    }
    Tcl_Time slice = { 0, 50000 };
    Tcl_ConditionWait(&call->Finished, &CallMutex, &slice);
  }
  Tcl_MutexUnlock(&CallMutex);
  Py_END_ALLOW_THREADS
  if (abandoned)
  {
    PyErr_SetString(PyExc_RuntimeError, NotInMainLoop);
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

void IdleWait(int milliseconds)
{
  // The wait cannot see when the next Tcl timer is due, and the host's own
  // timers (tracker ticks, redraws) must keep their pace while a Python
  // program sits in its main loop: the slice stays short. Calls from other
  // threads end it at once anyway.
  milliseconds = std::min(milliseconds, IdleSliceMilliseconds);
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
}

int WaitForOneEvent(int flags)
{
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
