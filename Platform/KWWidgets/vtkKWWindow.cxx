/*
 * Builds a Tk toplevel by sending Tcl commands through Call and keeps its title, status text,
 * error text and progress in C++ members. Each setter normalises its value, returns early when
 * nothing changed, stores it, updates the Tk widget only once that exists, and then calls
 * Modified. Texts set before creation are therefore not lost: CreateWidget reads them from the
 * members.
 */
#include "vtkKWWindow.h"

#include "vtkKWFrame.h"

#include <vtkObjectFactory.h>

vtkStandardNewMacro(vtkKWWindow);

vtkKWWindow::vtkKWWindow()
{
  // The window owns the reference New() returns until the destructor releases it. Only the C++
  // objects are made here; their Tk widgets wait for CreateWidget.
  this->MainPanelFrame = vtkKWFrame::New();
  this->MainPanelFrame->SetParent(this);
  this->ViewFrame = vtkKWFrame::New();
  this->ViewFrame->SetParent(this);
}

vtkKWWindow::~vtkKWWindow()
{
  this->ViewFrame->Delete();
  this->MainPanelFrame->Delete();
}

void vtkKWWindow::CreateWidget()
{
  this->Call({ "toplevel", this->WidgetName });
  this->Call({ "wm", "title", this->WidgetName, this->Title });
  // GetMenuBarName gives "" while Created is false, so Created must already be set when this runs.
  this->Call({ "menu", this->GetMenuBarName(), "-tearoff", "0" });
  this->Call({ this->WidgetName, "configure", "-menu", this->GetMenuBarName() });
  // The bar is made first: the labels packed into it must lie above it.
  std::string bar = this->PartName("statusbar");
  this->Call({ "ttk::frame", bar });
  std::string status = this->PartName("status");
  this->Call({ "ttk::label", status, "-text", this->StatusText, "-anchor", "w", "-relief", "sunken",
    "-padding", "4 1" });
  std::string error = this->PartName("error");
  this->Call({ "ttk::label", error, "-text", this->ErrorText, "-anchor", "e", "-relief", "sunken",
    "-padding", "4 1", "-foreground", "#b00000" });
  this->Call({ "ttk::progressbar", this->PartName("progress"), "-orient", "horizontal", "-length",
    "160", "-maximum", "100", "-variable", "::kw::progress(" + this->WidgetName + ")" });
  // Tk's packer hands out space in packing order: the bar goes first to span the whole bottom
  // edge, and the panel and view share what is left.
  this->Call({ "pack", bar, "-side", "bottom", "-fill", "x" });
  // Packed before the expanding status label, so the error field gets its width first when the
  // window is narrow.
  this->Call({ "pack", error, "-in", bar, "-side", "right" });
  this->Call({ "pack", status, "-in", bar, "-side", "left", "-fill", "x", "-expand", "1" });
  this->MainPanelFrame->Create();
  this->ViewFrame->Create();
  this->Call({ "pack", this->MainPanelFrame->GetWidgetName(), "-side", "left", "-fill", "y",
    "-anchor", "nw" });
  this->Call({ "pack", this->ViewFrame->GetWidgetName(), "-side", "left", "-fill", "both",
    "-expand", "1" });
}

std::string vtkKWWindow::GetMenuBarName()
{
  return this->Created ? this->PartName("menubar") : std::string();
}

void vtkKWWindow::SetTitle(const char* title)
{
  std::string value = title ? title : "";
  if (value == this->Title)
  {
    return;
  }
  this->Title = value;
  if (this->IsCreated())
  {
    this->Call({ "wm", "title", this->WidgetName, value });
  }
  this->Modified();
}

void vtkKWWindow::SetStatusText(const char* text)
{
  std::string value = text ? text : "";
  if (value == this->StatusText)
  {
    return;
  }
  this->StatusText = value;
  if (this->IsCreated())
  {
    this->Call({ this->PartName("status"), "configure", "-text", value });
  }
  this->Modified();
}

void vtkKWWindow::SetProgress(double fraction)
{
  // Every negative input becomes -1, so hiding twice is no change; 1.7 becomes 1.
  double value = fraction < 0 ? -1 : (fraction > 1 ? 1 : fraction);
  if (value == this->Progress)
  {
    return;
  }
  // Must be read before Progress is overwritten, as it decides whether the bar still needs
  // packing.
  bool shown = this->Progress >= 0;
  this->Progress = value;
  if (this->IsCreated())
  {
    // Shown before, hidden after its value changes.
    const std::string progress = this->PartName("progress");
    if (value < 0)
    {
      this->Call({ "pack", "forget", progress });
    }
    else if (!shown)
    {
      this->Call({ "pack", progress, "-in", this->PartName("statusbar"), "-side", "right",
        "-before", this->PartName("error"), "-padx", "4" });
    }
    // The progress bar is linked to this variable, so setting it moves the bar: 0.25 is written as
    // 25.000000.
    this->Call({ "set", "::kw::progress(" + this->WidgetName + ")",
      std::to_string(value < 0 ? 0 : value * 100) });
  }
  this->Modified();
}

void vtkKWWindow::SetErrorText(const char* text)
{
  std::string value = text ? text : "";
  if (value == this->ErrorText)
  {
    return;
  }
  this->ErrorText = value;
  if (this->IsCreated())
  {
    // The label asks for the width of its text: a long report would widen the window.
    const size_t shown = 90;
    std::string label = value;
    if (label.size() > shown)
    {
      // Sizes are in bytes, and three are kept for the dots. If a three-byte character fills bytes
      // 86 to 88, byte 87 is a continuation byte, so cut steps back to 86 and the label has 89
      // bytes.
      size_t cut = shown - 3;
      while (cut > 0 && (static_cast<unsigned char>(label[cut]) & 0xC0) == 0x80)
      {
        --cut; // not inside a UTF-8 sequence
      }
      label = label.substr(0, cut) + "...";
    }
    this->Call({ this->PartName("error"), "configure", "-text", label });
  }
  this->Modified();
}

void vtkKWWindow::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Title: " << this->Title << "\n";
  os << indent << "StatusText: " << this->StatusText << "\n";
  os << indent << "ErrorText: " << this->ErrorText << "\n";
  os << indent << "Progress: " << this->Progress << "\n";
}
