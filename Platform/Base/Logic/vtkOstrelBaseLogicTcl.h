/**
 * @file vtkOstrelBaseLogicTcl.h
 * @brief Tcl binding of the base logic classes (package "OstrelBase" 1.0).
 *
 * Dispatchers, built with the shared binding (Platform/vtkTcl), chain
 * vtkOstrelModelsLogic -> vtkOstrelModuleLogic -> vtkOstrelLogic -> vtkObject
 * and vtkOstrelApplicationLogic -> vtkOstrelLogic. Module logics in other
 * libraries fall through to vtkOstrelModuleLogicCppCommand.
 *
 * Ostrelbaselogic_Init (the name Tcl's load derives from
 * libOstrelBaseLogic.so) initialises the XDOC package when it is not present,
 * registers the four classes and provides "OstrelBase" 1.0. Calling it again
 * on the same interpreter does nothing more.
 */
#ifndef vtkOstrelBaseLogicTcl_h
#define vtkOstrelBaseLogicTcl_h

#include "vtkTclClassBinding.h"

VTK_TCL_DECLARE_CLASS_COMMANDS(vtkOstrelLogic);
VTK_TCL_DECLARE_CLASS_COMMANDS(vtkOstrelApplicationLogic);
VTK_TCL_DECLARE_CLASS_COMMANDS(vtkOstrelModuleLogic);
VTK_TCL_DECLARE_CLASS_COMMANDS(vtkOstrelModelsLogic);

extern "C"
{
  int Ostrelbaselogic_Init(Tcl_Interp* interp);
  int Ostrelbaselogic_SafeInit(Tcl_Interp* interp);
}

#endif
