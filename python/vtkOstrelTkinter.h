/**
 * @file vtkOstrelTkinter.h
 * @brief The Python module `_tkinter` on the host's Tcl interpreter.
 *
 * The host calls init_mytkinter() with its main interpreter after Python is
 * initialised and before any Python code imports tkinter. The module is
 * entered in sys.modules as "_tkinter", so Python's standard tkinter package
 * uses it; its `create` then binds every interpreter object to the host's
 * interpreter. With a null interpreter the module creates private
 * interpreters, one per `create`.
 *
 * Both functions must be called on the thread that owns the host's
 * interpreter, with the Python lock held.
 */
#ifndef vtkOstrelTkinter_h
#define vtkOstrelTkinter_h

#include <tcl.h>

extern "C"
{
  /** Registers the module `_tkinter`; `interp` may be null. */
  __attribute__((visibility("default"))) void init_mytkinter(Tcl_Interp* interp);
}

/**
 * True for the interpreter given to init_mytkinter() and for every
 * interpreter made by `_tkinter.create` that is still alive; false for null
 * and for any other address. Used to reject interpreter addresses that
 * Python code passes in as plain integers.
 */
__attribute__((visibility("default"))) bool vtkOstrelTkinterIsKnownInterp(Tcl_Interp* interp);

/**
 * Leaves the host interpreter's `exit` command alone: `_tkinter.create`
 * does not delete it and `createcommand` does not replace it (Tk() would put
 * a command raising SystemExit there). A Python program run by the host
 * gives `exit` up, as tkinter expects; a Python started by the host's Tcl
 * scripts must not take from them the command that ends the host. Call it
 * after init_mytkinter(), which resets it.
 */
void vtkOstrelTkinterKeepHostExit();

#endif
