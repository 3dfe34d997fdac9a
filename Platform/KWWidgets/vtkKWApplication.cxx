#include "vtkKWApplication.h"

#include <vtkObjectFactory.h>


vtkStandardNewMacro(vtkKWApplication);

namespace
{
// The application's main interpreter, class-wide by design.
Tcl_Interp* MainInterp = nullptr;

void MainInterpDeleted(ClientData, Tcl_Interp* interp)
{
  if (MainInterp == interp)
  {
    MainInterp = nullptr;
  }
}
}

vtkKWApplication::vtkKWApplication() = default;
vtkKWApplication::~vtkKWApplication() = default;

Tcl_Interp* vtkKWApplication::GetMainInterp()
{
  return MainInterp;
}

void vtkKWApplication::SetMainInterp(Tcl_Interp* interp)
{
  if (MainInterp == interp)
  {
    return;
  }
  if (MainInterp)
  {
    Tcl_DontCallWhenDeleted(MainInterp, MainInterpDeleted, nullptr);
  }
  MainInterp = interp;
  if (interp)
  {
    // Forget the interpreter when it goes, so nobody evaluates in a dead one.
    Tcl_CallWhenDeleted(interp, MainInterpDeleted, nullptr);
  }
}

void vtkKWApplication::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "MainInterp: " << MainInterp << "\n";
}
