/*
 * Builds a foldable section from a ttk frame, a header button and an inner frame that is packed or
 * unpacked below it. A click runs the widget's callback with the word "toggle", which
 * HandleCallback passes to ToggleFrame. LabelText and Collapsed hold the state, and UpdateHeader
 * and UpdateLayout carry it over to Tk once the widget is created.
 */
#include "vtkOstrelModuleCollapsibleFrame.h"

#include "vtkKWFrame.h"

#include <vtkObjectFactory.h>

vtkStandardNewMacro(vtkOstrelModuleCollapsibleFrame);

namespace
{
// Arrow bitmaps of the header, defined once per interpreter.
const char* ArrowImages = R"tcl(
if {[lsearch -exact [image names] ::kw::arrowDown] < 0} {
  image create bitmap ::kw::arrowDown -data {
    #define d_width 9
    #define d_height 5
    static unsigned char d_bits[] = { 0xff, 0x01, 0xfe, 0x00, 0x7c, 0x00, 0x38, 0x00, 0x10, 0x00 };
  }
  image create bitmap ::kw::arrowRight -data {
    #define r_width 5
    #define r_height 9
    static unsigned char r_bits[] = { 0x01, 0x03, 0x07, 0x0f, 0x1f, 0x0f, 0x07, 0x03, 0x01 };
  }
}
)tcl";
}

vtkOstrelModuleCollapsibleFrame::vtkOstrelModuleCollapsibleFrame()
{
  this->Frame = vtkKWFrame::New();
  this->Frame->SetParent(this);
}

vtkOstrelModuleCollapsibleFrame::~vtkOstrelModuleCollapsibleFrame()
{
  this->Frame->Delete();
}

// The outer frame comes first because the header and inner frame are its Tk children. The arrow
// images must exist before UpdateHeader names them. The two updates at the end apply a title or
// fold state set before creation.
void vtkOstrelModuleCollapsibleFrame::CreateWidget()
{
  this->Call({ "ttk::frame", this->WidgetName, "-relief", "groove", "-borderwidth", "2", "-padding", "2" });
  this->EvaluateScript(ArrowImages);
  this->Call({ "ttk::button", this->GetHeaderButtonName(), "-style", "Toolbutton", "-compound", "left",
    "-command", this->CallbackName + " toggle" });
  this->Call({ "pack", this->GetHeaderButtonName(), "-side", "top", "-anchor", "w", "-fill", "x" });
  this->Frame->Create();
  this->UpdateHeader();
  this->UpdateLayout();
}

void vtkOstrelModuleCollapsibleFrame::HandleCallback(int objc, Tcl_Obj* const objv[])
{
  // The word must match the one appended to the button's -command in CreateWidget; other callbacks
  // are ignored.
  if (objc >= 1 && std::string(Tcl_GetString(objv[0])) == "toggle")
  {
    this->ToggleFrame();
  }
}

void vtkOstrelModuleCollapsibleFrame::UpdateHeader()
{
  if (this->IsCreated())
  {
    this->Call({ this->GetHeaderButtonName(), "configure", "-text", " " + this->LabelText, "-image",
      this->Collapsed ? "::kw::arrowRight" : "::kw::arrowDown" });
  }
}

void vtkOstrelModuleCollapsibleFrame::UpdateLayout()
{
  if (!this->IsCreated())
  {
    return;
  }
  if (this->Collapsed)
  {
    // Unpacking only hides the frame: its widgets and their contents remain for the next
    // expansion.
    this->Call({ "pack", "forget", this->Frame->GetWidgetName() });
  }
  else
  {
    // Tk appends a newly packed widget to the packing order, so the frame returns below the
    // header, which stays packed.
    this->Call({ "pack", this->Frame->GetWidgetName(), "-side", "top", "-fill", "both", "-expand",
      "1", "-padx", "4", "-pady", "2" });
  }
}

void vtkOstrelModuleCollapsibleFrame::SetLabelText(const char* text)
{
  std::string value = text ? text : "";
  // An unchanged title fires no ModifiedEvent; null on a new section compares equal to "" and also
  // ends here.
  if (value == this->LabelText)
  {
    return;
  }
  this->LabelText = value;
  this->UpdateHeader();
  this->Modified();
}

void vtkOstrelModuleCollapsibleFrame::CollapseFrame()
{
  // Collapsing a collapsed section does nothing, so observers hear only of real changes.
  if (!this->Collapsed)
  {
    this->Collapsed = true;
    this->UpdateHeader();
    this->UpdateLayout();
    this->Modified();
  }
}

void vtkOstrelModuleCollapsibleFrame::ExpandFrame()
{
  if (this->Collapsed)
  {
    this->Collapsed = false;
    this->UpdateHeader();
    this->UpdateLayout();
    this->Modified();
  }
}

void vtkOstrelModuleCollapsibleFrame::ToggleFrame()
{
  if (this->Collapsed)
  {
    this->ExpandFrame();
  }
  else
  {
    this->CollapseFrame();
  }
}

void vtkOstrelModuleCollapsibleFrame::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "LabelText: " << this->LabelText << "\n";
  os << indent << "Collapsed: " << this->Collapsed << "\n";
}
