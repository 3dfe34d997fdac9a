/**
 * @file vtkOstrelPythonInternal.h
 * @brief What `ostrel --python` and the Tcl package OstrelBaseGUIPython
 * share: bringing Python up on the host's interpreter and running a file in
 * `__main__`.
 *
 * Only the bridge's own source files include this header.
 */
#ifndef vtkOstrelPythonInternal_h
#define vtkOstrelPythonInternal_h

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <tcl.h>

#include <string>

namespace vtkOstrelPython
{

/**
 * Initialises Python as `ostrel --python -c ...` does (the system's Python,
 * isolated; the same sys.path; `_tkinter` on @a interp, `_ostrel`) but
 * with SIGINT left to the host (no KeyboardInterrupt), and leaves the
 * Python lock with the
 * calling thread. `_tkinter` leaves the host's `exit` in place. False, with
 * the reason in @a error, when Python cannot start or has already run in
 * this process.
 */
bool StartForTcl(Tcl_Interp* interp, std::string& error);

/** The namespace of `__main__` (borrowed), or null with an exception. */
PyObject* MainDictionary();

/**
 * Runs a file as a script in `__main__`, whose `__file__` it sets; the
 * result of PyRun_FileExFlags (null with an exception).
 */
PyObject* RunScript(const std::string& fileName);

} // namespace vtkOstrelPython

#endif
