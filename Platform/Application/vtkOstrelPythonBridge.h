/**
 * @class vtkOstrelPythonBridge
 * @brief Loads the Python bridge library on first use and runs Python in
 * the host.
 *
 * The host does not link the bridge: Python, NumPy and everything they pull
 * in stay out of the process until `ostrel --python ...` asks for them, so
 * a host that only shows its main window starts without them. Run() opens
 * libOstrelBaseGUIPython.so from the host's library folder through
 * vtkTclLazyLibrary, with global symbol scope (Python's extension modules,
 * NumPy's among them, resolve the interpreter's symbols from the process),
 * and calls its
 * vtkOstrelPythonMain() with the main interpreter and the words after
 * `--python`. Scripts may load the same library later, through its Tcl
 * package OstrelBaseGUIPython (see vtkOstrelPythonPackage.h); Finalize ends
 * the Python such a script started.
 */
#ifndef vtkOstrelPythonBridge_h
#define vtkOstrelPythonBridge_h

#include <tcl.h>

class vtkOstrelPythonBridge
{
public:
  /**
   * Runs Python (see vtkOstrelPython.h for the words) and returns its exit
   * status; 2 with one line on standard error when the bridge cannot be
   * loaded.
   */
  static int Run(Tcl_Interp* interp, int argc, char** argv);

  /**
   * Ends the Python that a script started with `package require
   * OstrelBaseGUIPython`, if any. Does not load the bridge: when no one has
   * loaded it there is nothing to end.
   */
  static void Finalize();

  /** The bridge's file name in the host's library folder. */
  static const char* LibraryName() { return "libOstrelBaseGUIPython.so"; }
};

#endif
