// Python 3.11 embedded in the host: `ostrel --python ...`, and the start
// the Tcl package OstrelBaseGUIPython shares with it.
#include "vtkOstrelPython.h"
#include "vtkOstrelPythonInternal.h"

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "vtkOstrelNumPy.h"
#include "vtkOstrelTkinter.h"
#include "vtkOstrelTkinterInternal.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

extern "C" void init_ostrelvtk(void);

namespace
{

// The system's Python; never whatever `python3` is first on PATH.
const wchar_t PythonExecutable[] = L"/usr/bin/python3.11";
const char DistPackages[] = "/usr/lib/python3/dist-packages";
const char Usage[] =
  "usage: ostrel --python [--private-tcl] (script.py | -m module | -c code | ) [args ...]\n";

// Python can be initialised once per process: NumPy, among others, cannot
// be set up again after a finalisation.
bool EverInitialized = false;

enum class RunMode
{
  Interactive,
  Script,
  Module,
  Command
};

struct CommandLine
{
  bool PrivateTcl = false;
  RunMode Mode = RunMode::Interactive;
  std::string Target;           // script path, module name or code
  std::vector<std::string> Argv; // sys.argv
};

bool ParseCommandLine(int argc, char** argv, CommandLine& line)
{
  int i = 0;
  if (i < argc && std::strcmp(argv[i], "--private-tcl") == 0)
  {
    line.PrivateTcl = true;
    ++i;
  }
  if (i >= argc)
  {
    line.Argv.emplace_back("");
    return true;
  }
  const char* word = argv[i];
  if (std::strcmp(word, "-m") == 0 || std::strcmp(word, "-c") == 0)
  {
    if (i + 1 >= argc)
    {
      std::fprintf(stderr, "Argument expected for the %s option\n%s", word, Usage);
      return false;
    }
    line.Mode = word[1] == 'm' ? RunMode::Module : RunMode::Command;
    line.Target = argv[i + 1];
    // runpy replaces "-m" with the module's path.
    line.Argv.emplace_back(word);
    i += 2;
  }
  else if (word[0] == '-' && word[1] != '\0')
  {
    std::fprintf(stderr, "Unknown option: %s\n%s", word, Usage);
    return false;
  }
  else
  {
    line.Mode = RunMode::Script;
    line.Target = word;
    line.Argv.emplace_back(word);
    i += 1;
  }
  for (; i < argc; ++i)
  {
    line.Argv.emplace_back(argv[i]);
  }
  return true;
}

// False with the reason in @a error.
bool InitializePython(const CommandLine& line, bool signalHandlers, std::string& error)
{
  PyConfig config;
  // Isolated: no PYTHON* variables, no user site; the system's prefix.
  PyConfig_InitIsolatedConfig(&config);
  config.install_signal_handlers = signalHandlers ? 1 : 0;
  config.parse_argv = 0;
  PyStatus status = PyConfig_SetString(&config, &config.program_name, PythonExecutable);
  std::vector<char*> argv;
  for (const std::string& word : line.Argv)
  {
    argv.push_back(const_cast<char*>(word.c_str()));
  }
  if (!PyStatus_Exception(status))
  {
    status = PyConfig_SetBytesArgv(&config, static_cast<Py_ssize_t>(argv.size()), argv.data());
  }
  if (!PyStatus_Exception(status))
  {
    status = Py_InitializeFromConfig(&config);
  }
  PyConfig_Clear(&config);
  if (PyStatus_Exception(status))
  {
    error = status.err_msg ? status.err_msg : "unknown error";
    return false;
  }
  EverInitialized = true;
  return true;
}

// The folder "python" beside this library, where the bridge's own modules
// (ostreltk) are; empty when the library's path is unknown.
std::string BridgeModuleFolder()
{
  Dl_info info;
  if (!dladdr(reinterpret_cast<void*>(&vtkOstrelPythonMain), &info) || !info.dli_fname)
  {
    return std::string();
  }
  char* resolved = realpath(info.dli_fname, nullptr);
  std::string library = resolved ? resolved : info.dli_fname;
  std::free(resolved);
  std::string::size_type slash = library.rfind('/');
  return slash == std::string::npos ? std::string() : library.substr(0, slash) + "/python";
}

bool AppendToPath(PyObject* path, const std::string& folder)
{
  PyObject* entry = PyUnicode_DecodeFSDefault(folder.c_str());
  int present = entry ? PySequence_Contains(path, entry) : -1;
  bool ok = present == 1 || (present == 0 && PyList_Append(path, entry) == 0);
  Py_XDECREF(entry);
  return ok;
}

// Debian's dist-packages, where numpy, hypothesis and tkinter live, and the
// bridge's own modules on sys.path.
bool AddDistPackages()
{
  PyObject* path = PySys_GetObject("path"); // borrowed
  if (!path || !PyList_Check(path))
  {
    PyErr_SetString(PyExc_RuntimeError, "sys.path is missing");
    return false;
  }
  std::string bridge = BridgeModuleFolder();
  return AppendToPath(path, DistPackages) && (bridge.empty() || AppendToPath(path, bridge));
}

// The script's folder (or the working folder) first on sys.path, as Python
// does. Done after the bridge modules are set up, so that a script named like
// a standard module (inspect.py, say) cannot stand in for it while NumPy loads.
bool InsertScriptFolder(const CommandLine& line)
{
  PyObject* path = PySys_GetObject("path"); // borrowed
  if (!path || !PyList_Check(path))
  {
    PyErr_SetString(PyExc_RuntimeError, "sys.path is missing");
    return false;
  }
  std::string first;
  if (line.Mode == RunMode::Script)
  {
    char* resolved = realpath(line.Target.c_str(), nullptr);
    std::string script = resolved ? resolved : line.Target;
    std::free(resolved);
    std::string::size_type slash = script.rfind('/');
    first = slash == std::string::npos ? "" : script.substr(0, slash == 0 ? 1 : slash);
  }
  else if (line.Mode == RunMode::Module)
  {
    char* cwd = getcwd(nullptr, 0);
    first = cwd ? cwd : "";
    std::free(cwd);
  }
  PyObject* entry = PyUnicode_DecodeFSDefault(first.c_str());
  if (!entry || PyList_Insert(path, 0, entry) < 0)
  {
    Py_XDECREF(entry);
    return false;
  }
  Py_DECREF(entry);
  return true;
}

// The exit status for the exception that ended the program, which it clears.
int ExitStatusOfError()
{
  if (!PyErr_ExceptionMatches(PyExc_SystemExit))
  {
    int status = PyErr_ExceptionMatches(PyExc_KeyboardInterrupt) ? 130 : 1;
    PyErr_Print();
    return status;
  }
  PyObject* type = nullptr;
  PyObject* value = nullptr;
  PyObject* traceback = nullptr;
  PyErr_Fetch(&type, &value, &traceback);
  PyErr_NormalizeException(&type, &value, &traceback);
  PyObject* code = value ? PyObject_GetAttrString(value, "code") : nullptr;
  int status = 0;
  if (!code)
  {
    PyErr_Clear();
  }
  else if (code == Py_None)
  {
    status = 0;
  }
  else if (PyLong_Check(code))
  {
    int overflow = 0;
    long number = PyLong_AsLongAndOverflow(code, &overflow);
    status = overflow || number > INT_MAX || number < INT_MIN ? 1 : static_cast<int>(number);
    PyErr_Clear();
  }
  else
  {
    // As Python does: any other code is printed and gives status 1.
    PyObject* err = PySys_GetObject("stderr");
    if (err && err != Py_None && PyFile_WriteObject(code, err, Py_PRINT_RAW) == 0)
    {
      PyFile_WriteString("\n", err);
    }
    PyErr_Clear();
    status = 1;
  }
  Py_XDECREF(code);
  Py_XDECREF(type);
  Py_XDECREF(value);
  Py_XDECREF(traceback);
  return status;
}

using vtkOstrelPython::MainDictionary;
using vtkOstrelPython::RunScript;

PyObject* RunModule(const std::string& moduleName)
{
  PyObject* runpy = PyImport_ImportModule("runpy");
  if (!runpy)
  {
    return nullptr;
  }
  PyObject* result =
    PyObject_CallMethod(runpy, "_run_module_as_main", "si", moduleName.c_str(), 1);
  Py_DECREF(runpy);
  return result;
}

PyObject* RunCommand(const std::string& code)
{
  PyObject* globals = MainDictionary();
  if (!globals)
  {
    return nullptr;
  }
  PyCompilerFlags flags = _PyCompilerFlags_INIT;
  return PyRun_StringFlags(code.c_str(), Py_file_input, globals, globals, &flags);
}

int RunInteractive()
{
  if (isatty(0))
  {
    PyObject* readline = PyImport_ImportModule("readline"); // line editing, as python3 has
    if (!readline)
    {
      PyErr_Clear();
    }
    Py_XDECREF(readline);
  }
  PyCompilerFlags flags = _PyCompilerFlags_INIT;
  return PyRun_InteractiveLoopFlags(stdin, "<stdin>", &flags) == 0 ? 0 : 1;
}

int Run(const CommandLine& line)
{
  PyObject* result = nullptr;
  switch (line.Mode)
  {
    case RunMode::Interactive:
      return RunInteractive();
    case RunMode::Script:
      result = RunScript(line.Target);
      break;
    case RunMode::Module:
      result = RunModule(line.Target);
      break;
    case RunMode::Command:
      result = RunCommand(line.Target);
      break;
  }
  if (!result)
  {
    return ExitStatusOfError();
  }
  Py_DECREF(result);
  return 0;
}

// The bridge on a running Python: sys.path, `_tkinter` on @a tkinterInterp
// (null: private interpreters), `_ostrel`, then the script's folder first on
// sys.path. False, with a Python exception, when sys.path cannot be set up.
bool SetUpBridge(Tcl_Interp* tkinterInterp, const CommandLine& line)
{
  if (!AddDistPackages())
  {
    return false;
  }
  init_mytkinter(tkinterInterp);
  if (PyErr_Occurred())
  {
    PyErr_Print();
  }
  // Without NumPy, _ostrel is missing; everything else still runs.
  init_ostrel();
  if (PyErr_Occurred())
  {
    PyErr_Print();
  }
  // The host's VTK objects as vtkmodules objects, for the ostrel package.
  init_ostrelvtk();
  return InsertScriptFolder(line);
}

// Python's signal module takes SIGINT for KeyboardInterrupt when it is
// first imported (and much of the standard library imports it), even with
// Python's signal handlers off. A host that runs its own event loop would
// then ignore Ctrl-C; so the module is imported now and SIGINT given back
// the disposition it had. False with a Python exception.
bool KeepInterruptWithHost()
{
  PyOS_sighandler_t before = PyOS_getsig(SIGINT);
  PyObject* module = PyImport_ImportModule("signal");
  if (!module)
  {
    return false;
  }
  bool ok = true;
  if (before == SIG_DFL || before == SIG_IGN)
  {
    PyObject* handler = PyObject_GetAttrString(module, before == SIG_DFL ? "SIG_DFL" : "SIG_IGN");
    PyObject* old =
      handler ? PyObject_CallMethod(module, "signal", "iO", SIGINT, handler) : nullptr;
    ok = old != nullptr;
    Py_XDECREF(old);
    Py_XDECREF(handler);
  }
  Py_DECREF(module);
  return ok;
}

} // namespace

PyObject* vtkOstrelPython::MainDictionary()
{
  PyObject* main = PyImport_AddModule("__main__"); // borrowed
  return main ? PyModule_GetDict(main) : nullptr;  // borrowed
}

PyObject* vtkOstrelPython::RunScript(const std::string& fileName)
{
  PyObject* globals = MainDictionary();
  if (!globals)
  {
    return nullptr;
  }
  FILE* file = std::fopen(fileName.c_str(), "rb");
  if (!file)
  {
    return PyErr_SetFromErrnoWithFilename(PyExc_OSError, fileName.c_str());
  }
  // A folder opens for reading but holds no statements: it would "run"
  // as an empty script.
  struct stat st;
  if (fstat(fileno(file), &st) == 0 && S_ISDIR(st.st_mode))
  {
    std::fclose(file);
    errno = EISDIR;
    return PyErr_SetFromErrnoWithFilename(PyExc_OSError, fileName.c_str());
  }
  PyObject* name = PyUnicode_DecodeFSDefault(fileName.c_str());
  if (!name || PyDict_SetItemString(globals, "__file__", name) < 0 ||
    PyDict_SetItemString(globals, "__cached__", Py_None) < 0)
  {
    Py_XDECREF(name);
    std::fclose(file);
    return nullptr;
  }
  Py_DECREF(name);
  PyCompilerFlags flags = _PyCompilerFlags_INIT;
  return PyRun_FileExFlags(file, fileName.c_str(), Py_file_input, globals, globals, 1, &flags);
}

bool vtkOstrelPython::StartForTcl(Tcl_Interp* interp, std::string& error)
{
  if (EverInitialized)
  {
    error = "Python has ended in this process and cannot start again";
    return false;
  }
  // As `ostrel --python -c ...` with no words: sys.argv [''] and the working
  // folder first on sys.path. Python's signal handlers stay out: Ctrl-C
  // must still end a host that runs its own event loop.
  CommandLine line;
  line.Argv.emplace_back("");
  if (!InitializePython(line, false, error))
  {
    return false;
  }
  if (!KeepInterruptWithHost() || !SetUpBridge(interp, line))
  {
    PyErr_Print();
    Py_FinalizeEx();
    error = "cannot set up the bridge's modules";
    return false;
  }
  vtkOstrelTkinterKeepHostExit();
  return true;
}

int vtkOstrelPythonMain(Tcl_Interp* mainInterp, int argc, char** argv)
{
  CommandLine line;
  if (!ParseCommandLine(argc, argv, line))
  {
    return 2;
  }
  std::string error;
  if (!InitializePython(line, true, error))
  {
    std::fprintf(stderr, "ostrel: cannot initialise Python: %s\n", error.c_str());
    return 1;
  }
  int status = 1;
  if (SetUpBridge(line.PrivateTcl ? nullptr : mainInterp, line))
  {
    status = Run(line);
  }
  else
  {
    PyErr_Print();
  }
  // Threads of the program may still call into Tcl: they are refused before
  // Python and then Tcl end under them.
  vtkOstrelTkinter::RefuseForeignCalls();
  if (Py_FinalizeEx() < 0)
  {
    status = 120;
  }
  return status;
}
