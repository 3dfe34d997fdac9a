// The `_tkinter` module's side of Tcl's event loop: Tcl commands and timers
// implemented in Python, mainloop, dooneevent, quit, the busy-wait
// interval, the console input hook and the clean-up when Python ends.
#include "vtkOstrelTkinterInternal.h"

#include <tk.h>

#include <poll.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace vtkOstrelTkinter
{

const char SetBusyWaitIntervalDoc[] =
  "setbusywaitinterval(n) -> None\n\nSet the busy-wait interval in milliseconds between "
  "successive\ncalls to Tcl_DoOneEvent in a threaded Python interpreter.\nIt should be set to "
  "a divisor of the maximum time between\nframes in an animation.";
const char GetBusyWaitIntervalDoc[] =
  "getbusywaitinterval() -> int\n\nReturn the current busy-wait interval between "
  "successive\ncalls to Tcl_DoOneEvent in a threaded Python interpreter.";

namespace
{

/** A Tcl command implemented by a Python callable; owned by Tcl's command table. */
struct CommandRecord
{
  PyObject* Owner;
  PyObject* Function;
  Tcl_Interp* Interp;
  Tcl_Command Token;
  std::string Name;
  CommandRecord* Previous;
  CommandRecord* Next;
};

/** A timer token "_tkinter.tktimertoken". */
struct TimerObject
{
  PyObject_HEAD
  Tcl_TimerToken Handle;
  PyObject* Function;
  TimerObject* Previous;
  TimerObject* Next;
};

// Live commands and pending timers, so that nothing Python-made is left
// behind in Tcl once Python is finalised.
CommandRecord* Commands = nullptr;
TimerObject* Timers = nullptr;

// On the host's interpreter all interpreter objects share one command
// table: a command one of them made may be replaced or deleted by another
// (two Tk() roots both make "exit" and "tkerror"). The names an object has
// lost that way are kept, so that its own deletecommand of them later does
// not fail nor delete the other object's command.
std::vector<std::pair<PyObject*, std::string>> LostCommands;
// The object whose createcommand (or create) is replacing a command now.
PyObject* ReplacingOwner = nullptr;

template <typename T>
void Link(T*& head, T* item)
{
  item->Previous = nullptr;
  item->Next = head;
  if (head)
  {
    head->Previous = item;
  }
  head = item;
}

template <typename T>
void Unlink(T*& head, T* item)
{
  if (item->Previous)
  {
    item->Previous->Next = item->Next;
  }
  else if (head == item)
  {
    head = item->Next;
  }
  if (item->Next)
  {
    item->Next->Previous = item->Previous;
  }
  item->Previous = item->Next = nullptr;
}

void RecordCallbackError()
{
  PyObject* type = nullptr;
  PyObject* value = nullptr;
  PyObject* traceback = nullptr;
  PyErr_Fetch(&type, &value, &traceback);
  PyObject* oldType = State.PendingType;
  PyObject* oldValue = State.PendingValue;
  PyObject* oldTraceback = State.PendingTraceback;
  State.PendingType = type;
  State.PendingValue = value;
  State.PendingTraceback = traceback;
  State.PendingError = 1;
  Py_XDECREF(oldType);
  Py_XDECREF(oldValue);
  Py_XDECREF(oldTraceback);
}

// Makes the pending callback error Python's current exception again.
void RestorePendingError()
{
  State.PendingError = 0;
  PyErr_Restore(State.PendingType, State.PendingValue, State.PendingTraceback);
  State.PendingType = State.PendingValue = State.PendingTraceback = nullptr;
}

// --- Python-implemented Tcl commands -------------------------------------------

int PythonCommand(ClientData data, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
  CommandRecord* record = static_cast<CommandRecord*>(data);
  PyObject* arguments = PyTuple_New(objc - 1);
  if (!arguments)
  {
    RecordCallbackError();
    return TCL_ERROR;
  }
  for (int i = 1; i < objc; ++i)
  {
    PyObject* word = StrFromTclObj(objv[i]);
    if (!word)
    {
      Py_DECREF(arguments);
      RecordCallbackError();
      return TCL_ERROR;
    }
    PyTuple_SET_ITEM(arguments, i - 1, word);
  }
  PyObject* result = PyObject_Call(record->Function, arguments, nullptr);
  Py_DECREF(arguments);
  if (!result)
  {
    RecordCallbackError();
    return TCL_ERROR;
  }
  // The result goes back as a Tcl value, so that lists and numbers arrive
  // as such; its string form is what str() of a str, None or int gives.
  Tcl_Obj* value = ToTcl(result);
  if (!value)
  {
    Py_DECREF(result);
    RecordCallbackError();
    return TCL_ERROR;
  }
  Tcl_SetObjResult(interp, value);
  Py_DECREF(result);
  return TCL_OK;
}

void PythonCommandDeleted(ClientData data)
{
  CommandRecord* record = static_cast<CommandRecord*>(data);
  Unlink(Commands, record);
  if (ReplacingOwner && ReplacingOwner != record->Owner && !State.PythonFinalized)
  {
    LostCommands.emplace_back(record->Owner, record->Name);
  }
  if (!State.PythonFinalized)
  {
    Py_XDECREF(record->Owner);
    Py_XDECREF(record->Function);
  }
  delete record;
}

// Creates the command; 1 when Tcl gave no token.
int CreateNow(Tcl_Interp* interp, const char* name, CommandRecord* record)
{
  if (interp == State.HostInterpreter)
  {
    ReplacingOwner = record->Owner;
  }
  Tcl_Command token =
    Tcl_CreateObjCommand(interp, name, PythonCommand, record, PythonCommandDeleted);
  ReplacingOwner = nullptr;
  if (!token)
  {
    return 1;
  }
  record->Interp = interp;
  record->Token = token;
  record->Name = name;
  Link(Commands, record);
  return 0;
}

// deletecommand of `owner` on the host's interpreter: a name it lost to
// another object is only forgotten (1); anything else is Tcl's to delete (0).
int DeleteSharedCommand(Tcl_Interp* interp, PyObject* owner, const char* name)
{
  Tcl_CmdInfo info;
  bool exists = Tcl_GetCommandInfo(interp, name, &info) != 0;
  if (exists && info.objProc == PythonCommand &&
    static_cast<CommandRecord*>(info.objClientData)->Owner == owner)
  {
    return 0;
  }
  auto lost = std::find(LostCommands.begin(), LostCommands.end(),
    std::pair<PyObject*, std::string>(owner, name));
  if (lost == LostCommands.end())
  {
    return 0;
  }
  LostCommands.erase(lost);
  return 1;
}

// --- timers ----------------------------------------------------------------------

void TimerProc(ClientData data)
{
  TimerObject* timer = static_cast<TimerObject*>(data);
  PyObject* function = timer->Function;
  if (!function)
  {
    return;
  }
  timer->Function = nullptr;
  timer->Handle = nullptr;
  Unlink(Timers, timer);
  PyObject* result = PyObject_CallNoArgs(function);
  if (!result)
  {
    RecordCallbackError();
  }
  Py_XDECREF(result);
  Py_DECREF(function);
  Py_DECREF(timer); // the reference the pending timer held on its token
}

void CancelTimer(TimerObject* timer)
{
  if (timer->Handle)
  {
    Tcl_DeleteTimerHandler(timer->Handle);
    timer->Handle = nullptr;
  }
  if (timer->Function)
  {
    PyObject* function = timer->Function;
    timer->Function = nullptr;
    Unlink(Timers, timer);
    Py_DECREF(function);
    Py_DECREF(timer);
  }
}

PyObject* Timer_DeleteTimerHandler(PyObject* object, PyObject* args)
{
  if (!PyArg_ParseTuple(args, ":deletetimerhandler"))
  {
    return nullptr;
  }
  CancelTimer(reinterpret_cast<TimerObject*>(object));
  Py_RETURN_NONE;
}

PyObject* Timer_Repr(PyObject* object)
{
  TimerObject* timer = reinterpret_cast<TimerObject*>(object);
  char text[100];
  std::snprintf(text, sizeof(text), "<tktimertoken at %p%s>", static_cast<void*>(timer),
    timer->Function ? "" : ", handler deleted");
  return PyUnicode_FromString(text);
}

void Timer_Dealloc(PyObject* object)
{
  TimerObject* timer = reinterpret_cast<TimerObject*>(object);
  PyTypeObject* type = Py_TYPE(object);
  Py_XDECREF(timer->Function);
  PyObject_Free(object);
  Py_DECREF(type);
}

PyMethodDef Timer_Methods[] = {
  { "deletetimerhandler", Timer_DeleteTimerHandler, METH_VARARGS, nullptr },
  { nullptr, nullptr, 0, nullptr },
};

PyType_Slot Timer_Slots[] = {
  { Py_tp_dealloc, reinterpret_cast<void*>(Timer_Dealloc) },
  { Py_tp_repr, reinterpret_cast<void*>(Timer_Repr) },
  { Py_tp_methods, Timer_Methods },
  { 0, nullptr },
};

PyType_Spec Timer_Spec = { "_tkinter.tktimertoken", sizeof(TimerObject), 0,
  Py_TPFLAGS_DEFAULT | Py_TPFLAGS_DISALLOW_INSTANTIATION, Timer_Slots };

// --- the event loop ------------------------------------------------------------

PyObject* MainLoop(TkappObject* self, PyObject* args)
{
  int threshold = 0;
  if (!PyArg_ParseTuple(args, "|i:mainloop", &threshold))
  {
    return nullptr;
  }
  if (self)
  {
    SetDispatching(self, 1);
  }
  State.QuitRequested = 0;
  bool interrupted = false;
  Tcl_Interp* interp = self ? self->Interpreter : State.HostInterpreter;
  // A program with a window of its own runs until that window is gone. One
  // without (Tcl(), wantTk=0) on the host's interpreter runs in the host's
  // window, which counts: until quit(), a callback error or an interrupt.
  bool ownWindow = !State.HostInterpreter || State.ProgramWindowOwners > 0;
  while ((ownWindow ? ProgramMainWindows() : Tk_GetNumMainWindows()) > threshold &&
    !State.QuitRequested && !State.PendingError)
  {
    // The host's `exit` unwinds everything that runs with an exceeded
    // command limit: a loop that went on would only fail every event.
    if (interp && Tcl_LimitExceeded(interp))
    {
      break;
    }
    NoteServiceTurn();
    // Events are handled with the Python lock held; it is given up only
    // while there is nothing to do.
    int handled = Tcl_DoOneEvent(TCL_DONT_WAIT);
    if (handled == 0)
    {
      IdleWait(State.BusyWaitInterval);
    }
    if (PyErr_CheckSignals() != 0)
    {
      interrupted = true;
      break;
    }
  }
  if (self)
  {
    SetDispatching(self, 0);
  }
  State.QuitRequested = 0;
  if (interrupted)
  {
    return nullptr;
  }
  if (State.PendingError)
  {
    RestorePendingError();
    return nullptr;
  }
  Py_RETURN_NONE;
}

PyObject* DoOneEvent(PyObject* args)
{
  int flags = 0;
  if (!PyArg_ParseTuple(args, "|i:dooneevent", &flags))
  {
    return nullptr;
  }
  int handled = WaitForOneEvent(flags);
  if (handled < 0 && PyErr_Occurred())
  {
    return nullptr;
  }
  return PyLong_FromLong(handled);
}

PyObject* Quit(PyObject* args)
{
  if (!PyArg_ParseTuple(args, ":quit"))
  {
    return nullptr;
  }
  State.QuitRequested = 1;
  Py_RETURN_NONE;
}

PyObject* CreateTimer(PyObject* args)
{
  int milliseconds = 0;
  PyObject* function = nullptr;
  if (!PyArg_ParseTuple(args, "iO:createtimerhandler", &milliseconds, &function))
  {
    return nullptr;
  }
  if (!PyCallable_Check(function))
  {
    PyErr_SetString(PyExc_TypeError, "bad argument list");
    return nullptr;
  }
  TimerObject* timer = PyObject_New(TimerObject, State.TkttType);
  if (!timer)
  {
    return nullptr;
  }
  Py_INCREF(function);
  timer->Function = function;
  timer->Handle = nullptr;
  Link(Timers, timer);
  Py_INCREF(timer); // held while the timer is pending, so a dropped token still fires
  timer->Handle = Tcl_CreateTimerHandler(milliseconds, TimerProc, timer);
  return reinterpret_cast<PyObject*>(timer);
}

// --- console input hook --------------------------------------------------------

void ConsoleReadable(ClientData, int)
{
  State.ConsoleInputReady = 1;
}

bool KeyWaiting()
{
  struct pollfd console = { 0, POLLIN, 0 };
  return poll(&console, 1, 0) > 0 && (console.revents & (POLLIN | POLLHUP)) != 0;
}

// Keeps Tcl serviced while Python's console waits for a line. Python calls
// it without its lock held.
int EventHook()
{
  PyGILState_STATE gil = PyGILState_Ensure();
  State.ConsoleInputReady = 0;
  DropPendingError();
  // Input on the console wakes the loop; without this a key waits for the
  // next Tcl event to be noticed.
  Tcl_CreateFileHandler(0, TCL_READABLE, ConsoleReadable, nullptr);
  while (!State.PendingError && !State.ConsoleInputReady)
  {
    NoteServiceTurn();
    if (KeyWaiting())
    {
      State.ConsoleInputReady = 1;
      break;
    }
    if (Tcl_DoOneEvent(TCL_DONT_WAIT) == 0)
    {
      IdleWait(State.BusyWaitInterval);
    }
  }
  Tcl_DeleteFileHandler(0);
  if (State.PendingError)
  {
    RestorePendingError();
    PyErr_Print();
  }
  PyGILState_Release(gil);
  return 0;
}

// --- clean-up when Python ends -------------------------------------------------

// Runs early in Python's finalisation, while Python code can still run.
PyObject* BeforeFinalize(PyObject*, PyObject*)
{
  RefuseForeignCalls();
  while (Timers)
  {
    CancelTimer(Timers);
  }
  DropPendingError();
  if (PyOS_InputHook == EventHook)
  {
    PyOS_InputHook = nullptr;
  }
  Py_RETURN_NONE;
}

PyMethodDef BeforeFinalizeDefinition = { "_tkinter_cleanup", BeforeFinalize, METH_NOARGS,
  nullptr };

// Runs after Python is finalised: commands still in Tcl are removed without
// touching the Python objects they held.
void AfterFinalize()
{
  State.PythonFinalized = true;
  while (Commands)
  {
    CommandRecord* record = Commands;
    Unlink(Commands, record);
    Tcl_DeleteCommandFromToken(record->Interp, record->Token);
  }
  State.TclError = nullptr;
  State.TkappType = State.TkttType = State.TclObjType = nullptr;
  State.PendingType = State.PendingValue = State.PendingTraceback = nullptr;
}

} // namespace

PyTypeObject* CreateTkttType()
{
  return reinterpret_cast<PyTypeObject*>(PyType_FromSpec(&Timer_Spec));
}

void DropPendingError()
{
  State.PendingError = 0;
  PyObject* type = State.PendingType;
  PyObject* value = State.PendingValue;
  PyObject* traceback = State.PendingTraceback;
  State.PendingType = State.PendingValue = State.PendingTraceback = nullptr;
  Py_XDECREF(type);
  Py_XDECREF(value);
  Py_XDECREF(traceback);
}

void DeleteCommandFor(PyObject* owner, Tcl_Interp* interp, const char* name)
{
  ReplacingOwner = interp == State.HostInterpreter ? owner : nullptr;
  Tcl_DeleteCommand(interp, name);
  ReplacingOwner = nullptr;
}

void ForgetLostCommands(PyObject* owner)
{
  LostCommands.erase(std::remove_if(LostCommands.begin(), LostCommands.end(),
                       [owner](const std::pair<PyObject*, std::string>& lost) {
                         return lost.first == owner;
                       }),
    LostCommands.end());
}

void InstallInputHook()
{
  if (!PyOS_InputHook)
  {
    PyOS_InputHook = EventHook;
  }
}

void RemoveInputHookIfUnused()
{
  if (Tk_GetNumMainWindows() == 0 && PyOS_InputHook == EventHook)
  {
    PyOS_InputHook = nullptr;
  }
}

bool RegisterFinalization()
{
  LostCommands.clear();
  Commands = nullptr;
  Timers = nullptr;
  PyObject* cleanup = PyCFunction_New(&BeforeFinalizeDefinition, nullptr);
  PyObject* atexit = PyImport_ImportModule("atexit");
  PyObject* registered =
    cleanup && atexit ? PyObject_CallMethod(atexit, "register", "O", cleanup) : nullptr;
  Py_XDECREF(registered);
  Py_XDECREF(atexit);
  Py_XDECREF(cleanup);
  return registered && Py_AtExit(AfterFinalize) == 0;
}

PyObject* Tkapp_CreateCommand(PyObject* object, PyObject* args)
{
  TkappObject* self = reinterpret_cast<TkappObject*>(object);
  if (OnForeignThread(self))
  {
    return RunOnInterpreterThread(self, Tkapp_CreateCommand, args);
  }
  PyObject* nameStr = nullptr;
  PyObject* function = nullptr;
  TclText name;
  if (!PyArg_ParseTuple(args, "UO:createcommand", &nameStr, &function) ||
    !name.SetWithoutNul(nameStr))
  {
    return nullptr;
  }
  if (!PyCallable_Check(function))
  {
    PyErr_SetString(PyExc_TypeError, "command not callable");
    return nullptr;
  }
  // Tk() makes an "exit" that raises SystemExit. When Tcl scripts started
  // this Python, their `exit` must still end the host: it stays.
  if (State.KeepHostExit && self->Interpreter == State.HostInterpreter &&
    (std::strcmp(name.Data, "exit") == 0 || std::strcmp(name.Data, "::exit") == 0))
  {
    Py_RETURN_NONE;
  }
  CommandRecord* record = new (std::nothrow) CommandRecord();
  if (!record)
  {
    return PyErr_NoMemory();
  }
  Py_INCREF(self);
  Py_INCREF(function);
  record->Owner = object;
  record->Function = function;
  if (CreateNow(self->Interpreter, name.Data, record))
  {
    Py_DECREF(record->Owner);
    Py_DECREF(record->Function);
    delete record;
    return SetTclErrorText("can't create Tcl command");
  }
  Py_RETURN_NONE;
}

PyObject* Tkapp_DeleteCommand(PyObject* object, PyObject* args)
{
  TkappObject* self = reinterpret_cast<TkappObject*>(object);
  if (OnForeignThread(self))
  {
    return RunOnInterpreterThread(self, Tkapp_DeleteCommand, args);
  }
  PyObject* nameStr = nullptr;
  TclText name;
  if (!PyArg_ParseTuple(args, "U:deletecommand", &nameStr) || !name.SetWithoutNul(nameStr))
  {
    return nullptr;
  }
  if (self->Interpreter == State.HostInterpreter &&
    DeleteSharedCommand(self->Interpreter, object, name.Data))
  {
    Py_RETURN_NONE;
  }
  if (Tcl_DeleteCommand(self->Interpreter, name.Data) == -1)
  {
    return SetTclErrorText("can't delete Tcl command");
  }
  Py_RETURN_NONE;
}

PyObject* Tkapp_CreateTimerHandler(PyObject* object, PyObject* args)
{
  if (!CheckThread(reinterpret_cast<TkappObject*>(object)))
  {
    return nullptr;
  }
  return CreateTimer(args);
}

PyObject* Tkapp_MainLoop(PyObject* object, PyObject* args)
{
  TkappObject* self = reinterpret_cast<TkappObject*>(object);
  if (!CheckThread(self))
  {
    return nullptr;
  }
  return MainLoop(self, args);
}

PyObject* Tkapp_DoOneEvent(PyObject* object, PyObject* args)
{
  if (!CheckThread(reinterpret_cast<TkappObject*>(object)))
  {
    return nullptr;
  }
  return DoOneEvent(args);
}

PyObject* Tkapp_Quit(PyObject* object, PyObject* args)
{
  if (!CheckThread(reinterpret_cast<TkappObject*>(object)))
  {
    return nullptr;
  }
  return Quit(args);
}

PyObject* Tkinter_CreateTimerHandler(PyObject*, PyObject* args)
{
  return CreateTimer(args);
}

PyObject* Tkinter_MainLoop(PyObject*, PyObject* args)
{
  return MainLoop(nullptr, args);
}

PyObject* Tkinter_DoOneEvent(PyObject*, PyObject* args)
{
  return DoOneEvent(args);
}

PyObject* Tkinter_Quit(PyObject*, PyObject* args)
{
  return Quit(args);
}

PyObject* Tkinter_SetBusyWaitInterval(PyObject*, PyObject* args)
{
  int interval = 0;
  if (!PyArg_ParseTuple(args, "i:setbusywaitinterval", &interval))
  {
    return nullptr;
  }
  if (interval < 0)
  {
    PyErr_SetString(PyExc_ValueError, "busywaitinterval must be >= 0");
    return nullptr;
  }
  State.BusyWaitInterval = interval;
  Py_RETURN_NONE;
}

PyObject* Tkinter_GetBusyWaitInterval(PyObject*, PyObject*)
{
  return PyLong_FromLong(State.BusyWaitInterval);
}

} // namespace vtkOstrelTkinter
