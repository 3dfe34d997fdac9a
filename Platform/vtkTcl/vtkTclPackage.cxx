// Package "vtk": the runtime and the VTK class commands.
#include "vtkTclRuntime.h"
#include "vtkTclUtil.h"
#include "vtkTclVTKClasses.h"

extern "C" int Vtktcl_Init(Tcl_Interp* interp)
{
  vtkTclRuntime::Get(interp);
  vtkTclRegisterVTKClasses(interp);
  return Tcl_PkgProvide(interp, "vtk", "9.1");
}

extern "C" int Vtktcl_SafeInit(Tcl_Interp* interp)
{
  return Vtktcl_Init(interp);
}
