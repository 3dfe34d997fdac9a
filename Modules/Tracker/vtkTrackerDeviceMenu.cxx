/*
 * Wraps a ttk::combobox that offers a fixed list of texts. The offered list is kept in the object,
 * so it can be set before the widget exists, while the chosen text lives in Tk alone and reads as
 * empty until then. A pick by the operator and a call of Select() both arrive through the same
 * virtual event and HandleCallback.
 */
#include "vtkTrackerDeviceMenu.h"

#include <vtkObjectFactory.h>

vtkStandardNewMacro(vtkTrackerDeviceMenu);

vtkTrackerDeviceMenu::vtkTrackerDeviceMenu() = default;
vtkTrackerDeviceMenu::~vtkTrackerDeviceMenu() = default;

namespace
{
// Lets Tcl do the quoting, so a text with spaces stays one entry: the texts A and B C become "A {B
// C}".
std::string AsList(const std::vector<std::string>& values)
{
  Tcl_Obj* list = Tcl_NewListObj(0, nullptr);
  Tcl_IncrRefCount(list);
  for (const std::string& v : values)
  {
    Tcl_ListObjAppendElement(nullptr, list, Tcl_NewStringObj(v.c_str(), static_cast<int>(v.size())));
  }
  // Copied before the release below, which frees the list and its string with it.
  std::string text = Tcl_GetString(list);
  Tcl_DecrRefCount(list);
  return text;
}
}

void vtkTrackerDeviceMenu::CreateWidget()
{
  this->Call({ "ttk::combobox", this->WidgetName, "-state", "readonly", "-width",
    std::to_string(this->Width), "-values", AsList(this->Values) });
  this->Call({ "bind", this->WidgetName, "<<ComboboxSelected>>",
    std::string(this->GetCallbackCommandName()) + " selected" });
}

void vtkTrackerDeviceMenu::UpdateEnableState()
{
  if (this->IsCreated())
  {
    // The enabled state is readonly, not normal, since normal would let the operator type free
    // text.
    this->Call({ this->WidgetName, "configure", "-state", this->Enabled ? "readonly" : "disabled" });
  }
}

void vtkTrackerDeviceMenu::SetValues(const std::vector<std::string>& values)
{
  if (values == this->Values)
  {
    return;
  }
  this->Values = values;
  if (this->IsCreated())
  {
    this->Call({ this->WidgetName, "configure", "-values", AsList(values) });
  }
  this->Modified();
}

void vtkTrackerDeviceMenu::SetValue(const char* value)
{
  if (this->IsCreated())
  {
    // The combobox's set command raises no <<ComboboxSelected>>, which keeps this silent.
    this->Call({ this->WidgetName, "set", value ? value : "" });
  }
}

std::string vtkTrackerDeviceMenu::GetValue()
{
  if (!this->IsCreated())
  {
    return std::string();
  }
  const char* v = this->Call({ this->WidgetName, "get" });
  return v ? v : "";
}

void vtkTrackerDeviceMenu::Select(const char* value)
{
  if (!this->IsCreated() || !this->Enabled)
  {
    return;
  }
  this->SetValue(value);
  // Tk handles a generated event at once by default, so the observers have run when this returns.
  this->Call({ "event", "generate", this->WidgetName, "<<ComboboxSelected>>" });
}

void vtkTrackerDeviceMenu::SetWidth(int width)
{
  this->SetKeptOption(this->Width, "-width", width);
}

void vtkTrackerDeviceMenu::HandleCallback(int objc, Tcl_Obj* const objv[])
{
  if (objc >= 1 && std::string(Tcl_GetString(objv[0])) == "selected")
  {
    std::string value = this->GetValue();
    // The call data points into a local string, so an observer must copy the text if it needs it
    // later.
    this->InvokeEvent(SelectedEvent, const_cast<char*>(value.c_str()));
  }
}

void vtkTrackerDeviceMenu::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Values: " << AsList(this->Values) << "\n";
}
