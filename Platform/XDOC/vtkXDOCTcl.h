/**
 * @file vtkXDOCTcl.h
 * @brief Tcl binding of the XDOC classes (package "XDOC" 1.0).
 *
 * Each class has the two procedures of the shared binding (Platform/vtkTcl):
 * cls##CppCommand, the dispatcher that subclasses in other libraries fall
 * through to, and cls##Command, the instance command procedure. Super chains
 * follow the C++ classes down to vtkObjectCppCommand.
 *
 * Xdoc_Init registers every class with vtkTclCreateNew and provides the
 * package "XDOC" 1.0 (initialising the "vtk" package first when it is not
 * present). Calling it again on the same interpreter does nothing more.
 */
#ifndef vtkXDOCTcl_h
#define vtkXDOCTcl_h

#include "vtkTclClassBinding.h"

VTK_TCL_DECLARE_CLASS_COMMANDS(vtkXDOCScene);
VTK_TCL_DECLARE_CLASS_COMMANDS(vtkXDOCNode);
VTK_TCL_DECLARE_CLASS_COMMANDS(vtkXDOCTransformableNode);
VTK_TCL_DECLARE_CLASS_COMMANDS(vtkXDOCStorableNode);
VTK_TCL_DECLARE_CLASS_COMMANDS(vtkXDOCDisplayableNode);
VTK_TCL_DECLARE_CLASS_COMMANDS(vtkXDOCModelNode);
VTK_TCL_DECLARE_CLASS_COMMANDS(vtkXDOCDisplayNode);
VTK_TCL_DECLARE_CLASS_COMMANDS(vtkXDOCModelDisplayNode);
VTK_TCL_DECLARE_CLASS_COMMANDS(vtkXDOCStorageNode);
VTK_TCL_DECLARE_CLASS_COMMANDS(vtkXDOCModelStorageNode);
VTK_TCL_DECLARE_CLASS_COMMANDS(vtkXDOCTransformNode);
VTK_TCL_DECLARE_CLASS_COMMANDS(vtkXDOCLinearTransformNode);
VTK_TCL_DECLARE_CLASS_COMMANDS(vtkXDOCFiducialListNode);
VTK_TCL_DECLARE_CLASS_COMMANDS(vtkObserverManager);

extern "C"
{
  /** Package "XDOC" 1.0: registers the XDOC classes. Returns TCL_OK. */
  int Xdoc_Init(Tcl_Interp* interp);
  /** The same as Xdoc_Init. */
  int Xdoc_SafeInit(Tcl_Interp* interp);
}

#endif
