/**
 * @file vtkTRKIGTLinkTcl.h
 * @brief Tcl binding of vtkTRKIGTLinkStream (package "TRKIGTLink" 1.0, which requires TRK).
 *
 * The class's method table falls through to vtkTRKDataStream's dispatcher,
 * so the TRK stream methods (SetSpeed, SetTracking, ProcessTimerEvents ...)
 * work on an OpenIGTLink stream as they do on the base stream.
 */
#ifndef vtkTRKIGTLinkTcl_h
#define vtkTRKIGTLinkTcl_h

#include <vtkTclClassBinding.h>

VTK_TCL_DECLARE_CLASS_COMMANDS(vtkTRKIGTLinkStream);

extern "C"
{
  /** Requires TRK, registers vtkTRKIGTLinkStream, provides "TRKIGTLink" 1.0. */
  int Trkigtlink_Init(Tcl_Interp* interp);
  /** The same as Trkigtlink_Init. */
  int Trkigtlink_SafeInit(Tcl_Interp* interp);
}

#endif
