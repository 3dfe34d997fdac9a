/**
 * @file vtkOstrelTkinterInternal.h
 * @brief Shared pieces of the `_tkinter` module: its state, its object
 * layouts and the conversions between Python values and Tcl values.
 *
 * Only the bridge's own source files include this header.
 */
#ifndef vtkOstrelTkinterInternal_h
#define vtkOstrelTkinterInternal_h

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <tcl.h>

#include <string>

namespace vtkOstrelTkinter
{

/** The interpreter object "_tkinter.tkapp". */
struct TkappObject
{
  PyObject_HEAD
  Tcl_Interp* Interpreter;
  int WantObjects;
  int TclThreaded;
  Tcl_ThreadId TclThreadId;
  int DispatchingFlag;
  // Set while this object holds the host's "." as the program's window.
  int OwnsWindow;
};

/** The wrapper "_tkinter.Tcl_Obj" of a Tcl value of a type Python has no match for. */
struct TclObjObject
{
  PyObject_HEAD
  Tcl_Obj* TclValue;
  PyObject* CachedString;
};

/**
 * Tcl's object types, looked up once. Some of them are not registered by
 * name in Tcl 8.6 ("bignum", "booleanString", and "wideInt" where long is
 * 64 bits), so they are taken from values made for the purpose; a type
 * Tcl does not have stays null.
 */
struct TclObjTypes
{
  const Tcl_ObjType* Boolean;
  const Tcl_ObjType* BooleanString;
  const Tcl_ObjType* ByteArray;
  const Tcl_ObjType* Double;
  const Tcl_ObjType* Int;
  const Tcl_ObjType* WideInt;
  const Tcl_ObjType* Bignum;
  const Tcl_ObjType* List;
  const Tcl_ObjType* ProcBody;
  const Tcl_ObjType* String;
};

/** The module's state; one per process, reset by init_mytkinter. */
struct ModuleState
{
  Tcl_Interp* HostInterpreter;
  PyObject* TclError;
  PyTypeObject* TkappType;
  PyTypeObject* TkttType;
  PyTypeObject* TclObjType;
  TclObjTypes Types;
  int TkInitFailed;
  int PendingError;
  PyObject* PendingType;
  PyObject* PendingValue;
  PyObject* PendingTraceback;
  int QuitRequested;
  int ConsoleInputReady;
  int BusyWaitInterval;
  // Tk main windows that are not the program's: the host's, when Python
  // has private interpreters.
  int ForeignMainWindows;
  // On the host's interpreter, "." is the program's window while an
  // interpreter object made by Tk() holds it (not destroyed nor dropped).
  int ProgramWindowOwners;
  // Set once Python is finalised: Tcl may outlive it and must then touch
  // no Python object.
  bool PythonFinalized;
  // Set when Tcl scripts started Python: the host's `exit` stays theirs.
  bool KeepHostExit;
};

extern ModuleState State;

/**
 * A Python str as Tcl text: Tcl's UTF-8, where NUL is the two bytes C0 80
 * and a character beyond the BMP is a surrogate pair of three-byte
 * sequences. Data stays valid while the str (or the Tcl value it was taken
 * from) lives; it is NUL-terminated.
 */
class TclText
{
public:
  const char* Data = nullptr;
  int Length = 0;
  bool HasNul = false;

  /** False with a Python exception (a lone surrogate, a text too long for Tcl). */
  bool Set(PyObject* str);
  /** As Set, but a NUL in the text is a ValueError (names, scripts, numbers). */
  bool SetWithoutNul(PyObject* str);
  /** Takes the string form of a Tcl value (no conversion needed). */
  void Set(Tcl_Obj* value);

private:
  std::string Buffer;
};

/** O& converter: a str, or a _tkinter.Tcl_Obj by its string form, into a TclText. */
int TextConverter(PyObject* object, void* text);

/** Tcl text (Tcl's UTF-8) to a Python str; never fails on bad bytes. */
PyObject* StrFromTcl(const char* data, Py_ssize_t length);
PyObject* StrFromTclObj(Tcl_Obj* value);

/** A new Tcl value for a Python value (reference count 0), or null with an exception. */
Tcl_Obj* ToTcl(PyObject* value);
/** A new Python value for a Tcl value, by its Tcl type. */
PyObject* FromTcl(Tcl_Interp* interp, Tcl_Obj* value);
/** A Tcl integer of any size to a Python int; null with TclError when it is none. */
PyObject* IntFromTcl(Tcl_Interp* interp, Tcl_Obj* value);

/** Raises TclError with the interpreter's result. Returns null. */
PyObject* SetTclError(Tcl_Interp* interp);
/** Raises TclError with a text of the module's own. Returns null. */
PyObject* SetTclErrorText(const char* message);

/** True on the interpreter's own thread, else RuntimeError. */
bool CheckThread(TkappObject* self);

/** True when a threaded Tcl's interpreter is called on another thread. */
bool OnForeignThread(TkappObject* self);
/**
 * Runs method(self, args) on the interpreter's thread and answers its
 * result, while that thread services events (mainloop, dooneevent, the
 * input hook or the host's own loop); RuntimeError when it does not within
 * a second, when Tcl is unthreaded, or once the interpreter's side ends.
 */
PyObject* RunOnInterpreterThread(TkappObject* self, PyCFunction method, PyObject* args);
/** Counts one turn of event servicing on the interpreter's thread. */
void NoteServiceTurn();
/**
 * Ends the hand-over from other threads: calls still queued or waiting
 * fail with RuntimeError, later ones at once; returns when no other thread
 * is inside the hand-over any more. Called before Python and Tcl end.
 */
void RefuseForeignCalls();
/** Sets the flag that lets other threads' calls in, under the calls' lock. */
void SetDispatching(TkappObject* self, int dispatching);
/** Gives up the Python lock for up to `milliseconds`, or until another thread calls in. */
void IdleWait(int milliseconds);
/**
 * Tcl_DoOneEvent that lets other Python threads run while nothing happens;
 * -1 with a Python exception when a signal handler raised.
 */
int WaitForOneEvent(int flags);
/** The Tk main windows of the Python program. */
int ProgramMainWindows();
/** Lets go of the host's "."; the last one withdraws it and removes what the program put there. */
void ReleaseProgramWindow(TkappObject* self);
/** Deletes a command to make room for `owner`'s own (create's "exit"). */
void DeleteCommandFor(PyObject* owner, Tcl_Interp* interp, const char* name);
/** Forgets the commands of an interpreter object that goes away. */
void ForgetLostCommands(PyObject* owner);

/** Creates Types from a live Tcl library. */
void LookUpTclObjTypes();

/** The type objects, created once per module initialisation. */
PyTypeObject* CreateTclObjType();
PyTypeObject* CreateTkttType();

// Python-visible operations shared by the module's source files.
PyObject* Tkapp_SplitList(PyObject* self, PyObject* args);
PyObject* Tkapp_Split(PyObject* self, PyObject* args);
PyObject* Tkapp_Merge(PyObject* self, PyObject* args);
PyObject* Tkinter_Flatten(PyObject* self, PyObject* args);
/** Merges the arguments (null, one object or a tuple) into a command; ckfree it. */
char* Merge(PyObject* args);

PyObject* Tkapp_CreateCommand(PyObject* self, PyObject* args);
PyObject* Tkapp_CallTuple(PyObject* self, PyObject* args);
PyObject* Tkapp_DeleteCommand(PyObject* self, PyObject* args);
PyObject* Tkapp_CreateTimerHandler(PyObject* self, PyObject* args);
PyObject* Tkapp_MainLoop(PyObject* self, PyObject* args);
PyObject* Tkapp_DoOneEvent(PyObject* self, PyObject* args);
PyObject* Tkapp_Quit(PyObject* self, PyObject* args);
PyObject* Tkinter_CreateTimerHandler(PyObject* self, PyObject* args);
PyObject* Tkinter_MainLoop(PyObject* self, PyObject* args);
PyObject* Tkinter_DoOneEvent(PyObject* self, PyObject* args);
PyObject* Tkinter_Quit(PyObject* self, PyObject* args);
PyObject* Tkinter_SetBusyWaitInterval(PyObject* self, PyObject* args);
PyObject* Tkinter_GetBusyWaitInterval(PyObject* self, PyObject* args);
extern const char SetBusyWaitIntervalDoc[];
extern const char GetBusyWaitIntervalDoc[];

/** Installs the console input hook unless Python has one. */
void InstallInputHook();
/** Removes the hook when no Tk main window remains and it is this module's. */
void RemoveInputHookIfUnused();
/** Drops the pending callback error, if any. */
void DropPendingError();
/** Registers the clean-up that runs when Python is finalised. */
bool RegisterFinalization();

} // namespace vtkOstrelTkinter

#endif
