// Package "vtk": the runtime and the VTK class commands.
#include "vtkTclGenerated.h"
#include "vtkTclOutputWindow.h"
#include "vtkTclRuntime.h"
#include "vtkTclUtil.h"
#include "vtkTclVTKClasses.h"
#include "vtkTclVTKSources.h"

extern "C" int Vtktcl_Init(Tcl_Interp* interp)
{
  // A plain tclsh reports VTK's errors as the host does.
  vtkTclOutputWindow::InstallUnlessCustom();
  vtkTclRuntime::Get(interp);
  vtkTclRegisterVTKClasses(interp);
  vtkTclRegisterVTKSources(interp);
  // Every other class of VTK's wrapped modules, each opening its module's
  // library when a script first names it.
  vtkTclRegisterGeneratedClasses(interp);
  return Tcl_PkgProvide(interp, "vtk", "9.1");
}

extern "C" int Vtktcl_SafeInit(Tcl_Interp* interp)
{
  return Vtktcl_Init(interp);
}
