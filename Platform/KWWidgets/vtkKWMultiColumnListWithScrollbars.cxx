/*
 * Joins a vtkKWMultiColumnList with two ttk scrollbars in one grid and passes height and help text
 * on to the list.
 */
#include "vtkKWMultiColumnListWithScrollbars.h"

#include "vtkKWMultiColumnList.h"

#include <vtkObjectFactory.h>

vtkStandardNewMacro(vtkKWMultiColumnListWithScrollbars);

vtkKWMultiColumnListWithScrollbars::vtkKWMultiColumnListWithScrollbars()
{
  this->Widget = vtkKWMultiColumnList::New();
  // Only the parent is set here; the list's Tk widget waits for CreateWidget, so callers can fill
  // the table before that.
  this->Widget->SetParent(this);
}

vtkKWMultiColumnListWithScrollbars::~vtkKWMultiColumnListWithScrollbars()
{
  this->Widget->Delete();
}

void vtkKWMultiColumnListWithScrollbars::CreateWidget()
{
  this->Superclass::CreateWidget();
  // The parent's Tk window must exist before its children, and the list before it is configured
  // below.
  this->Widget->Create();
  std::string list = this->Widget->GetWidgetName();
  std::string v = this->PartName("vsb");
  std::string h = this->PartName("hsb");
  // Tk appends the scroll request to these commands, as in "yview moveto 0.5"; the list reports
  // its visible range back through "set".
  this->Call({ "ttk::scrollbar", v, "-orient", "vertical", "-command", list + " yview" });
  this->Call({ "ttk::scrollbar", h, "-orient", "horizontal", "-command", list + " xview" });
  this->Call({ list, "configure", "-yscrollcommand", v + " set", "-xscrollcommand", h + " set" });
  this->Call({ "grid", list, "-row", "0", "-column", "0", "-sticky", "nsew" });
  this->Call({ "grid", v, "-row", "0", "-column", "1", "-sticky", "ns" });
  this->Call({ "grid", h, "-row", "1", "-column", "0", "-sticky", "ew" });
  // Only the list's cell has weight, so it takes the extra space and the scrollbars keep their
  // thickness.
  this->Call({ "grid", "rowconfigure", this->WidgetName, "0", "-weight", "1" });
  this->Call({ "grid", "columnconfigure", this->WidgetName, "0", "-weight", "1" });
}

void vtkKWMultiColumnListWithScrollbars::SetHeight(int height)
{
  this->Widget->SetHeight(height);
}

void vtkKWMultiColumnListWithScrollbars::SetBalloonHelpString(const char* text)
{
  this->Superclass::SetBalloonHelpString(text);
  this->Widget->SetBalloonHelpString(text);
}

void vtkKWMultiColumnListWithScrollbars::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Widget: " << this->Widget << "\n";
}
