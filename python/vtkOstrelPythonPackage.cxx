// The Tcl package OstrelBaseGUIPython: Python started by, and run from, the
// host's Tcl scripts.
#include "vtkOstrelPythonPackage.h"

#include "vtkOstrelPythonInternal.h"
#include "vtkOstrelTkinterInternal.h"

#include <cstring>
#include <string>

namespace
{

// Set while a Python started by this package runs: it is the package's to
// finalise, not `ostrel --python`'s.
bool StartedHere = false;

// Python threads need the Python lock, which the host's thread keeps while
// Tcl runs. So while the host's own event loop waits and other Python
// threads live, this event source cuts the wait into short slices and gives
// the lock up during each, as Python's mainloop does when it is idle.
// `_thread._count`, looked up once: the check runs at every turn of the
// event loop.
PyObject* ThreadCount = nullptr;

bool OtherPythonThreads()
{
  if (!ThreadCount)
  {
    PyObject* module = PyImport_ImportModule("_thread");
    ThreadCount = module ? PyObject_GetAttrString(module, "_count") : nullptr;
    Py_XDECREF(module);
  }
  PyObject* count = ThreadCount ? PyObject_CallNoArgs(ThreadCount) : nullptr;
  long others = count ? PyLong_AsLong(count) : 0;
  Py_XDECREF(count);
  PyErr_Clear();
  return others > 0;
}

bool SliceDue = false;

void ThreadSliceSetup(ClientData, int)
{
  SliceDue = Py_IsInitialized() && OtherPythonThreads();
  if (SliceDue)
  {
    Tcl_Time now = { 0, 0 };
    Tcl_SetMaxBlockTime(&now);
  }
}

void ThreadSliceCheck(ClientData, int)
{
  if (SliceDue)
  {
    SliceDue = false;
    vtkOstrelTkinter::IdleWait(vtkOstrelTkinter::State.BusyWaitInterval);
  }
}

// A Python str as a new Tcl value, or null with a Python exception.
Tcl_Obj* TclString(PyObject* str)
{
  vtkOstrelTkinter::TclText text;
  return text.Set(str) ? Tcl_NewStringObj(text.Data, text.Length) : nullptr;
}

// Joins items [first, end) of a list of str (what the traceback module
// formats) after @a prefix into a Tcl value without the last line break;
// null with a Python exception.
Tcl_Obj* JoinedLines(const char* prefix, PyObject* lines, Py_ssize_t first, Py_ssize_t end)
{
  PyObject* slice = PyList_GetSlice(lines, first, end);
  PyObject* start = slice ? PyUnicode_FromString(prefix) : nullptr;
  PyObject* empty = start && PyList_Insert(slice, 0, start) == 0 ? PyUnicode_FromString("") : nullptr;
  PyObject* joined = empty ? PyUnicode_Join(empty, slice) : nullptr;
  PyObject* trimmed = joined ? PyObject_CallMethod(joined, "rstrip", "s", "\n") : nullptr;
  Tcl_Obj* value = trimmed ? TclString(trimmed) : nullptr;
  Py_XDECREF(trimmed);
  Py_XDECREF(joined);
  Py_XDECREF(empty);
  Py_XDECREF(start);
  Py_XDECREF(slice);
  return value;
}

/**
 * Turns the pending Python exception into the Tcl error: the exception's
 * last line as Python prints it for the result, the whole traceback added
 * to -errorinfo, {PYTHON <type>} for -errorcode. SystemExit and
 * KeyboardInterrupt are exceptions like any other here: printing them the
 * way Python's own top level does would end the process.
 */
int ReportException(Tcl_Interp* interp)
{
  PyObject* type = nullptr;
  PyObject* value = nullptr;
  PyObject* traceback = nullptr;
  PyErr_Fetch(&type, &value, &traceback);
  PyErr_NormalizeException(&type, &value, &traceback);
  if (value && traceback)
  {
    PyException_SetTraceback(value, traceback);
  }
  const char* typeName =
    type && PyType_Check(type) ? reinterpret_cast<PyTypeObject*>(type)->tp_name : "Exception";
  PyObject* module = value ? PyImport_ImportModule("traceback") : nullptr;
  PyObject* only =
    module ? PyObject_CallMethod(module, "format_exception_only", "OO", type, value) : nullptr;
  PyObject* all = module ? PyObject_CallMethod(module, "format_exception", "OOO", type, value,
                             traceback ? traceback : Py_None)
                         : nullptr;
  Py_ssize_t lines = only && PyList_Check(only) ? PyList_GET_SIZE(only) : 0;
  Tcl_Obj* message = lines > 0 ? JoinedLines("", only, lines - 1, lines) : nullptr;
  Tcl_Obj* trace =
    all && PyList_Check(all) ? JoinedLines("\n", all, 0, PyList_GET_SIZE(all)) : nullptr;
  // An exception that cannot even be formatted is still named.
  PyErr_Clear();
  Tcl_SetObjResult(interp, message ? message : Tcl_NewStringObj(typeName, -1));
  if (trace)
  {
    Tcl_AppendObjToErrorInfo(interp, trace); // frees trace
  }
  Tcl_Obj* code[2] = { Tcl_NewStringObj("PYTHON", -1), Tcl_NewStringObj(typeName, -1) };
  Tcl_SetObjErrorCode(interp, Tcl_NewListObj(2, code));
  Py_XDECREF(all);
  Py_XDECREF(only);
  Py_XDECREF(module);
  Py_XDECREF(type);
  Py_XDECREF(value);
  Py_XDECREF(traceback);
  return TCL_ERROR;
}

// The commands stay in the interpreter after an `ostrel --python` program
// has ended and finalised Python.
bool PythonRuns(Tcl_Interp* interp)
{
  if (Py_IsInitialized())
  {
    return true;
  }
  Tcl_SetObjResult(interp, Tcl_NewStringObj("Python has ended", -1));
  Tcl_SetErrorCode(interp, "PYTHON", "ENDED", nullptr);
  return false;
}

// The outcome of running Python code: the str() of @a result as the Tcl
// result when @a wantValue, else an empty result; a null result is the
// pending exception's error. Takes @a result.
int Finish(Tcl_Interp* interp, PyObject* result, bool wantValue)
{
  if (!result)
  {
    return ReportException(interp);
  }
  Tcl_Obj* value = nullptr;
  if (wantValue)
  {
    PyObject* text = PyObject_Str(result);
    value = text ? TclString(text) : nullptr;
    Py_XDECREF(text);
  }
  Py_DECREF(result);
  if (wantValue && !value)
  {
    return ReportException(interp);
  }
  if (value)
  {
    Tcl_SetObjResult(interp, value);
  }
  else
  {
    Tcl_ResetResult(interp);
  }
  return TCL_OK;
}

// Compiles and runs Tcl text as Python source in `__main__`, as a module
// (Py_file_input) or as one expression (Py_eval_input).
int RunSource(Tcl_Interp* interp, Tcl_Obj* code, int start)
{
  PyObject* globals = vtkOstrelPython::MainDictionary();
  PyObject* source = globals ? vtkOstrelTkinter::StrFromTclObj(code) : nullptr;
  Py_ssize_t size = 0;
  const char* utf8 = source ? PyUnicode_AsUTF8AndSize(source, &size) : nullptr;
  if (utf8 && std::strlen(utf8) != static_cast<size_t>(size))
  {
    // The compiler takes a C string: a NUL would silently cut the code short.
    PyErr_SetString(PyExc_ValueError, "source code string cannot contain null bytes");
    utf8 = nullptr;
  }
  PyCompilerFlags flags = _PyCompilerFlags_INIT;
  PyObject* result = utf8 ? PyRun_StringFlags(utf8, start, globals, globals, &flags) : nullptr;
  Py_XDECREF(source);
  return Finish(interp, result, start == Py_eval_input);
}

// Puts back a name of `__main__` that a sourced file replaced (@a saved
// null: the name was not there), keeping any pending exception.
void RestoreName(PyObject* globals, const char* name, PyObject* saved)
{
  PyObject* type = nullptr;
  PyObject* value = nullptr;
  PyObject* traceback = nullptr;
  PyErr_Fetch(&type, &value, &traceback);
  if (saved ? PyDict_SetItemString(globals, name, saved) < 0
            : PyDict_DelItemString(globals, name) < 0)
  {
    PyErr_Clear();
  }
  Py_XDECREF(saved);
  PyErr_Restore(type, value, traceback);
}

int ExecCommand(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
  if (objc != 2)
  {
    Tcl_WrongNumArgs(interp, 1, objv, "code");
    return TCL_ERROR;
  }
  return PythonRuns(interp) ? RunSource(interp, objv[1], Py_file_input) : TCL_ERROR;
}

int EvalCommand(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
  if (objc != 2)
  {
    Tcl_WrongNumArgs(interp, 1, objv, "expression");
    return TCL_ERROR;
  }
  return PythonRuns(interp) ? RunSource(interp, objv[1], Py_eval_input) : TCL_ERROR;
}

int SourceCommand(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
  if (objc != 2)
  {
    Tcl_WrongNumArgs(interp, 1, objv, "fileName");
    return TCL_ERROR;
  }
  if (!PythonRuns(interp))
  {
    return TCL_ERROR;
  }
  Tcl_DString native;
  const char* path = Tcl_TranslateFileName(interp, Tcl_GetString(objv[1]), &native);
  if (!path)
  {
    return TCL_ERROR;
  }
  std::string file(path, static_cast<size_t>(Tcl_DStringLength(&native)));
  Tcl_DStringFree(&native);
  PyObject* globals = vtkOstrelPython::MainDictionary();
  if (!globals)
  {
    return ReportException(interp);
  }
  // The file sees its own name in __file__ while it runs, as a script does;
  // the caller's names come back afterwards.
  PyObject* savedFile = PyDict_GetItemString(globals, "__file__");
  PyObject* savedCached = PyDict_GetItemString(globals, "__cached__");
  Py_XINCREF(savedFile);
  Py_XINCREF(savedCached);
  PyObject* result = vtkOstrelPython::RunScript(file);
  RestoreName(globals, "__file__", savedFile);
  RestoreName(globals, "__cached__", savedCached);
  return Finish(interp, result, false);
}

} // namespace

int Ostrelbaseguipython_Init(Tcl_Interp* interp)
{
  if (!Py_IsInitialized())
  {
    // `_tkinter` stays bound to the interpreter that starts Python; a child
    // interpreter may be deleted long before the host ends.
    if (Tcl_GetMaster(interp))
    {
      Tcl_SetObjResult(interp,
        Tcl_NewStringObj("Python can only be started from the host's main interpreter", -1));
      return TCL_ERROR;
    }
    std::string error;
    if (!vtkOstrelPython::StartForTcl(interp, error))
    {
      Tcl_SetObjResult(interp, Tcl_NewStringObj(("cannot start Python: " + error).c_str(), -1));
      return TCL_ERROR;
    }
    StartedHere = true;
    Tcl_CreateEventSource(ThreadSliceSetup, ThreadSliceCheck, nullptr);
  }
  Tcl_CreateObjCommand(interp, "::ostrel::python::exec", ExecCommand, nullptr, nullptr);
  Tcl_CreateObjCommand(interp, "::ostrel::python::eval", EvalCommand, nullptr, nullptr);
  Tcl_CreateObjCommand(interp, "::ostrel::python::source", SourceCommand, nullptr, nullptr);
  return Tcl_PkgProvide(interp, "OstrelBaseGUIPython", OSTREL_PYTHON_PACKAGE_VERSION);
}

void vtkOstrelPythonFinalize()
{
  if (!StartedHere)
  {
    return;
  }
  StartedHere = false;
  Tcl_DeleteEventSource(ThreadSliceSetup, ThreadSliceCheck, nullptr);
  if (Py_IsInitialized())
  {
    Py_CLEAR(ThreadCount);
    // The host's `exit` ends Tcl next: threads that still call into it
    // are refused first.
    vtkOstrelTkinter::RefuseForeignCalls();
    // Python's own clean-up (tkinter's included) still runs Tcl code here:
    // widgets go, Python-made commands are removed from the interpreter.
    Py_FinalizeEx();
  }
}
