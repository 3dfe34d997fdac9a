/*
 * Draws a titled border around an inner frame that exists from construction, so children can be
 * parented to it early. Creation makes the border first, then the inner frame, and packs the
 * latter to fill it.
 */
#include "vtkKWFrameWithLabel.h"

#include "vtkKWFrame.h"

#include <vtkObjectFactory.h>

vtkStandardNewMacro(vtkKWFrameWithLabel);

vtkKWFrameWithLabel::vtkKWFrameWithLabel()
{
  this->Frame = vtkKWFrame::New();
  this->Frame->SetParent(this);
}

vtkKWFrameWithLabel::~vtkKWFrameWithLabel()
{
  this->Frame->Delete();
}

void vtkKWFrameWithLabel::CreateWidget()
{
  // Takes the place of the base class's creation, since a Tk path can name only one widget.
  this->Call({ "ttk::labelframe", this->WidgetName, "-text", this->LabelText, "-padding", "2" });
  this->Frame->Create();
  this->Call({ "pack", this->Frame->GetWidgetName(), "-side", "top", "-fill", "both", "-expand", "1" });
}

void vtkKWFrameWithLabel::SetLabelText(const char* text)
{
  std::string value = text ? text : "";
  if (value == this->LabelText)
  {
    return;
  }
  this->LabelText = value;
  this->SetConfigurationOption("-text", value);
  this->Modified();
}

void vtkKWFrameWithLabel::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "LabelText: " << this->LabelText << "\n";
  os << indent << "Frame: " << this->Frame << "\n";
}
