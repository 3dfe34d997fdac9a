/*
 * Shows an on/off state held in two places: the State member, and an element of a global Tcl array
 * keyed by the widget's name. Until creation the member stands alone; creation copies it into the
 * element, and from then on reads refresh the member from the variable, which a click changes. Tk
 * reports a click through the callback command, and HandleCallback passes it on to observers as an
 * event.
 */
#include "vtkKWCheckButton.h"

#include <vtkObjectFactory.h>

#include <cstdlib>

vtkStandardNewMacro(vtkKWCheckButton);

namespace
{
const char* const StateArray = "::kw::check";
}

vtkKWCheckButton::vtkKWCheckButton() = default;

vtkKWCheckButton::~vtkKWCheckButton()
{
  if (Tcl_Interp* interp = this->GetLiveInterp())
  {
    Tcl_UnsetVar2(interp, StateArray, this->WidgetName.c_str(), TCL_GLOBAL_ONLY);
  }
}

void vtkKWCheckButton::CreateWidget()
{
  // Must come before the button is made: a ttk::checkbutton whose variable is unset starts in the
  // alternate state, neither on nor off.
  Tcl_SetVar2(this->GetLiveInterp(), StateArray, this->WidgetName.c_str(),
    this->State ? "1" : "0", TCL_GLOBAL_ONLY);
  this->Call({ "ttk::checkbutton", this->WidgetName, "-text", this->Text, "-variable",
    std::string(StateArray) + "(" + this->WidgetName + ")", "-command",
    std::string(this->GetCallbackCommandName()) + " toggled" });
}

void vtkKWCheckButton::SetText(const char* text)
{
  this->SetKeptOption(this->Text, "-text", text);
}

int vtkKWCheckButton::GetSelectedState()
{
  if (Tcl_Interp* interp = this->IsCreated() ? this->GetLiveInterp() : nullptr)
  {
    const char* v = Tcl_GetVar2(interp, StateArray, this->WidgetName.c_str(), TCL_GLOBAL_ONLY);
    // A missing element or text that atoi reads as 0 counts as unchecked; a value such as 2
    // becomes 1.
    this->State = v && std::atoi(v) != 0 ? 1 : 0;
  }
  return this->State;
}

void vtkKWCheckButton::SetSelectedState(int state)
{
  this->State = state ? 1 : 0;
  if (Tcl_Interp* interp = this->IsCreated() ? this->GetLiveInterp() : nullptr)
  {
    Tcl_SetVar2(
      interp, StateArray, this->WidgetName.c_str(), this->State ? "1" : "0", TCL_GLOBAL_ONLY);
  }
  this->Modified();
}

void vtkKWCheckButton::Invoke()
{
  if (this->IsCreated())
  {
    this->Call({ this->WidgetName, "invoke" });
  }
}

void vtkKWCheckButton::HandleCallback(int objc, Tcl_Obj* const objv[])
{
  if (objc >= 1 && std::string(Tcl_GetString(objv[0])) == "toggled")
  {
    // Tk flips the variable before it runs -command, so this reads the new state.
    int state = this->GetSelectedState();
    this->InvokeEvent(ToggledEvent, &state);
  }
}

void vtkKWCheckButton::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Text: " << this->Text << "\n";
  os << indent << "State: " << this->State << "\n";
}
