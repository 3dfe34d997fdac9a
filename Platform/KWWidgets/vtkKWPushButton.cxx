#include "vtkKWPushButton.h"

#include <vtkObjectFactory.h>

vtkStandardNewMacro(vtkKWPushButton);

vtkKWPushButton::vtkKWPushButton() = default;
vtkKWPushButton::~vtkKWPushButton() = default;

void vtkKWPushButton::CreateWidget()
{
  this->Call({ "ttk::button", this->WidgetName, "-text", this->Text, "-width",
    std::to_string(this->Width), "-command", std::string(this->GetCallbackCommandName()) + " invoke" });
}

void vtkKWPushButton::SetText(const char* text)
{
  std::string value = text ? text : "";
  if (value == this->Text)
  {
    return;
  }
  this->Text = value;
  this->SetConfigurationOption("-text", value);
  this->Modified();
}

void vtkKWPushButton::SetWidth(int width)
{
  if (width == this->Width)
  {
    return;
  }
  this->Width = width;
  this->SetConfigurationOptionAsInt("-width", width);
  this->Modified();
}

void vtkKWPushButton::Invoke()
{
  // Through Tk, so that a disabled button does nothing, as for the operator.
  if (this->IsCreated())
  {
    this->Call({ this->WidgetName, "invoke" });
  }
}

void vtkKWPushButton::HandleCallback(int objc, Tcl_Obj* const objv[])
{
  if (objc >= 1 && std::string(Tcl_GetString(objv[0])) == "invoke")
  {
    this->InvokeEvent(vtkKWPushButton::InvokedEvent, nullptr);
  }
}

void vtkKWPushButton::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Text: " << this->Text << "\n";
  os << indent << "Width: " << this->Width << "\n";
}
