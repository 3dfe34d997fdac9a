/**
 * @file vtkRegistrationTcl.h
 * @brief Tcl binding of the Registration module (package "Registration" 1.0).
 *
 * Registration_Init (the name Tcl's load derives from libRegistration.so)
 * registers vtkRegistrationLogic, vtkRegistrationGUI and the panel's two
 * widgets, and provides the package; it returns TCL_OK.
 */
#ifndef vtkRegistrationTcl_h
#define vtkRegistrationTcl_h

#include "vtkTclClassBinding.h"

VTK_TCL_DECLARE_CLASS_COMMANDS(vtkRegistrationLogic);
VTK_TCL_DECLARE_CLASS_COMMANDS(vtkRegistrationGUI);
VTK_TCL_DECLARE_CLASS_COMMANDS(vtkRegistrationPairTable);

extern "C"
{
  int Registration_Init(Tcl_Interp* interp);
  /** The same as Registration_Init. */
  int Registration_SafeInit(Tcl_Interp* interp);
}

#endif
