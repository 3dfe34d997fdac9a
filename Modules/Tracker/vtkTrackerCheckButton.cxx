/*
 * Wraps a ttk::checkbutton whose state is kept by Tcl, not by the object: reading and setting the
 * state both go through one global variable named after the widget. A flip runs the widget's
 * command, which comes back through HandleCallback and leaves as ToggledEvent.
 */
#include "vtkTrackerCheckButton.h"

#include <vtkObjectFactory.h>

vtkStandardNewMacro(vtkTrackerCheckButton);

vtkTrackerCheckButton::vtkTrackerCheckButton() = default;

vtkTrackerCheckButton::~vtkTrackerCheckButton()
{
  if (Tcl_Interp* interp = this->GetLiveInterp())
  {
    // The name is still empty if CreateWidget never ran, and then there is nothing to unset.
    if (!this->Variable.empty())
    {
      Tcl_UnsetVar(interp, this->Variable.c_str(), TCL_GLOBAL_ONLY);
    }
  }
}

void vtkTrackerCheckButton::CreateWidget()
{
  // The check's state lives in a global variable of its own.
  this->Variable = "::kw::check(" + this->WidgetName + ")";
  // Set before the widget exists, because a ttk check whose variable is missing shows the
  // indeterminate state.
  this->Call({ "set", this->Variable, "0" });
  this->Call({ "ttk::checkbutton", this->WidgetName, "-text", this->Text, "-variable",
    this->Variable, "-command", std::string(this->GetCallbackCommandName()) + " toggled" });
}

void vtkTrackerCheckButton::SetText(const char* text)
{
  this->SetKeptOption(this->Text, "-text", text);
}

void vtkTrackerCheckButton::SetSelectedState(int on)
{
  if (this->IsCreated())
  {
    // Writing the variable redraws the check but does not run its command.
    this->Call({ "set", this->Variable, on ? "1" : "0" });
  }
}

int vtkTrackerCheckButton::GetSelectedState()
{
  if (!this->IsCreated())
  {
    return 0;
  }
  const char* v = this->Call({ "set", this->Variable });
  return v && std::string(v) == "1" ? 1 : 0;
}

void vtkTrackerCheckButton::Invoke()
{
  if (this->IsCreated())
  {
    this->Call({ this->WidgetName, "invoke" });
  }
}

void vtkTrackerCheckButton::HandleCallback(int objc, Tcl_Obj* const objv[])
{
  if (objc >= 1 && std::string(Tcl_GetString(objv[0])) == "toggled")
  {
    // Tk changes the variable before it runs the command, so this reads the new state.
    int state = this->GetSelectedState();
    this->InvokeEvent(ToggledEvent, &state);
  }
}

void vtkTrackerCheckButton::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Text: " << this->Text << "\n";
}
