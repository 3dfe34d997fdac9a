/*
 * Shows one frame inside a Tk canvas and puts up a vertical scroll bar when the frame asks for
 * more height than the canvas has. CreateWidget makes the canvas, the bar and the inner frame,
 * then binds <Configure> on both canvas and frame to one Tcl layout procedure. That procedure sets
 * the size the canvas asks for and places or hides the bar, so no scroll state is kept in C++:
 * GetScrolling asks Tk whether the bar is mapped.
 */
#include "vtkKWScrolledFrame.h"

#include "vtkKWFrame.h"

#include <vtkObjectFactory.h>

vtkStandardNewMacro(vtkKWScrolledFrame);

namespace
{
// The widget's own window is the canvas; the contents frame and the scroll
// bar are its children, so the canvas clips them. Defined once per
// interpreter.
const char* const ScrolledFrameScript = R"tcl(
namespace eval ::kw {
  proc scrolledFrameLayout {canvas inner bar} {
    if {![winfo exists $canvas] || ![winfo exists $inner]} {
      return
    }
    set barWidth [winfo reqwidth $bar]
    set wanted [winfo reqheight $inner]
    set shown [winfo height $canvas]
    set scrolling [expr {$shown > 1 && $wanted > $shown}]
    # The canvas asks for the contents' size; its master decides the height.
    set width [winfo reqwidth $inner]
    if {[$canvas cget -width] != $width + $barWidth || [$canvas cget -height] != $wanted} {
      $canvas configure -width [expr {$width + $barWidth}] -height $wanted
    }
    # The contents keep the size they ask for (the canvas follows a change
    # of their request, which then reaches this procedure as <Configure>).
    $canvas configure -scrollregion [list 0 0 $width $wanted]
    if {$scrolling} {
      place $bar -in $canvas -relx 1 -x 0 -y 0 -anchor ne -relheight 1
      raise $bar
    } else {
      place forget $bar
      $canvas yview moveto 0
    }
  }
  proc scrolledFrameWheel {canvas units} {
    if {[winfo exists $canvas.scrollbar] && [winfo ismapped $canvas.scrollbar]} {
      $canvas yview scroll $units units
    }
  }
  # The wheel over any widget inside a scrolled frame scrolls it.
  proc scrolledFrameOwner {w} {
    while {$w ne ""} {
      if {[winfo exists $w] && [winfo class $w] eq "Canvas" && [info exists ::kw::scrolledFrames($w)]} {
        return $w
      }
      set w [winfo parent $w]
    }
    return ""
  }
  proc scrolledFrameWheelAt {w units} {
    set canvas [scrolledFrameOwner $w]
    if {$canvas ne ""} {
      scrolledFrameWheel $canvas $units
    }
  }
  bind all <Button-4> {+::kw::scrolledFrameWheelAt %W -3}
  bind all <Button-5> {+::kw::scrolledFrameWheelAt %W 3}
  bind all <MouseWheel> {+::kw::scrolledFrameWheelAt %W [expr {%D > 0 ? -3 : 3}]}
}
)tcl";
}

vtkKWScrolledFrame::vtkKWScrolledFrame()
{
  this->Frame = vtkKWFrame::New();
  // The parent holds its own counted reference; the one from New() is dropped in the destructor.
  this->Frame->SetParent(this);
}

vtkKWScrolledFrame::~vtkKWScrolledFrame()
{
  this->Frame->Delete();
}

void vtkKWScrolledFrame::CreateWidget()
{
  Tcl_Interp* interp = this->GetLiveInterp();
  // The script must run once per interpreter: its "bind all" lines append with "+", so a second
  // run would scroll 6 units per wheel step instead of 3.
  if (interp && !Tcl_FindCommand(interp, "::kw::scrolledFrameLayout", nullptr, 0))
  {
    if (Tcl_EvalEx(interp, ScrolledFrameScript, -1, TCL_EVAL_GLOBAL) != TCL_OK)
    {
      vtkErrorMacro("CreateWidget: " << Tcl_GetStringResult(interp));
      return;
    }
  }
  const std::string canvas = this->WidgetName;
  const std::string bar = this->PartName("scrollbar");
  this->Call({ "canvas", canvas, "-highlightthickness", "0", "-borderwidth", "0", "-width", "1",
    "-height", "1", "-yscrollcommand", bar + " set" });
  this->Call({ "ttk::scrollbar", bar, "-orient", "vertical", "-command", canvas + " yview" });
  // The canvas has to exist by now, as the frame's window is made below it.
  this->Frame->Create();
  const std::string inner = this->Frame->GetWidgetName();
  this->Call({ canvas, "create", "window", "0", "0", "-anchor", "nw", "-window", inner, "-tags",
    "contents" });
  this->Call({ "set", "::kw::scrolledFrames(" + canvas + ")", "1" });
  const std::string layout = "::kw::scrolledFrameLayout " + canvas + " " + inner + " " + bar;
  // Both sizes matter: contents asking for 500 pixels in a canvas 300 high bring up the bar, and
  // growing the canvas to 600 hides it and returns the view to the top.
  this->Call({ "bind", inner, "<Configure>", layout });
  this->Call({ "bind", canvas, "<Configure>", layout });
  // The array entry lets the wheel bindings find this canvas; it goes when the window does.
  this->Call({ "bind", canvas, "<Destroy>",
    "unset -nocomplain ::kw::scrolledFrames(" + canvas + ")" });
}

int vtkKWScrolledFrame::GetScrolling()
{
  if (!this->IsCreated())
  {
    return 0;
  }
  const char* shown = this->Call({ "winfo", "ismapped", this->PartName("scrollbar") });
  // Call returns null after a Tcl error, which counts as not scrolling.
  return shown && std::string(shown) == "1" ? 1 : 0;
}

void vtkKWScrolledFrame::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Frame: " << this->Frame << "\n";
}
