/*
 * Joins a label and an entry in one container and forwards the label's settings to it. Both
 * children are made and parented in the constructor, so they can be configured before any Tk
 * widget exists; creation then builds the container, the children and their layout, in that order.
 */
#include "vtkKWEntryWithLabel.h"

#include "vtkKWEntry.h"
#include "vtkKWLabel.h"

#include <vtkObjectFactory.h>

vtkStandardNewMacro(vtkKWEntryWithLabel);

vtkKWEntryWithLabel::vtkKWEntryWithLabel()
{
  this->Label = vtkKWLabel::New();
  this->Label->SetParent(this);
  this->Widget = vtkKWEntry::New();
  this->Widget->SetParent(this);
}

vtkKWEntryWithLabel::~vtkKWEntryWithLabel()
{
  this->Widget->Delete();
  this->Label->Delete();
}

void vtkKWEntryWithLabel::CreateWidget()
{
  // Tk refuses a child path whose parent window does not exist, so the container comes first.
  this->Superclass::CreateWidget();
  this->Label->Create();
  this->Widget->Create();
  this->Call({ "pack", this->Label->GetWidgetName(), "-side", "left", "-anchor", "w" });
  // Only the entry expands, so extra width goes to the field and the label keeps its size.
  this->Call({ "pack", this->Widget->GetWidgetName(), "-side", "left", "-fill", "x", "-expand", "1",
    "-padx", "2" });
}

void vtkKWEntryWithLabel::SetLabelText(const char* text)
{
  this->Label->SetText(text);
}

const char* vtkKWEntryWithLabel::GetLabelText()
{
  return this->Label->GetText();
}

void vtkKWEntryWithLabel::SetLabelWidth(int width)
{
  this->Label->SetWidth(width);
}

int vtkKWEntryWithLabel::GetLabelWidth()
{
  return this->Label->GetWidth();
}

void vtkKWEntryWithLabel::SetBalloonHelpString(const char* text)
{
  this->Superclass::SetBalloonHelpString(text);
  this->Label->SetBalloonHelpString(text);
  this->Widget->SetBalloonHelpString(text);
}

void vtkKWEntryWithLabel::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Label: " << this->Label << "\n";
  os << indent << "Widget: " << this->Widget << "\n";
}
