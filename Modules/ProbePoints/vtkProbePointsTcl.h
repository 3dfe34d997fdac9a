/**
 * @file vtkProbePointsTcl.h
 * @brief Tcl binding of the ProbePoints classes (package "ProbePoints" 5.6).
 *
 * vtkProbePointsLogic falls through to the host's module logic dispatcher,
 * vtkProbePointsGUI to the host's module GUI dispatcher. Probepoints_Init is
 * the name Tcl's load derives from libProbePoints.so and the one the
 * module description names.
 */
#ifndef vtkProbePointsTcl_h
#define vtkProbePointsTcl_h

#include "vtkTclClassBinding.h"

VTK_TCL_DECLARE_CLASS_COMMANDS(vtkProbePointsLogic);
VTK_TCL_DECLARE_CLASS_COMMANDS(vtkProbePointsGUI);

extern "C"
{
  /** Registers vtkProbePointsLogic and vtkProbePointsGUI, provides "ProbePoints" 5.6. */
  int Probepoints_Init(Tcl_Interp* interp);
  /** The same as Probepoints_Init. */
  int Probepoints_SafeInit(Tcl_Interp* interp);
}

#endif
