// The host program: starts the host, runs a script, Tcl code, Python or the
// event loop, and ends the host.
#include "vtkOstrelHost.h"
#include "vtkOstrelOutputWindow.h"

#ifdef OSTREL_WITH_PYTHON
#include "vtkOstrelPythonBridge.h"
#endif

#include <tcl.h>
#include <vtkVersion.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
// Printed to stdout by --help and to stderr by Fail. The load order it promises is the order in
// which main fills moduleDirs, so the two have to change together.
const char* Usage =
  "usage: ostrel [options] [script.tcl [arg ...]]\n"
  "       ostrel [options] -c code [arg ...]\n"
  "       ostrel [options] --python (script.py | -m module | -c code) [arg ...]\n"
  "\n"
  "Starts the host (Tcl/Tk interpreter, application, scene, main window) and\n"
  "loads the module plug-ins, then:\n"
  "  script.tcl        evaluates the script (argv holds the args), then runs the\n"
  "                    event loop until `exit` or the main window is closed\n"
  "  -c code           evaluates the Tcl code, then ends\n"
  "  --python ...      runs Python with the words that follow, then ends with its status\n"
  "  (nothing)         shows the first module (or --module's) and runs the event loop\n"
  "\n"
  "options:\n"
  "  --modules PATH        also load the plug-ins of folder PATH (or the plug-in\n"
  "                        file PATH); may be repeated\n"
  "  --no-default-modules  do not load the plug-ins of <build>/lib/Modules\n"
  "  --screenshot FILE     after the script or code (or startup), write a picture\n"
  "                        of the main window to FILE (.png or .ppm) and end\n"
  "  --test                run a tcltest script: end after it, with status 1 when\n"
  "                        a test failed\n"
  "  --module NAME         show module NAME before the script runs (else the\n"
  "                        event loop starts on the first module loaded)\n"
  "  --version             print the version and end\n"
  "  --help, -h            print this text\n"
  "\n"
  "Python options (right after --python):\n"
  "  --private-tcl         give tkinter private Tcl interpreters instead of the\n"
  "                        host's (for programs that make and destroy many Tk roots)\n"
  "  -m module, -c code    as for python3\n"
  "\n"
  "Plug-ins are loaded from the --modules paths, then the folders listed in\n"
  "OSTREL_MODULE_PATH (separated by ':'), then <build>/lib/Modules.\n"
  "Scripts reach the host through ::ostrel (see the README).\n";

std::string LibDirOf(const char*)
{
  return vtkOstrelHost::GetLibraryDirectory();
}

// Why @a file cannot be read as a script ("" when it can).
std::string Unreadable(const std::string& file)
{
  // Opening the file tests existence and permission in one go, and strerror then gives the
  // system's own reason.
  int fd = open(file.c_str(), O_RDONLY);
  if (fd < 0)
  {
    return std::strerror(errno);
  }
  struct stat st;
  // A folder can be opened read-only without an error, so it has to be caught by its type. The
  // error is kept in a variable because close may change errno.
  int error = fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
  close(fd);
  return error ? std::strerror(error) : std::string();
}

// Status 2 stands for a wrong command line; failures while starting or running give 1.
int Fail(const char* message)
{
  std::fprintf(stderr, "ostrel: %s\n%s", message, Usage);
  return 2;
}
}

// Reads the options up to the first word that decides what to run, collects the plug-in paths,
// starts the host and then takes one branch: Python, script, code or event loop. Before the host
// exists errors return at once; afterwards each branch only sets status, so that the shutdown at
// the end is always reached.
int main(int argc, char** argv)
{
  std::vector<std::string> moduleDirs;
  bool defaultModules = true;
  bool test = false;
  std::string screenshot;
  bool haveScreenshot = false;
  std::string startModule;
  std::string script;
  std::string code;
  bool haveCode = false;
  bool python = false;
  std::vector<std::string> rest;
  std::vector<char*> pythonArgs;

  int i = 1;
  for (; i < argc; ++i)
  {
    std::string a = argv[i];
    if (a == "--help" || a == "-h")
    {
      std::fputs(Usage, stdout);
      return 0;
    }
    else if (a == "--version")
    {
      std::printf("ostrel %s (VTK %s, Tcl/Tk %s)\n", OSTREL_VERSION, vtkVersion::GetVTKVersion(), TCL_PATCH_LEVEL);
      return 0;
    }
    else if (a == "--modules" || a == "--screenshot" || a == "--module")
    {
      if (i + 1 >= argc)
      {
        return Fail((a + " needs a value").c_str());
      }
      // For --modules this is a reference to a new empty element of the vector, which the next
      // statement fills, so repeated options keep their order. The following word is taken as the
      // value even if it starts with a dash.
      std::string& value = a == "--screenshot" ? screenshot : a == "--module" ? startModule
                                                                           : moduleDirs.emplace_back();
      value = argv[++i];
      if (a == "--screenshot")
      {
        // Checked while parsing, so that a wrong file ending is reported before a long script has
        // run.
        std::string why = vtkOstrelHost::ScreenshotFormatProblem(value);
        if (!why.empty())
        {
          return Fail(("--screenshot: " + why).c_str());
        }
        haveScreenshot = true;
      }
    }
    else if (a == "--no-default-modules")
    {
      defaultModules = false;
    }
    else if (a == "--test")
    {
      test = true;
    }
    else if (a == "-c")
    {
      if (i + 1 >= argc)
      {
        return Fail("-c needs the code");
      }
      // Both steps of i matter: with -c code x y, i goes from 1 to the code at 2 and then to 3, so
      // the arguments passed on are x and y.
      code = argv[++i];
      haveCode = true;
      ++i;
      break;
    }
    else if (a == "--python")
    {
      // Parsing stops here, so the words after --python, such as -m or -c, reach Python unread.
      python = true;
      ++i;
      break;
    }
    else if (a.size() > 1 && a[0] == '-')
    {
      // A lone dash is not an option and goes on to be taken as the script name.
      return Fail(("unknown option " + a).c_str());
    }
    else
    {
      // Options have to stand before the script: in s.tcl --test, the second word is an argument
      // of the script.
      script = a;
      ++i;
      break;
    }
  }
  if (!script.empty())
  {
    // Tested before the host starts, so a mistyped name fails without a window being opened.
    std::string why = Unreadable(script);
    if (!why.empty())
    {
      std::fprintf(stderr, "ostrel: cannot read script %s: %s\n", script.c_str(), why.c_str());
      return 1;
    }
  }
  // The remaining words are kept in two forms: copies for the host's argument list and the
  // original pointers for Python, which stay valid until main ends.
  for (; i < argc; ++i)
  {
    rest.emplace_back(argv[i]);
    pythonArgs.push_back(argv[i]);
  }
#ifndef OSTREL_WITH_PYTHON
  if (python)
  {
    std::fprintf(stderr, "ostrel: this build has no Python\n");
    return 2;
  }
#endif

  if (const char* path = std::getenv("OSTREL_MODULE_PATH"))
  {
    std::string list = path;
    size_t start = 0;
    // With /a::/b the loop finds /a, skips the empty piece and ends with /b. Using <= lets a list
    // that ends in a colon make one last pass, in which substr at the very end gives an empty
    // text.
    while (start <= list.size())
    {
      size_t colon = list.find(':', start);
      std::string dir = list.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
      if (!dir.empty())
      {
        moduleDirs.push_back(dir);
      }
      if (colon == std::string::npos)
      {
        break;
      }
      start = colon + 1;
    }
  }
  if (defaultModules)
  {
    // Added last, after the --modules paths and those from the environment.
    moduleDirs.push_back(LibDirOf(argv[0]) + "/Modules");
  }

  vtkOstrelOutputWindow::Install();
  vtkOstrelHost* host = vtkOstrelHost::New();
  int status = 0;
  // The short circuit keeps EnterModule from running on a host that did not start. A module that
  // cannot be shown is as fatal as a failed start, for Python runs too.
  if (!host->Initialize(argv[0], moduleDirs) || (!startModule.empty() && !host->EnterModule(startModule)))
  {
    status = 1;
  }
  else if (python)
  {
#ifdef OSTREL_WITH_PYTHON
    host->SetArguments(argv[0], rest);
    // Python gets an argv of the usual C form, with a null after the last word. The null is not
    // counted, hence the size less one in the call.
    pythonArgs.push_back(nullptr);
    status = vtkOstrelPythonBridge::Run(host->GetInterp(),
      static_cast<int>(pythonArgs.size()) - 1, pythonArgs.data());
#endif
  }
  else
  {
    int rc = TCL_OK;
    if (!script.empty())
    {
      host->SetArguments(script, rest);
      if (test)
      {
        // Has to come before the script is evaluated, since the test result is asked for
        // afterwards through TestExitCode.
        host->PrepareTestRun();
      }
      rc = host->EvaluateFile(script);
    }
    else if (haveCode)
    {
      host->SetArguments(argv[0], rest);
      rc = host->EvaluateText(code);
    }
    else
    {
      host->SetArguments(argv[0], rest);
    }

    // A requested exit is looked at before rc, so its code decides the status even if the
    // evaluation did not return TCL_OK.
    if (host->GetExitRequested())
    {
      // tcltest's cleanupTests itself calls exit (status 0) when Tk is loaded.
      status = host->GetExitCode();
      // Only a 0 is replaced by the test result; a script that calls exit 3 still ends with 3.
      if (test && status == 0)
      {
        status = host->TestExitCode();
      }
    }
    else if (rc != TCL_OK)
    {
      // After an error there is neither a picture nor an event loop; the program ends with 1.
      status = 1;
    }
    else if (haveScreenshot)
    {
      status = host->TakeScreenshot(screenshot) ? 0 : 1;
      // Asked again because an exit may have been requested while the picture was being made.
      if (host->GetExitRequested())
      {
        status = host->GetExitCode();
      }
    }
    else if (test)
    {
      status = host->TestExitCode();
    }
    else if (!haveCode)
    {
      // Reached with a script that ended normally or with nothing to run. Code given with -c
      // matches no branch here, so the program ends with status 0.
      host->EnterFirstModuleIfNone();
      host->RunEventLoop();
      status = host->GetExitRequested() ? host->GetExitCode() : 0;
    }
  }
  // The host is shut down and released while Tcl still works. Tcl_Finalize comes last, as no Tcl
  // call may follow it.
  host->Finalize();
  host->Delete();
  Tcl_Finalize();
  return status;
}
