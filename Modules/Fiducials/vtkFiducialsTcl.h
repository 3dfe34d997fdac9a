/**
 * @file vtkFiducialsTcl.h
 * @brief Tcl binding of the Fiducials module (package "Fiducials" 1.0).
 *
 * Fiducials_Init registers vtkFiducialsLogic, vtkFiducialsGUI and the
 * panel's point table, and provides the package; it returns TCL_OK.
 */
#ifndef vtkFiducialsTcl_h
#define vtkFiducialsTcl_h

#include "vtkTclClassBinding.h"

VTK_TCL_DECLARE_CLASS_COMMANDS(vtkFiducialsLogic);
VTK_TCL_DECLARE_CLASS_COMMANDS(vtkFiducialsGUI);
VTK_TCL_DECLARE_CLASS_COMMANDS(vtkFiducialsPointTable);

extern "C"
{
  int Fiducials_Init(Tcl_Interp* interp);
  /** The same as Fiducials_Init. */
  int Fiducials_SafeInit(Tcl_Interp* interp);
}

#endif
