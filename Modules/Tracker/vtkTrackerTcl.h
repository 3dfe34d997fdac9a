/**
 * @file vtkTrackerTcl.h
 * @brief Tcl binding of the Tracker module's classes and the package "Tracker" 5.6.
 *
 * Tracker_Init (the name Tcl's load derives from libTracker.so) requires
 * TRKIGTLink (the stream's class command), registers vtkTrackerGUI (whose
 * factory is GetLoadableModuleGUI), vtkTrackerLogic and the panel's device
 * widget class (its check is the shared vtkKWCheckButton), and provides the package.
 */
#ifndef vtkTrackerTcl_h
#define vtkTrackerTcl_h

#include "vtkTclClassBinding.h"

VTK_TCL_DECLARE_CLASS_COMMANDS(vtkTrackerGUI);
VTK_TCL_DECLARE_CLASS_COMMANDS(vtkTrackerLogic);
VTK_TCL_DECLARE_CLASS_COMMANDS(vtkTrackerDeviceMenu);

extern "C"
{
  int Tracker_Init(Tcl_Interp* interp);
  /** The same as Tracker_Init. */
  int Tracker_SafeInit(Tcl_Interp* interp);
}

#endif
