/**
 * @file vtkOstrelNumPy.h
 * @brief The Python module `_ostrel`: NumPy arrays and VTK images or data
 * arrays, and Python callables observing VTK events.
 *
 * VTK objects are named by their Tcl names in an interpreter known to
 * `_tkinter` (its `interpaddr()`); the functions view VTK memory as NumPy
 * arrays without copying, copy NumPy arrays into VTK objects and attach
 * Python callables as VTK observers.
 *
 * The host calls init_ostrel() once, after Python is initialised and after
 * init_mytkinter(), on the thread that holds the Python lock. It binds
 * NumPy's C interface and enters the module in sys.modules as "_ostrel".
 * When NumPy cannot be bound it prints the reason, leaves ImportError
 * "numpy.core.multiarray failed to import" pending and creates no module;
 * the caller checks PyErr_Occurred().
 */
#ifndef vtkOstrelNumPy_h
#define vtkOstrelNumPy_h

extern "C"
{
  /** Creates the module `_ostrel` and enters it in sys.modules. */
  __attribute__((visibility("default"))) void init_ostrel(void);
}

#endif
