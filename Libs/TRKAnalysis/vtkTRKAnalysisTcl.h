/**
 * @file vtkTRKAnalysisTcl.h
 * @brief Tcl binding of the TRKAnalysis classes (package "TRKAnalysis" 1.0).
 *
 * Trkanalysis_Init (the name Tcl's load derives from libTRKAnalysis.so)
 * makes sure the TRK package is present (vtkTRKPat2ImgRegistration objects
 * are the quality's input), registers vtkTRKRegistrationQuality and
 * vtkTRKPivotCalibration and provides the package.
 */
#ifndef vtkTRKAnalysisTcl_h
#define vtkTRKAnalysisTcl_h

#include <vtkTclClassBinding.h>

VTK_TCL_DECLARE_CLASS_COMMANDS(vtkTRKRegistrationQuality);
VTK_TCL_DECLARE_CLASS_COMMANDS(vtkTRKPivotCalibration);

extern "C"
{
  int Trkanalysis_Init(Tcl_Interp* interp);
  /** The same as Trkanalysis_Init. */
  int Trkanalysis_SafeInit(Tcl_Interp* interp);
}

#endif
