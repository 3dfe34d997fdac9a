/*
 * Binds a one-line ttk::entry to an element of the Tcl array ::kw::value, keyed by the widget's
 * name. Before creation the text lives in the Value member alone; creation seeds the element from
 * it. Afterwards SetValue writes both, while GetValue copies the variable back into the member, so
 * typed text is picked up only when somebody asks.
 */
#include "vtkKWEntry.h"

#include <vtkObjectFactory.h>

vtkStandardNewMacro(vtkKWEntry);

vtkKWEntry::vtkKWEntry() = default;

vtkKWEntry::~vtkKWEntry()
{
  if (Tcl_Interp* interp = this->GetLiveInterp())
  {
    // The element belongs to the interpreter, not to the Tk widget, so it would outlive this
    // object.
    Tcl_UnsetVar2(interp, "::kw::value", this->WidgetName.c_str(), TCL_GLOBAL_ONLY);
  }
}

std::string vtkKWEntry::VariableName() const
{
  return "::kw::value(" + this->WidgetName + ")";
}

void vtkKWEntry::CreateWidget()
{
  Tcl_SetVar2(this->GetLiveInterp(), "::kw::value", this->WidgetName.c_str(), this->Value.c_str(),
    TCL_GLOBAL_ONLY);
  this->Call({ "ttk::entry", this->WidgetName, "-textvariable", this->VariableName() });
  if (this->Width > 0)
  {
    this->SetConfigurationOptionAsInt("-width", this->Width);
  }
}

void vtkKWEntry::SetValue(const char* text)
{
  this->Value = text ? text : "";
  if (Tcl_Interp* interp = this->IsCreated() ? this->GetLiveInterp() : nullptr)
  {
    Tcl_SetVar2(
      interp, "::kw::value", this->WidgetName.c_str(), this->Value.c_str(), TCL_GLOBAL_ONLY);
  }
  this->Modified();
}

const char* vtkKWEntry::GetValue()
{
  if (Tcl_Interp* interp = this->IsCreated() ? this->GetLiveInterp() : nullptr)
  {
    const char* v = Tcl_GetVar2(interp, "::kw::value", this->WidgetName.c_str(), TCL_GLOBAL_ONLY);
    this->Value = v ? v : "";
  }
  // Points into Value, so a later SetValue or GetValue may invalidate it.
  return this->Value.c_str();
}

void vtkKWEntry::SetWidth(int width)
{
  if (width == this->Width)
  {
    return;
  }
  this->Width = width;
  if (width > 0)
  {
    this->SetConfigurationOptionAsInt("-width", width);
  }
  this->Modified();
}

void vtkKWEntry::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Value: " << this->Value << "\n";
  os << indent << "Width: " << this->Width << "\n";
}
