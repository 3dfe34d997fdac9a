/*
 * Keeps a check button's state in a member and in one element of a global Tcl array, keyed by the
 * widget name. CreateWidget seeds the element from the member; afterwards Tk writes it on a click,
 * and GetSelectedState copies it back before answering. A click also runs the widget's command,
 * which arrives in HandleCallback and leaves as StateChangedEvent.
 */
#include "vtkRegistrationCheckButton.h"

#include <vtkObjectFactory.h>

#include <cstdlib>

vtkStandardNewMacro(vtkRegistrationCheckButton);

namespace
{
const char* const StateArray = "::kw::check";
}

vtkRegistrationCheckButton::vtkRegistrationCheckButton() = default;

vtkRegistrationCheckButton::~vtkRegistrationCheckButton()
{
  if (Tcl_Interp* interp = this->GetLiveInterp())
  {
    // The array element does not go away with the widget, so it is unset here while the
    // interpreter still lives.
    Tcl_UnsetVar2(interp, StateArray, this->WidgetName.c_str(), TCL_GLOBAL_ONLY);
  }
}

void vtkRegistrationCheckButton::CreateWidget()
{
  // The variable has to exist before the button does: a ttk::checkbutton whose variable is unset
  // shows the indeterminate state.
  Tcl_SetVar2(this->GetLiveInterp(), StateArray, this->WidgetName.c_str(),
    this->State ? "1" : "0", TCL_GLOBAL_ONLY);
  this->Call({ "ttk::checkbutton", this->WidgetName, "-text", this->Text, "-variable",
    std::string(StateArray) + "(" + this->WidgetName + ")", "-command",
    std::string(this->GetCallbackCommandName()) + " toggled" });
}

void vtkRegistrationCheckButton::SetText(const char* text)
{
  this->SetKeptOption(this->Text, "-text", text);
}

int vtkRegistrationCheckButton::GetSelectedState()
{
  if (Tcl_Interp* interp = this->IsCreated() ? this->GetLiveInterp() : nullptr)
  {
    const char* v = Tcl_GetVar2(interp, StateArray, this->WidgetName.c_str(), TCL_GLOBAL_ONLY);
    this->State = v && std::atoi(v) != 0 ? 1 : 0;
  }
  return this->State;
}

void vtkRegistrationCheckButton::SetSelectedState(int state)
{
  this->State = state ? 1 : 0;
  if (Tcl_Interp* interp = this->IsCreated() ? this->GetLiveInterp() : nullptr)
  {
    // Writing the variable redraws the button but does not run its command, so no
    // StateChangedEvent follows.
    Tcl_SetVar2(
      interp, StateArray, this->WidgetName.c_str(), this->State ? "1" : "0", TCL_GLOBAL_ONLY);
  }
  this->Modified();
}

void vtkRegistrationCheckButton::Invoke()
{
  if (this->IsCreated())
  {
    this->Call({ this->WidgetName, "invoke" });
  }
}

void vtkRegistrationCheckButton::HandleCallback(int objc, Tcl_Obj* const objv[])
{
  if (objc >= 1 && std::string(Tcl_GetString(objv[0])) == "toggled")
  {
    // Tk updates the variable before it runs the command, so this reads the new state. The event's
    // pointer is to a local and is valid only during the call.
    int state = this->GetSelectedState();
    this->InvokeEvent(StateChangedEvent, &state);
  }
}

void vtkRegistrationCheckButton::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Text: " << this->Text << "\n";
  os << indent << "State: " << this->State << "\n";
}
