/**
 * @file vtkShapeShiftTcl.h
 * @brief Tcl binding of vtkShapeShiftGUI and the package "ShapeShift" 5.6.
 *
 * The dispatcher falls through to the host's vtkOstrelModuleGUICppCommand.
 * Shapeshift_Init (the name Tcl's load derives from libShapeShift.so)
 * registers the class command "vtkShapeShiftGUI", whose factory is
 * GetLoadableModuleGUI, and provides the package; it returns TCL_OK.
 */
#ifndef vtkShapeShiftTcl_h
#define vtkShapeShiftTcl_h

#include "vtkTclClassBinding.h"

VTK_TCL_DECLARE_CLASS_COMMANDS(vtkShapeShiftGUI);

extern "C"
{
  int Shapeshift_Init(Tcl_Interp* interp);
  /** The same as Shapeshift_Init. */
  int Shapeshift_SafeInit(Tcl_Interp* interp);
}

#endif
