/**
 * @file vtkOstrelPythonPackage.h
 * @brief The Tcl package OstrelBaseGUIPython: Python for the host's Tcl
 * scripts.
 *
 * `package require OstrelBaseGUIPython` loads this library with global
 * symbol scope (its package index uses `load -global`, as Python's extension
 * modules need the interpreter's symbols) and calls
 * Ostrelbaseguipython_Init(). When Python is not running yet, it is started
 * as `ostrel --python` starts it (see vtkOstrelPython::StartForTcl), with
 * `_tkinter` bound to the requiring interpreter; under `ostrel --python`
 * the running Python is used. Either way the interpreter gets:
 *
 *   ::ostrel::python::exec code        statements, in `__main__`'s namespace
 *   ::ostrel::python::eval expression  the str() of the expression's value
 *   ::ostrel::python::source fileName  the file run as a script in `__main__`
 *
 * A Python exception (SystemExit included: it never ends the host from
 * here) is a Tcl error whose message is the exception's last line as Python
 * prints it, whose -errorinfo holds the Python traceback and whose
 * -errorcode is {PYTHON <exception type>}.
 *
 * Python started by the package keeps its lock on the interpreter's thread,
 * as under `--python`: Tcl calls into Python and Python-made Tcl commands
 * and timers run without taking it. While the host's event loop waits and
 * other Python threads live, an event source gives the lock up in short
 * slices. The host ends that Python with vtkOstrelPythonFinalize() before
 * it deletes the interpreter.
 */
#ifndef vtkOstrelPythonPackage_h
#define vtkOstrelPythonPackage_h

#include <tcl.h>

extern "C"
{
  /** The package's initialiser, for Tcl's `load`. */
  __attribute__((visibility("default"))) int Ostrelbaseguipython_Init(Tcl_Interp* interp);

  /**
   * Finalises the Python that the package started, once, on the thread that
   * started it, while its interpreter is still alive; does nothing when the
   * package started none (`ostrel --python` finalises its own).
   */
  __attribute__((visibility("default"))) void vtkOstrelPythonFinalize(void);
}

#endif
