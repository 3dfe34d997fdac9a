/**
 * @file vtkTRKTcl.h
 * @brief Tcl binding of the TRK classes (package "TRK" 5.6).
 *
 * Each class has the two procedures of the shared binding: cls##CppCommand,
 * the dispatcher that wrapped subclasses in other libraries fall through to,
 * and cls##Command, the instance command procedure.
 */
#ifndef vtkTRKTcl_h
#define vtkTRKTcl_h

#include <vtkTclClassBinding.h>

VTK_TCL_DECLARE_CLASS_COMMANDS(vtkTRKDataManager);
VTK_TCL_DECLARE_CLASS_COMMANDS(vtkTRKDataStream);
VTK_TCL_DECLARE_CLASS_COMMANDS(vtkTRKMatrixState);
VTK_TCL_DECLARE_CLASS_COMMANDS(vtkTRKPat2ImgRegistration);

extern "C"
{
  /** Registers the four TRK classes and provides the package "TRK" 5.6. */
  int Trk_Init(Tcl_Interp* interp);
  /** The same as Trk_Init. */
  int Trk_SafeInit(Tcl_Interp* interp);
}

#endif
