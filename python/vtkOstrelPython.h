/**
 * @file vtkOstrelPython.h
 * @brief Runs Python 3.11 inside the host.
 *
 * The host calls vtkOstrelPythonMain() for `ostrel --python ...` with the
 * words after `--python`:
 *
 *   [--private-tcl] script.py [args...]
 *   [--private-tcl] -m module [args...]
 *   [--private-tcl] -c code [args...]
 *
 * It initialises the system's Python 3.11 isolated from the user's
 * environment, keeps the Python lock on the calling (GUI) thread, installs
 * `_tkinter` on `mainInterp` (or with private interpreters under
 * --private-tcl) and `_ostrel`, sets sys.argv, runs the program and returns
 * its exit status (SystemExit honoured; 1 for an uncaught exception, 2 for
 * a bad command line). Python is finalised before it returns.
 */
#ifndef vtkOstrelPython_h
#define vtkOstrelPython_h

#include <tcl.h>

extern "C"
{
  __attribute__((visibility("default"))) int vtkOstrelPythonMain(
    Tcl_Interp* mainInterp, int argc, char** argv);
}

#endif
