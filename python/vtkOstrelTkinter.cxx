// The `_tkinter` module: registration, the interpreter object and its
// evaluation, variable and conversion-query methods.
#include "vtkOstrelTkinter.h"
#include "vtkOstrelTkinterInternal.h"

#include <tclTomMath.h>
#include <tk.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace vtkOstrelTkinter
{

// Implements the Tcl interpreter object that Python's tkinter drives, in one of two modes: bound
// to an interpreter the host hands over, or making a private one for each create().
// init_mytkinter() resets State and registers the module. Tkinter_Create() then fills a
// TkappObject, whose methods turn Python arguments into Tcl values, run Tcl and turn the result or
// error back. State is shared by all of these and records the mode, the Python types and how many
// objects own the host's window. An object belongs to the thread that created it: call and the
// variable methods hand work over to that thread, while the other methods defined here that use
// the interpreter begin with CheckThread().
ModuleState State;

namespace
{

// Commands of up to this many words are built in an array on the stack in Tkapp_Call; longer ones
// take a heap block.
constexpr int InlineArgs = 64;

// Private interpreters made by create() and not yet deleted.
std::vector<Tcl_Interp*> PrivateInterpreters;

// What "." of the host held before the program took it: the host's own
// child windows and the title, put back when the program destroys ".".
Tcl_Obj* HostChildren = nullptr;
// Held, like HostChildren, by a reference of its own that only ReplaceHeld() changes. Null means
// that nothing was recorded or that the query failed; ReleaseProgramWindow() then uses an empty
// value.
Tcl_Obj* HostTitle = nullptr;

// Swaps the value in one of the two holders above; a null value just empties it.
void ReplaceHeld(Tcl_Obj*& held, Tcl_Obj* value)
{
  // The new value gains its reference before the old one loses its own, so storing the value that
  // is already held cannot free it.
  if (value)
  {
    Tcl_IncrRefCount(value);
  }
  if (held)
  {
    Tcl_DecrRefCount(held);
  }
  held = value;
}

// The result of a Tk query on the host's interpreter, or null.
Tcl_Obj* Query(Tcl_Interp* interp, const char* script)
{
  // The value returned is the interpreter's own result, without a reference for the caller. It
  // must be held before the next script runs, as that script replaces the result.
  return Tcl_EvalEx(interp, script, -1, TCL_EVAL_GLOBAL) == TCL_OK ? Tcl_GetObjResult(interp)
                                                                  : nullptr;
}

// Tk() on the host's interpreter: "." becomes the program's visible window.
void OpenProgramWindow(TkappObject* self)
{
  Tcl_Interp* interp = self->Interpreter;
  // Only the first owner records the host's state. At a second Tk() the children of "." already
  // include the program's widgets, and recording them would make ReleaseProgramWindow() keep them.
  if (State.ProgramWindowOwners == 0)
  {
    ReplaceHeld(HostChildren, Query(interp, "winfo children ."));
    ReplaceHeld(HostTitle, Query(interp, "wm title ."));
  }
  Tcl_EvalEx(interp, "wm deiconify .", -1, TCL_EVAL_GLOBAL);
  Tcl_ResetResult(interp);
  // The flag and the counter move together: each object with OwnsWindow set accounts for one in
  // ProgramWindowOwners, and ReleaseProgramWindow() takes both back.
  self->OwnsWindow = 1;
  ++State.ProgramWindowOwners;
}

// `destroy .` from Python on the host's interpreter.
bool IsDestroyOfMainWindow(int count, Tcl_Obj* const* words)
{
  // Without a host interpreter "." belongs to the program, so its destroy goes to Tcl like any
  // other command.
  if (count != 2 || !State.HostInterpreter)
  {
    return false;
  }
  // The command name first: the path's string form may have to be made.
  if (std::strcmp(Tcl_GetString(words[0]), "destroy") != 0)
  {
    return false;
  }
  int length = 0;
  const char* path = Tcl_GetStringFromObj(words[1], &length);
  // Only the exact path "." matches: `destroy .x` has length 2 and `destroy . .x` has three words,
  // so both are evaluated normally.
  return length == 1 && path[0] == '.';
}

TkappObject* AsTkapp(PyObject* object)
{
  return reinterpret_cast<TkappObject*>(object);
}

PyObject* StringResult(Tcl_Interp* interp)
{
  return StrFromTclObj(Tcl_GetObjResult(interp));
}

// Answers the interpreter's result as a str, or as the Python value FromTcl() makes of it when
// WantObjects is set.
PyObject* CallResult(TkappObject* self)
{
  Tcl_Obj* result = Tcl_GetObjResult(self->Interpreter);
  if (!self->WantObjects)
  {
    return StrFromTclObj(result);
  }
  // The extra reference keeps the value alive through the conversion, even if the interpreter's
  // result is replaced meanwhile.
  Tcl_IncrRefCount(result);
  PyObject* value = FromTcl(self->Interpreter, result);
  Tcl_DecrRefCount(result);
  return value;
}

// Parses one text argument ("U" with the method name) as Tcl text; scripts,
// expressions and numbers end at a NUL in C, so one is refused.
bool ParseText(PyObject* args, const char* format, TclText& text)
{
  PyObject* str = nullptr;
  if (!PyArg_ParseTuple(args, format, &str))
  {
    return false;
  }
  return text.SetWithoutNul(str);
}

// O& converter of variable names: a str or bytes without NUL (Tcl ends a
// name there), or a _tkinter.Tcl_Obj by its string form.
int VarNameConverter(PyObject* object, void* out)
{
  TclText* text = static_cast<TclText*>(out);
  if (PyUnicode_Check(object))
  {
    return text->SetWithoutNul(object) ? 1 : 0;
  }
  if (PyBytes_Check(object))
  {
    // A length mismatch reveals an inner NUL: b"a\0b" has a strlen of 1 but a size of 3.
    if (static_cast<Py_ssize_t>(std::strlen(PyBytes_AS_STRING(object))) !=
      PyBytes_GET_SIZE(object))
    {
      PyErr_SetString(PyExc_ValueError, "embedded null byte");
      return 0;
    }
    if (PyBytes_GET_SIZE(object) > INT_MAX)
    {
      PyErr_SetString(PyExc_OverflowError, "bytes object is too long");
      return 0;
    }
    // The text points into the bytes object's own buffer, so it is valid only while the caller's
    // argument tuple keeps that object alive.
    text->Data = PyBytes_AS_STRING(object);
    text->Length = static_cast<int>(PyBytes_GET_SIZE(object));
    return 1;
  }
  if (Py_IS_TYPE(object, State.TclObjType))
  {
    text->Set(reinterpret_cast<TclObjObject*>(object)->TclValue);
    return 1;
  }
  PyErr_Format(
    PyExc_TypeError, "must be str, bytes or Tcl_Obj, not %.50s", Py_TYPE(object)->tp_name);
  // Returning 0 with an exception set is how an O& converter makes PyArg_ParseTuple fail.
  return 0;
}

// --- evaluation ------------------------------------------------------------

PyObject* Tkapp_Call(PyObject* object, PyObject* const* args, Py_ssize_t nargs)
{
  TkappObject* self = AsTkapp(object);
  // The arguments travel to the interpreter's thread as a tuple, which Tkapp_CallTuple unpacks to
  // enter this method again. The shape survives: call(("a", "b")) is packed as a tuple holding one
  // tuple, so nargs is 1 again over there.
  if (Tcl_GetCurrentThread() != self->TclThreadId)
  {
    PyObject* tuple = PyTuple_New(nargs);
    if (!tuple)
    {
      return nullptr;
    }
    for (Py_ssize_t i = 0; i < nargs; ++i)
    {
      // PyTuple_SET_ITEM takes over a reference, while the entries of args are only borrowed.
      Py_INCREF(args[i]);
      PyTuple_SET_ITEM(tuple, i, args[i]);
    }
    PyObject* result = RunOnInterpreterThread(self, Tkapp_CallTuple, tuple);
    Py_DECREF(tuple);
    return result;
  }
  // One tuple argument is the whole command; one other argument is one word.
  PyObject* const* items = args;
  Py_ssize_t count = nargs;
  // None ends the command except as a single argument: call("a", None, "b") runs just "a", and
  // call(("a", None)) does too, but call(None) hands None to ToTcl() as a word.
  bool noneEnds = nargs != 1;
  if (nargs == 1 && PyTuple_Check(args[0]))
  {
    // Borrowed pointers into the tuple, which the caller's argument keeps alive for the whole
    // call.
    items = &PyTuple_GET_ITEM(args[0], 0);
    count = PyTuple_GET_SIZE(args[0]);
    noneEnds = true;
  }
  Tcl_Obj* inlineWords[InlineArgs];
  Tcl_Obj** words = inlineWords;
  if (count > InlineArgs)
  {
    if (count > INT_MAX)
    {
      PyErr_SetString(PyExc_OverflowError, "too many arguments for a Tcl command");
      return nullptr;
    }
    words = reinterpret_cast<Tcl_Obj**>(
      attemptckalloc(static_cast<unsigned int>(count * sizeof(Tcl_Obj*))));
    if (!words)
    {
      return PyErr_NoMemory();
    }
  }
  // Counts the words that hold a reference. Both the evaluation and the clean-up go by it, not by
  // count, because None or a failed conversion can end the loop early.
  int used = 0;
  bool failed = false;
  for (Py_ssize_t i = 0; i < count; ++i)
  {
    if (noneEnds && items[i] == Py_None)
    {
      break;
    }
    Tcl_Obj* word = ToTcl(items[i]);
    if (!word)
    {
      failed = true;
      break;
    }
    // A new Tcl value starts without references; this one keeps the word alive across the
    // evaluation and is given back in the clean-up loop.
    Tcl_IncrRefCount(word);
    words[used++] = word;
  }
  PyObject* result = nullptr;
  if (!failed && self->Interpreter == State.HostInterpreter && IsDestroyOfMainWindow(used, words))
  {
    // The host's "." outlives the program: only the program's window closes.
    ReleaseProgramWindow(self);
    // Answers the empty string, as Tcl's own destroy would. If this object no longer owns the
    // window, a repeated `destroy .` does nothing and still succeeds.
    result = PyUnicode_FromString("");
  }
  else if (!failed)
  {
    // Without TCL_EVAL_GLOBAL the command sees the variables of the Tcl procedure that is active,
    // if any, as when a Python callback is called from within one.
    if (Tcl_EvalObjv(self->Interpreter, used, words, TCL_EVAL_DIRECT) == TCL_ERROR)
    {
      SetTclError(self->Interpreter);
    }
    else
    {
      // The result is converted before the words are released and before any other command can
      // overwrite it.
      result = CallResult(self);
    }
  }
  for (int i = 0; i < used; ++i)
  {
    Tcl_DecrRefCount(words[i]);
  }
  if (words != inlineWords)
  {
    ckfree(reinterpret_cast<char*>(words));
  }
  return result;
}

} // namespace

// The tuple form of Tkapp_Call, in the signature RunOnInterpreterThread() takes. It has to be
// visible outside the unnamed namespace, and Tkapp_Call reaches it from above its definition.
PyObject* Tkapp_CallTuple(PyObject* self, PyObject* args)
{
  return Tkapp_Call(self, &PyTuple_GET_ITEM(args, 0), PyTuple_GET_SIZE(args));
}

// Counts the main windows that belong to the Python program. On the host's interpreter that is 1
// while some object owns "." and a main window exists, else 0, however many owners there are.
int ProgramMainWindows()
{
  if (State.HostInterpreter)
  {
    return State.ProgramWindowOwners > 0 && Tk_GetNumMainWindows() > 0 ? 1 : 0;
  }
  // Windows that were open when the module was initialised are not the program's: with 1 at that
  // time and 3 now, the answer is 2. If those earlier windows have closed since, the difference
  // can fall below zero, hence the floor.
  int windows = Tk_GetNumMainWindows() - State.ForeignMainWindows;
  return windows > 0 ? windows : 0;
}

// Gives up this object's share of the host's ".". The last owner's release puts the window back:
// widgets missing from the recorded children are destroyed, bindings, menu, close handler and
// geometry are cleared, the title returns and the window is hidden. Tkapp_Call uses it for
// `destroy .` and Tkapp_Dealloc for an object that goes away.
void ReleaseProgramWindow(TkappObject* self)
{
  if (!self->OwnsWindow)
  {
    return;
  }
  // Cleared first, so that a `destroy .` followed by the object's deallocation lowers the counter
  // once only. It also stops a second entry should the Tcl code below lead back here.
  self->OwnsWindow = 0;
  // The last reference may go on another thread: Tcl is not touched there.
  if (--State.ProgramWindowOwners > 0 || Tcl_GetCurrentThread() != self->TclThreadId ||
    Tk_GetNumMainWindows() == 0)
  {
    return;
  }
  // The script runs through `apply`, so its variables stay local and leave nothing in the host's
  // global namespace. The recorded children and title are passed as arguments instead of being
  // pasted into the text, so spaces or brackets in a title need no quoting.
  Tcl_Interp* interp = self->Interpreter;
  static const char reset[] = "{keep title} {\n"
                              "  foreach w [winfo children .] {\n"
                              "    if {$w ni $keep} {catch {destroy $w}}\n"
                              "  }\n"
                              "  foreach s [bind .] {bind . $s {}}\n"
                              "  catch {. configure -menu {}}\n"
                              "  wm protocol . WM_DELETE_WINDOW {}\n"
                              "  wm geometry . {}\n"
                              "  wm title . $title\n"
                              "  wm withdraw .\n"
                              "}";
  Tcl_Obj* words[4] = { Tcl_NewStringObj("apply", -1), Tcl_NewStringObj(reset, -1),
    HostChildren ? HostChildren : Tcl_NewObj(), HostTitle ? HostTitle : Tcl_NewObj() };
  // Every word gets a reference, the recorded values included. The matching release below then
  // frees the fresh words but leaves HostChildren and HostTitle with the reference they are held
  // by.
  for (Tcl_Obj* word : words)
  {
    Tcl_IncrRefCount(word);
  }
  Tcl_EvalObjv(interp, 4, words, TCL_EVAL_GLOBAL);
  for (Tcl_Obj* word : words)
  {
    Tcl_DecrRefCount(word);
  }
  // Neither the script's result nor an error message from it is left behind in the host's
  // interpreter.
  Tcl_ResetResult(interp);
}

namespace
{

// Merges its arguments into one string and evaluates that at the global level, so Tcl parses the
// text again, unlike Tkapp_Call, which passes the words on as they are. The answer is a str even
// when WantObjects is set.
PyObject* Tkapp_GlobalCall(PyObject* object, PyObject* args)
{
  TkappObject* self = AsTkapp(object);
  if (!CheckThread(self))
  {
    return nullptr;
  }
  Py_ssize_t n = PyTuple_GET_SIZE(args);
  // A single argument is handed to Merge() itself, not the tuple around it, so globalcall(("set",
  // "x")) and globalcall("set", "x") mean the same.
  char* command = Merge(n == 0 ? nullptr : (n == 1 ? PyTuple_GET_ITEM(args, 0) : args));
  if (!command)
  {
    return nullptr;
  }
  PyObject* result = Tcl_GlobalEval(self->Interpreter, command) == TCL_ERROR
    ? SetTclError(self->Interpreter)
    : StringResult(self->Interpreter);
  // Merge()'s string is Tcl memory owned by this method, so ckfree releases it on success and on
  // error alike.
  ckfree(command);
  return result;
}

// The text-in, text-out calls: parse one text argument, hand it to a Tcl
// call, answer the interpreter result (or raise TclError).
using TextCall = int (*)(Tcl_Interp*, const TclText&);

// The thread is checked before the arguments are parsed, and the answer is a str whatever
// WantObjects says. The format names the Python method for the parser's error messages. The
// callers' lambdas must capture nothing, or they would not convert to the plain function pointer
// TextCall.
PyObject* RunText(PyObject* object, PyObject* args, const char* format, TextCall call)
{
  TkappObject* self = AsTkapp(object);
  TclText text;
  if (!CheckThread(self) || !ParseText(args, format, text))
  {
    return nullptr;
  }
  if (call(self->Interpreter, text) == TCL_ERROR)
  {
    return SetTclError(self->Interpreter);
  }
  return StringResult(self->Interpreter);
}

// Flags of 0 evaluate in the current Tcl call frame, so inside a procedure its local variables are
// visible; globaleval below runs at the global level instead.
PyObject* Tkapp_Eval(PyObject* self, PyObject* args)
{
  return RunText(self, args, "U:eval",
    [](Tcl_Interp* interp, const TclText& t) { return Tcl_EvalEx(interp, t.Data, t.Length, 0); });
}

PyObject* Tkapp_GlobalEval(PyObject* self, PyObject* args)
{
  return RunText(self, args, "U:globaleval", [](Tcl_Interp* interp, const TclText& t) {
    return Tcl_EvalEx(interp, t.Data, t.Length, TCL_EVAL_GLOBAL);
  });
}

// Tcl_EvalFile gets no length and reads the name up to its first NUL, which is why ParseText()
// must refuse an inner one.
PyObject* Tkapp_EvalFile(PyObject* self, PyObject* args)
{
  return RunText(self, args, "U:evalfile",
    [](Tcl_Interp* interp, const TclText& t) { return Tcl_EvalFile(interp, t.Data); });
}

// TCL_NO_EVAL only adds the text to Tcl's history list; the command is not run.
PyObject* Tkapp_Record(PyObject* self, PyObject* args)
{
  return RunText(self, args, "U:record", [](Tcl_Interp* interp, const TclText& t) {
    return Tcl_RecordAndEval(interp, t.Data, TCL_NO_EVAL);
  });
}

PyObject* Tkapp_AddErrorInfo(PyObject* object, PyObject* args)
{
  TkappObject* self = AsTkapp(object);
  TclText message;
  if (!CheckThread(self) || !ParseText(args, "U:adderrorinfo", message))
  {
    return nullptr;
  }
  Tcl_AddErrorInfo(self->Interpreter, message.Data);
  Py_RETURN_NONE;
}

// --- variables ---------------------------------------------------------------

using VariableOperation = PyObject* (*)(PyObject*, PyObject*, int);

// Variables are read and written on the interpreter's thread; a call from
// another thread goes there through `self` (the Python-visible method).
PyObject* VariableCall(
  PyObject* object, PyObject* args, PyCFunction self, VariableOperation operation, int flags)
{
  TkappObject* tkapp = AsTkapp(object);
  // On the second pass the thread matches and the operation runs. Each public method passes itself
  // as `self`, so its flags survive the trip: globalsetvar from a worker thread comes back through
  // Tkapp_GlobalSetVar and still uses TCL_GLOBAL_ONLY.
  return Tcl_GetCurrentThread() != tkapp->TclThreadId ? RunOnInterpreterThread(tkapp, self, args)
                                                      : operation(object, args, flags);
}

// Three arguments name an array element apart from its array: setvar("a", "i", 1) writes a(i).
// With two, the name is passed whole, so "a(i)" reaches the same element.
PyObject* SetVar(PyObject* object, PyObject* args, int flags)
{
  TkappObject* self = AsTkapp(object);
  TclText name1;
  TclText name2;
  bool twoNames = false;
  PyObject* value = nullptr;
  if (PyTuple_GET_SIZE(args) == 3)
  {
    PyObject* str1 = nullptr;
    PyObject* str2 = nullptr;
    if (!PyArg_ParseTuple(args, "UUO:setvar", &str1, &str2, &value) ||
      !name1.SetWithoutNul(str1) || !name2.SetWithoutNul(str2))
    {
      return nullptr;
    }
    twoNames = true;
  }
  else if (!PyArg_ParseTuple(args, "O&O:setvar", VarNameConverter, &name1, &value))
  {
    return nullptr;
  }
  // The conversion comes after the names are checked, so a bad name leaves no Tcl value to free.
  Tcl_Obj* newValue = ToTcl(value);
  if (!newValue)
  {
    return nullptr;
  }
  // The reference keeps the value alive while write traces run, and dropping it afterwards frees
  // the value if the variable did not take it.
  Tcl_IncrRefCount(newValue);
  Tcl_Obj* stored = Tcl_SetVar2Ex(self->Interpreter, name1.Data, twoNames ? name2.Data : nullptr,
    newValue, flags | TCL_LEAVE_ERR_MSG);
  Tcl_DecrRefCount(newValue);
  if (!stored)
  {
    return SetTclError(self->Interpreter);
  }
  Py_RETURN_NONE;
}

PyObject* Tkapp_SetVar(PyObject* self, PyObject* args)
{
  return VariableCall(self, args, Tkapp_SetVar, SetVar, 0);
}

PyObject* Tkapp_GlobalSetVar(PyObject* self, PyObject* args)
{
  return VariableCall(self, args, Tkapp_GlobalSetVar, SetVar, TCL_GLOBAL_ONLY);
}

// Takes one name, or an array and an element, and answers a str or a converted value as
// CallResult() does. It runs on the interpreter's thread, where VariableCall() has brought it.
PyObject* GetVar(PyObject* object, PyObject* args, int flags)
{
  TkappObject* self = AsTkapp(object);
  TclText name1;
  TclText name2;
  PyObject* str2 = nullptr;
  // One str name is the common case; it skips the argument parser.
  if (PyTuple_GET_SIZE(args) == 1 && PyUnicode_CheckExact(PyTuple_GET_ITEM(args, 0)))
  {
    if (!name1.SetWithoutNul(PyTuple_GET_ITEM(args, 0)))
    {
      return nullptr;
    }
  }
  else if (!PyArg_ParseTuple(args, "O&|U:getvar", VarNameConverter, &name1, &str2) ||
    (str2 && !name2.SetWithoutNul(str2)))
  {
    return nullptr;
  }
  // TCL_LEAVE_ERR_MSG puts the reason for a failure into the interpreter's result, where
  // SetTclError() can pick it up; without the flag the result would hold unrelated text.
  Tcl_Obj* value = Tcl_GetVar2Ex(
    self->Interpreter, name1.Data, str2 ? name2.Data : nullptr, flags | TCL_LEAVE_ERR_MSG);
  if (!value)
  {
    return SetTclError(self->Interpreter);
  }
  if (!self->WantObjects)
  {
    return StrFromTclObj(value);
  }
  // The value belongs to the variable. The extra reference keeps it alive if the variable is
  // changed or unset during the conversion.
  Tcl_IncrRefCount(value);
  PyObject* result = FromTcl(self->Interpreter, value);
  Tcl_DecrRefCount(value);
  return result;
}

PyObject* Tkapp_GetVar(PyObject* self, PyObject* args)
{
  return VariableCall(self, args, Tkapp_GetVar, GetVar, 0);
}

PyObject* Tkapp_GlobalGetVar(PyObject* self, PyObject* args)
{
  return VariableCall(self, args, Tkapp_GlobalGetVar, GetVar, TCL_GLOBAL_ONLY);
}

PyObject* UnsetVar(PyObject* object, PyObject* args, int flags)
{
  TkappObject* self = AsTkapp(object);
  PyObject* str1 = nullptr;
  PyObject* str2 = nullptr;
  TclText name1;
  TclText name2;
  if (!PyArg_ParseTuple(args, "U|U:unsetvar", &str1, &str2) || !name1.SetWithoutNul(str1) ||
    (str2 && !name2.SetWithoutNul(str2)))
  {
    return nullptr;
  }
  // Unsetting a variable that does not exist counts as an error in Tcl, so it raises TclError
  // instead of passing silently.
  if (Tcl_UnsetVar2(self->Interpreter, name1.Data, str2 ? name2.Data : nullptr,
        flags | TCL_LEAVE_ERR_MSG) == TCL_ERROR)
  {
    return SetTclError(self->Interpreter);
  }
  Py_RETURN_NONE;
}

PyObject* Tkapp_UnsetVar(PyObject* self, PyObject* args)
{
  return VariableCall(self, args, Tkapp_UnsetVar, UnsetVar, 0);
}

PyObject* Tkapp_GlobalUnsetVar(PyObject* self, PyObject* args)
{
  return VariableCall(self, args, Tkapp_GlobalUnsetVar, UnsetVar, TCL_GLOBAL_ONLY);
}

// --- conversion queries ------------------------------------------------------

// The single argument of getint/getdouble/getboolean as a Tcl value (new
// reference): a Tcl_Obj as it is, a str as its text.
Tcl_Obj* QueryValue(PyObject* args, const char* format)
{
  // Any other number of arguments falls through to ParseText(), whose parser raises the usual
  // TypeError.
  if (PyTuple_GET_SIZE(args) == 1)
  {
    PyObject* arg = PyTuple_GET_ITEM(args, 0);
    if (Py_IS_TYPE(arg, State.TclObjType))
    {
      Tcl_Obj* value = reinterpret_cast<TclObjObject*>(arg)->TclValue;
      // Both paths hand over one reference, so the callers release the result the same way whether
      // it was borrowed from a Tcl_Obj or made from text.
      Tcl_IncrRefCount(value);
      return value;
    }
  }
  TclText text;
  if (!ParseText(args, format, text))
  {
    return nullptr;
  }
  Tcl_Obj* value = Tcl_NewStringObj(text.Data, text.Length);
  Tcl_IncrRefCount(value);
  return value;
}

PyObject* Tkapp_GetInt(PyObject* object, PyObject* args)
{
  TkappObject* self = AsTkapp(object);
  if (!CheckThread(self))
  {
    return nullptr;
  }
  // A Python int is answered as the same object, whatever its size and without asking Tcl. As bool
  // is a subclass of int, getint(True) gives True.
  if (PyTuple_GET_SIZE(args) == 1 && PyLong_Check(PyTuple_GET_ITEM(args, 0)))
  {
    PyObject* arg = PyTuple_GET_ITEM(args, 0);
    Py_INCREF(arg);
    return arg;
  }
  Tcl_Obj* value = QueryValue(args, "U:getint");
  if (!value)
  {
    return nullptr;
  }
  PyObject* result = IntFromTcl(self->Interpreter, value);
  Tcl_DecrRefCount(value);
  return result;
}

PyObject* Tkapp_GetDouble(PyObject* object, PyObject* args)
{
  TkappObject* self = AsTkapp(object);
  if (!CheckThread(self))
  {
    return nullptr;
  }
  if (PyTuple_GET_SIZE(args) == 1)
  {
    PyObject* arg = PyTuple_GET_ITEM(args, 0);
    // A float comes back as the same object; only a str or a Tcl_Obj takes the way through Tcl
    // below.
    if (PyFloat_Check(arg))
    {
      Py_INCREF(arg);
      return arg;
    }
    if (PyLong_Check(arg))
    {
      // Tcl hands Python 3's tkinter integers where it asks for numbers.
      return PyNumber_Float(arg);
    }
  }
  Tcl_Obj* value = QueryValue(args, "U:getdouble");
  if (!value)
  {
    return nullptr;
  }
  double number = 0;
  int status = Tcl_GetDoubleFromObj(self->Interpreter, value, &number);
  Tcl_DecrRefCount(value);
  if (status == TCL_ERROR)
  {
    return SetTclError(self->Interpreter);
  }
  return PyFloat_FromDouble(number);
}

// Takes an int, a Tcl_Obj or a str. The first two are judged as Tcl values by
// Tcl_GetBooleanFromObj, a str as text by Tcl_GetBoolean.
PyObject* Tkapp_GetBoolean(PyObject* object, PyObject* args)
{
  TkappObject* self = AsTkapp(object);
  if (!CheckThread(self))
  {
    return nullptr;
  }
  Tcl_Obj* value = nullptr;
  if (PyTuple_GET_SIZE(args) == 1 && PyLong_Check(PyTuple_GET_ITEM(args, 0)))
  {
    // An int is true when non-zero, whatever its size: Tcl decides.
    value = ToTcl(PyTuple_GET_ITEM(args, 0));
    if (!value)
    {
      return nullptr;
    }
    Tcl_IncrRefCount(value);
  }
  else if (PyTuple_GET_SIZE(args) == 1 && Py_IS_TYPE(PyTuple_GET_ITEM(args, 0), State.TclObjType))
  {
    value = reinterpret_cast<TclObjObject*>(PyTuple_GET_ITEM(args, 0))->TclValue;
    Tcl_IncrRefCount(value);
  }
  int flag = 0;
  int status = TCL_OK;
  // Null here means that the argument was neither an int nor a Tcl_Obj, or that the number of
  // arguments was wrong; ParseText() below sorts those cases out.
  if (value)
  {
    status = Tcl_GetBooleanFromObj(self->Interpreter, value, &flag);
    Tcl_DecrRefCount(value);
  }
  else
  {
    // A text takes Tcl_GetBoolean's narrower rule: "1.0" is no boolean.
    TclText text;
    if (!ParseText(args, "U:getboolean", text))
    {
      return nullptr;
    }
    status = Tcl_GetBoolean(self->Interpreter, text.Data, &flag);
  }
  if (status == TCL_ERROR)
  {
    return SetTclError(self->Interpreter);
  }
  return PyBool_FromLong(flag);
}

PyObject* Tkapp_ExprString(PyObject* self, PyObject* args)
{
  return RunText(self, args, "U:exprstring",
    [](Tcl_Interp* interp, const TclText& t) { return Tcl_ExprString(interp, t.Data); });
}

// Evaluates the expression to a Tcl value first and narrows it here: whole numbers must fit a C
// long, fractions are cut towards zero, and anything else raises TclError.
PyObject* Tkapp_ExprLong(PyObject* object, PyObject* args)
{
  TkappObject* self = AsTkapp(object);
  TclText expression;
  if (!CheckThread(self) || !ParseText(args, "U:exprlong", expression))
  {
    return nullptr;
  }
  Tcl_Interp* interp = self->Interpreter;
  if (expression.Length == 0)
  {
    return PyLong_FromLong(0); // Tcl_ExprLong's rule for an empty expression
  }
  Tcl_Obj* source = Tcl_NewStringObj(expression.Data, expression.Length);
  Tcl_IncrRefCount(source);
  Tcl_Obj* value = nullptr;
  // On success the value comes with a reference for the caller, which both ways out below release.
  int status = Tcl_ExprObj(interp, source, &value);
  Tcl_DecrRefCount(source);
  if (status == TCL_ERROR)
  {
    return SetTclError(interp);
  }
  // Tcl_ExprLong wraps values beyond 64 bits silently; check the result first.
  PyObject* result = nullptr;
  mp_int big;
  double number = 0;
  // Serves only to ask whether the value is a whole number, so the bignum is cleared at once.
  // Integers must be tried before doubles, as a double would accept them too but lose digits:
  // 9007199254740993 would turn into 9007199254740992. The null interpreter keeps a failed try
  // from writing an error message.
  if (Tcl_GetBignumFromObj(nullptr, value, &big) == TCL_OK)
  {
    mp_clear(&big);
    result = IntFromTcl(interp, value);
    if (result)
    {
      int overflow = 0;
      // Reports an overflow through the flag and sets no exception. For 9223372036854775808 the
      // flag is 1, the result is dropped and the "too large" error below is raised.
      PyLong_AsLongAndOverflow(result, &overflow);
      if (overflow)
      {
        Py_CLEAR(result);
      }
    }
  }
  else if (Tcl_GetDoubleFromObj(nullptr, value, &number) == TCL_OK)
  {
    // The upper bound is strict because 2^63 is exact as a double but one more than the largest
    // 64-bit long, while -2^63 still fits. Within the range the cast cuts the fraction: 2.9 gives
    // 2 and -2.9 gives -2.
    if (number >= -9223372036854775808.0 && number < 9223372036854775808.0)
    {
      result = PyLong_FromLong(static_cast<long>(number));
    }
  }
  else
  {
    // Tcl_ExprLong's own text for a result that is no number.
    Tcl_SetObjResult(
      interp, Tcl_ObjPrintf("expected number but got \"%s\"", Tcl_GetString(value)));
    Tcl_DecrRefCount(value);
    return SetTclError(interp);
  }
  Tcl_DecrRefCount(value);
  // No result and no exception means that the number was out of range. If IntFromTcl() raised
  // something itself, that exception is kept.
  if (!result && !PyErr_Occurred())
  {
    Tcl_SetObjResult(interp, Tcl_NewStringObj("integer value too large to represent", -1));
    return SetTclError(interp);
  }
  return result;
}

PyObject* Tkapp_ExprDouble(PyObject* object, PyObject* args)
{
  TkappObject* self = AsTkapp(object);
  TclText expression;
  if (!CheckThread(self) || !ParseText(args, "U:exprdouble", expression))
  {
    return nullptr;
  }
  double value = 0;
  if (Tcl_ExprDouble(self->Interpreter, expression.Data, &value) == TCL_ERROR)
  {
    return SetTclError(self->Interpreter);
  }
  return PyFloat_FromDouble(value);
}

// Answers the int 0 or 1, whereas getboolean answers a bool.
PyObject* Tkapp_ExprBoolean(PyObject* object, PyObject* args)
{
  TkappObject* self = AsTkapp(object);
  TclText expression;
  if (!CheckThread(self) || !ParseText(args, "U:exprboolean", expression))
  {
    return nullptr;
  }
  int value = 0;
  if (Tcl_ExprBoolean(self->Interpreter, expression.Data, &value) == TCL_ERROR)
  {
    return SetTclError(self->Interpreter);
  }
  return PyLong_FromLong(value);
}

// --- the rest of the interpreter object ----------------------------------------

PyObject* Tkapp_WillDispatch(PyObject* object, PyObject*)
{
  TkappObject* self = AsTkapp(object);
  if (!CheckThread(self))
  {
    return nullptr;
  }
  self->DispatchingFlag = 1;
  Py_RETURN_NONE;
}

// Reads or sets whether call and getvar answer converted values instead of str. The marker for "no
// argument" is -1, so wantobjects(-1) also reads the setting; setting a value answers None.
PyObject* Tkapp_WantObjects(PyObject* object, PyObject* args)
{
  TkappObject* self = AsTkapp(object);
  int wanted = -1;
  if (!CheckThread(self) || !PyArg_ParseTuple(args, "|i:wantobjects", &wanted))
  {
    return nullptr;
  }
  if (wanted == -1)
  {
    return PyBool_FromLong(self->WantObjects);
  }
  self->WantObjects = wanted;
  Py_RETURN_NONE;
}

PyObject* Tkapp_InterpAddr(PyObject* object, PyObject* args)
{
  TkappObject* self = AsTkapp(object);
  if (!CheckThread(self) || !PyArg_ParseTuple(args, ":interpaddr"))
  {
    return nullptr;
  }
  // Just the address as an int: it holds no reference and does not keep the interpreter alive.
  return PyLong_FromVoidPtr(self->Interpreter);
}

PyObject* Tkapp_LoadTk(PyObject* object, PyObject*)
{
  TkappObject* self = AsTkapp(object);
  if (!CheckThread(self))
  {
    return nullptr;
  }
  // The flag lives in State, so one failed Tk_Init here blocks loadtk on every interpreter until
  // the module is initialised again.
  if (State.TkInitFailed)
  {
    return SetTclErrorText("Calling Tk_Init again after a previous call failed might deadlock");
  }
  Tcl_Interp* interp = self->Interpreter;
  if (Tcl_Eval(interp, "info exists  tk_version") == TCL_ERROR)
  {
    return SetTclError(interp);
  }
  // An existing tk_version variable means that Tk is already loaded in this interpreter, and
  // Tk_Init is then not called at all.
  if (std::strcmp(Tcl_GetStringResult(interp), "1") != 0 && Tk_Init(interp) == TCL_ERROR)
  {
    SetTclError(interp);
    State.TkInitFailed = 1;
    return nullptr;
  }
  Py_RETURN_NONE;
}

// Gives the window back while the interpreter is still usable, then deletes the interpreter if
// this object made it. The host's interpreter is only borrowed and stays.
void Tkapp_Dealloc(PyObject* object)
{
  TkappObject* self = AsTkapp(object);
  PyTypeObject* type = Py_TYPE(object);
  ForgetLostCommands(object);
  if (!State.PythonFinalized)
  {
    ReleaseProgramWindow(self);
  }
  if (self->Interpreter && self->Interpreter != State.HostInterpreter)
  {
    // Taken off the list before the deletion, so that vtkOstrelTkinterIsKnownInterp() already
    // denies the interpreter while its clean-up code runs.
    PrivateInterpreters.erase(
      std::remove(PrivateInterpreters.begin(), PrivateInterpreters.end(), self->Interpreter),
      PrivateInterpreters.end());
    Tcl_DeleteInterp(self->Interpreter);
  }
  PyObject_Free(object);
  // An instance of a type made by PyType_FromSpec holds a reference to that type. It is given back
  // only after the object's memory is freed, through the pointer saved at the top.
  Py_DECREF(type);
  RemoveInputHookIfUnused();
}

// METH_FASTCALL makes Python pass `call` a plain array and a count without building a tuple. The
// casts hide that signature from the compiler, so the flag and the function must be changed
// together.
PyMethodDef Tkapp_Methods[] = {
  { "willdispatch", Tkapp_WillDispatch, METH_NOARGS, nullptr },
  { "wantobjects", Tkapp_WantObjects, METH_VARARGS, nullptr },
  { "call", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)(void)>(Tkapp_Call)),
    METH_FASTCALL, nullptr },
  { "globalcall", Tkapp_GlobalCall, METH_VARARGS, nullptr },
  { "eval", Tkapp_Eval, METH_VARARGS, nullptr },
  { "globaleval", Tkapp_GlobalEval, METH_VARARGS, nullptr },
  { "evalfile", Tkapp_EvalFile, METH_VARARGS, nullptr },
  { "record", Tkapp_Record, METH_VARARGS, nullptr },
  { "adderrorinfo", Tkapp_AddErrorInfo, METH_VARARGS, nullptr },
  { "setvar", Tkapp_SetVar, METH_VARARGS, nullptr },
  { "globalsetvar", Tkapp_GlobalSetVar, METH_VARARGS, nullptr },
  { "getvar", Tkapp_GetVar, METH_VARARGS, nullptr },
  { "globalgetvar", Tkapp_GlobalGetVar, METH_VARARGS, nullptr },
  { "unsetvar", Tkapp_UnsetVar, METH_VARARGS, nullptr },
  { "globalunsetvar", Tkapp_GlobalUnsetVar, METH_VARARGS, nullptr },
  { "getint", Tkapp_GetInt, METH_VARARGS, nullptr },
  { "getdouble", Tkapp_GetDouble, METH_VARARGS, nullptr },
  { "getboolean", Tkapp_GetBoolean, METH_VARARGS, nullptr },
  { "exprstring", Tkapp_ExprString, METH_VARARGS, nullptr },
  { "exprlong", Tkapp_ExprLong, METH_VARARGS, nullptr },
  { "exprdouble", Tkapp_ExprDouble, METH_VARARGS, nullptr },
  { "exprboolean", Tkapp_ExprBoolean, METH_VARARGS, nullptr },
  { "splitlist", Tkapp_SplitList, METH_VARARGS, nullptr },
  { "split", Tkapp_Split, METH_VARARGS, nullptr },
  { "merge", Tkapp_Merge, METH_VARARGS, nullptr },
  { "createcommand", Tkapp_CreateCommand, METH_VARARGS, nullptr },
  { "deletecommand", Tkapp_DeleteCommand, METH_VARARGS, nullptr },
  { "createtimerhandler", Tkapp_CreateTimerHandler, METH_VARARGS, nullptr },
  { "mainloop", Tkapp_MainLoop, METH_VARARGS, nullptr },
  { "dooneevent", Tkapp_DoOneEvent, METH_VARARGS, nullptr },
  { "quit", Tkapp_Quit, METH_VARARGS, nullptr },
  { "interpaddr", Tkapp_InterpAddr, METH_VARARGS, nullptr },
  { "loadtk", Tkapp_LoadTk, METH_NOARGS, nullptr },
  { nullptr, nullptr, 0, nullptr },
};

PyType_Slot Tkapp_Slots[] = {
  { Py_tp_dealloc, reinterpret_cast<void*>(Tkapp_Dealloc) },
  { Py_tp_methods, Tkapp_Methods },
  { 0, nullptr },
};

// Instances come from create() alone: the flag stops Python code from calling the type, which
// would give an object whose fields were never set.
PyType_Spec Tkapp_Spec = { "_tkinter.tkapp", sizeof(TkappObject), 0,
  Py_TPFLAGS_DEFAULT | Py_TPFLAGS_DISALLOW_INSTANTIATION, Tkapp_Slots };

// --- module functions ----------------------------------------------------------

// Python's program name after its last "/".
std::string ProgramBaseName()
{
  std::string name;
  const wchar_t* program = Py_GetProgramName();
  if (program)
  {
    char* encoded = Py_EncodeLocale(program, nullptr);
    if (encoded)
    {
      name = encoded;
      PyMem_Free(encoded);
    }
  }
  // "/usr/bin/python3" gives "python3"; a name without a slash is kept whole, and a missing
  // program name gives an empty string.
  std::string::size_type slash = name.rfind('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

// Makes the object behind Tk(). On a private interpreter it sets the Tcl variables that Tcl and Tk
// read at start-up, then starts both. On the host's interpreter those are already running, so at
// most the host's window is taken over.
PyObject* Tkinter_Create(PyObject*, PyObject* args)
{
  std::string defaultBaseName = ProgramBaseName();
  const char* screenName = nullptr;
  const char* baseName = defaultBaseName.c_str();
  const char* className = "Tk";
  int interactive = 0;
  int wantObjects = 0;
  int wantTk = 1;
  int sync = 0;
  const char* use = nullptr;
  if (!PyArg_ParseTuple(args, "|zssiiiiz:create", &screenName, &baseName, &className,
        &interactive, &wantObjects, &wantTk, &sync, &use))
  {
    return nullptr;
  }
  (void)baseName;

  TkappObject* self = PyObject_New(TkappObject, State.TkappType);
  if (!self)
  {
    return nullptr;
  }
  Tcl_Interp* interp = State.HostInterpreter;
  if (!interp)
  {
    interp = Tcl_CreateInterp();
    PrivateInterpreters.push_back(interp);
  }
  // PyObject_New leaves the fields unset. They have to be filled before the first Py_DECREF(self)
  // below, because Tkapp_Dealloc reads Interpreter and OwnsWindow.
  self->Interpreter = interp;
  self->WantObjects = wantObjects;
  self->TclThreaded =
    Tcl_GetVar2(interp, "tcl_platform", "threaded", TCL_GLOBAL_ONLY) != nullptr ? 1 : 0;
  self->TclThreadId = Tcl_GetCurrentThread();
  self->DispatchingFlag = 0;
  self->OwnsWindow = 0;

  // Tcl's own `exit` ends the whole process without letting Python clean up, so it is removed
  // unless the host asked to keep it. A private interpreter loses it in any case.
  if (!(State.KeepHostExit && interp == State.HostInterpreter))
  {
    DeleteCommandFor(reinterpret_cast<PyObject*>(self), interp, "exit");
  }
  // Must come before Tk_Init, which opens the display that this variable names.
  if (screenName)
  {
    Tcl_SetVar2(interp, "env", "DISPLAY", screenName, TCL_GLOBAL_ONLY);
  }
  Tcl_SetVar(interp, "tcl_interactive", interactive ? "1" : "0", TCL_GLOBAL_ONLY);
  // Tk derives the application's name and class from argv0, so the class name is stored with a
  // small first letter: "Tk" becomes "tk".
  std::string argv0 = className;
  if (!argv0.empty() && std::isupper(static_cast<unsigned char>(argv0[0])))
  {
    argv0[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(argv0[0])));
  }
  Tcl_SetVar(interp, "argv0", argv0.c_str(), TCL_GLOBAL_ONLY);
  if (!wantTk)
  {
    // Passed on as a Tcl variable that is read back after Tcl_Init. On the host's interpreter
    // wantTk itself decides below.
    Tcl_SetVar(interp, "_tkinter_skip_tk_init", "1", TCL_GLOBAL_ONLY);
  }
  if (sync || use)
  {
    // Tk_Init reads its options from argv: sync with use "0x1a" gives "-sync -use 0x1a", use alone
    // gives "-use 0x1a".
    std::string options = sync ? "-sync" : "";
    if (use)
    {
      options += sync ? " -use " : "-use ";
      options += use;
    }
    Tcl_SetVar(interp, "argv", options.c_str(), TCL_GLOBAL_ONLY);
  }

  if (!State.HostInterpreter)
  {
    if (Tcl_Init(interp) == TCL_ERROR)
    {
      PySys_WriteStderr("Tcl_Init error: %s\n", Tcl_GetStringResult(interp));
      // The error has to be taken from the interpreter before Py_DECREF(self), which deallocates
      // the object and deletes its private interpreter with the message in it.
      SetTclError(interp);
      Py_DECREF(self);
      return nullptr;
    }
    const char* skip = Tcl_GetVar(interp, "_tkinter_skip_tk_init", TCL_GLOBAL_ONLY);
    if ((!skip || std::strcmp(skip, "1") != 0) && Tk_Init(interp) == TCL_ERROR)
    {
      PySys_WriteStderr("Tk_Init error: %s\n", Tcl_GetStringResult(interp));
      SetTclError(interp);
      Py_DECREF(self);
      return nullptr;
    }
  }
  else if (wantTk && Tk_GetNumMainWindows() > 0)
  {
    // Reached only if the host has a main window; otherwise the object still works for plain Tcl
    // but owns no window.
    OpenProgramWindow(self);
  }
  InstallInputHook();
  return reinterpret_cast<PyObject*>(self);
}

PyMethodDef Module_Methods[] = {
  { "_flatten", Tkinter_Flatten, METH_VARARGS, nullptr },
  { "create", Tkinter_Create, METH_VARARGS, nullptr },
  { "createtimerhandler", Tkinter_CreateTimerHandler, METH_VARARGS, nullptr },
  { "mainloop", Tkinter_MainLoop, METH_VARARGS, nullptr },
  { "dooneevent", Tkinter_DoOneEvent, METH_VARARGS, nullptr },
  { "quit", Tkinter_Quit, METH_VARARGS, nullptr },
  { "setbusywaitinterval", Tkinter_SetBusyWaitInterval, METH_VARARGS, SetBusyWaitIntervalDoc },
  { "getbusywaitinterval", Tkinter_GetBusyWaitInterval, METH_NOARGS, GetBusyWaitIntervalDoc },
  { nullptr, nullptr, 0, nullptr },
};

// The size of -1 tells Python that the module keeps its state in C globals, here State, and so
// cannot be set up separately for several sub-interpreters.
PyModuleDef Module_Definition = { PyModuleDef_HEAD_INIT, "_tkinter", nullptr, -1, Module_Methods,
  nullptr, nullptr, nullptr, nullptr };

bool AddInt(PyObject* module, const char* name, long value)
{
  return PyModule_AddIntConstant(module, name, value) == 0;
}

bool AddType(PyObject* module, const char* name, PyTypeObject* type)
{
  // A null type counts as a failure, so the caller need not test each type it created. The module
  // takes a reference of its own, and State keeps the one it has.
  return type && PyModule_AddObjectRef(module, name, reinterpret_cast<PyObject*>(type)) == 0;
}

} // namespace

} // namespace vtkOstrelTkinter

using namespace vtkOstrelTkinter;

// Builds the module and enters it in sys.modules; a null interp selects private interpreters.
// Nothing is returned, so a failure shows only as the pending Python exception, which the caller
// has to check.
void init_mytkinter(Tcl_Interp* interp)
{
  // Clears every setting left from an earlier run, KeepHostExit included, so
  // vtkOstrelTkinterKeepHostExit() has an effect only when called after this function.
  State = ModuleState();
  State.BusyWaitInterval = 20;
  State.HostInterpreter = interp;
  // The baseline that ProgramMainWindows() subtracts. With a host interpreter the owner count is
  // used instead, so it stays 0.
  State.ForeignMainWindows = interp ? 0 : Tk_GetNumMainWindows();
  PrivateInterpreters.clear();
  ReplaceHeld(HostChildren, nullptr);
  ReplaceHeld(HostTitle, nullptr);

  PyObject* module = PyModule_Create(&Module_Definition);
  if (!module)
  {
    return;
  }
  State.TclError = PyErr_NewException("_tkinter.TclError", nullptr, nullptr);
  State.TkappType = reinterpret_cast<PyTypeObject*>(PyType_FromSpec(&Tkapp_Spec));
  State.TkttType = CreateTkttType();
  State.TclObjType = CreateTclObjType();
  // The chain stops at the first failure and leaves its exception pending. The module enters
  // sys.modules only once all its names are in place, so an import cannot find it half filled.
  bool ok = State.TclError && PyModule_AddObjectRef(module, "TclError", State.TclError) == 0 &&
    AddInt(module, "READABLE", TCL_READABLE) && AddInt(module, "WRITABLE", TCL_WRITABLE) &&
    AddInt(module, "EXCEPTION", TCL_EXCEPTION) &&
    AddInt(module, "WINDOW_EVENTS", TCL_WINDOW_EVENTS) &&
    AddInt(module, "FILE_EVENTS", TCL_FILE_EVENTS) &&
    AddInt(module, "TIMER_EVENTS", TCL_TIMER_EVENTS) &&
    AddInt(module, "IDLE_EVENTS", TCL_IDLE_EVENTS) &&
    AddInt(module, "ALL_EVENTS", TCL_ALL_EVENTS) && AddInt(module, "DONT_WAIT", TCL_DONT_WAIT) &&
    PyModule_AddStringConstant(module, "TK_VERSION", TK_VERSION) == 0 &&
    PyModule_AddStringConstant(module, "TCL_VERSION", TCL_VERSION) == 0 &&
    AddType(module, "TkappType", State.TkappType) &&
    AddType(module, "TkttType", State.TkttType) && AddType(module, "Tcl_Obj", State.TclObjType) &&
    PyDict_SetItemString(PyImport_GetModuleDict(), "_tkinter", module) == 0 &&
    RegisterFinalization();
  // After success sys.modules keeps the module alive; after a failure before that entry this drops
  // the last reference.
  Py_DECREF(module);
  if (!ok)
  {
    return;
  }
  // The host has set up Tcl for its own executable already; only a
  // module with private interpreters names Python's.
  if (!interp)
  {
    const wchar_t* program = Py_GetProgramName();
    char* encoded = program ? Py_EncodeLocale(program, nullptr) : nullptr;
    Tcl_FindExecutable(encoded);
    PyMem_Free(encoded);
  }
  LookUpTclObjTypes();
}

// Compares addresses only and never looks into the interpreter, so it can be asked about a pointer
// whose interpreter is already gone.
bool vtkOstrelTkinterIsKnownInterp(Tcl_Interp* interp)
{
  // Null must be refused first: with private interpreters HostInterpreter is null as well and
  // would match.
  if (!interp)
  {
    return false;
  }
  return interp == State.HostInterpreter ||
    std::find(PrivateInterpreters.begin(), PrivateInterpreters.end(), interp) !=
    PrivateInterpreters.end();
}

// Takes effect at the next create(), which then leaves the host's `exit` command in place; an
// object created earlier has already removed it.
void vtkOstrelTkinterKeepHostExit()
{
  State.KeepHostExit = true;
}
