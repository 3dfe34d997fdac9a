/*
 * Wraps a ttk::button whose press travels through Tcl: the button runs this object's callback
 * command with the word "invoke", and HandleCallback turns that into InvokedEvent. Invoke() takes
 * the same path by asking Tk to press the button.
 */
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
  this->SetKeptOption(this->Text, "-text", text);
}

void vtkKWPushButton::SetWidth(int width)
{
  this->SetKeptOption(this->Width, "-width", width);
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
  // objv starts after the command name, so the first word tells what happened; other words are
  // ignored.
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
