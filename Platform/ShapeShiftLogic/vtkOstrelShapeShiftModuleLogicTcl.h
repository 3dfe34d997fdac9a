/**
 * @file vtkOstrelShapeShiftModuleLogicTcl.h
 * @brief Tcl binding of the ShapeShift logic library.
 *
 * vtkShapeShiftLogic falls through to vtkOstrelModuleLogicCppCommand,
 * vtkXDOCShapeShiftNode to vtkXDOCNodeCppCommand.
 *
 * Vtkostrelshapeshiftmodulelogic_Init initialises the XDOC and OstrelBase
 * packages when they are not present, registers "vtkShapeShiftLogic" and
 * "vtkXDOCShapeShiftNode" with vtkTclCreateNew and provides the package
 * "vtkOstrelShapeShiftModuleLogic" 1.0; it returns TCL_OK. It is safe to call
 * again on the same interpreter (every ShapeShift panel does): later calls
 * change nothing.
 */
#ifndef vtkOstrelShapeShiftModuleLogicTcl_h
#define vtkOstrelShapeShiftModuleLogicTcl_h

#include "vtkTclClassBinding.h"

VTK_TCL_DECLARE_CLASS_COMMANDS(vtkShapeShiftLogic);
VTK_TCL_DECLARE_CLASS_COMMANDS(vtkXDOCShapeShiftNode);

extern "C"
{
  int Vtkostrelshapeshiftmodulelogic_Init(Tcl_Interp* interp);
  int Vtkostrelshapeshiftmodulelogic_SafeInit(Tcl_Interp* interp);
}

#endif
