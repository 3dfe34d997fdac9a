/*
 * Connects Tcl variables to the slice views almost entirely through two embedded Tcl scripts; the
 * C++ code creates the views, publishes their Tcl name and evaluates the scripts. Install comes
 * first: its write traces turn each later change of a View menu variable into a call on the views.
 * WatchRegistration comes after the modules are loaded and ties the fit's matrix to the procedure
 * that places the volumes. While following finds no transform node, it tries again after 250 ms,
 * cancelling the pending timer first so that at most one is waiting.
 */
#include "vtkOstrelNavigationActions.h"

#include "vtkOstrelApplicationGUI.h"
#include "vtkOstrelApplicationLogic.h"
#include "vtkOstrelSliceViews.h"
#include "vtkTclUtil.h"
#include "vtkXDOCScene.h"

#include <vtkObjectFactory.h>

#include <string>

vtkStandardNewMacro(vtkOstrelNavigationActions);

namespace
{
// The View menu's variables drive the views; ::ostrel::sliceviews is set first.
const char* const WiringScript = R"tcl(
namespace eval ::ostrel::navigation {
  variable followPoll ""
}
proc ::ostrel::navigation::place {args} {
  $::ostrel::sliceviews SetPlaceMode [expr {$::ostrel::placeFiducial ? 1 : 0}]
}
proc ::ostrel::navigation::slicesIn3D {args} {
  $::ostrel::sliceviews SetShowSlicesIn3D [expr {$::ostrel::slicesIn3D ? 1 : 0}]
}
proc ::ostrel::navigation::activeList {args} {
  $::ostrel::sliceviews SetActiveFiducialListID $::ostrel::activeFiducialList
}
# The Tracker's logic, or "" without the module.
proc ::ostrel::navigation::tracker {} {
  if {[catch {::ostrel::module Tracker logic} logic] || $logic eq ""} {
    return ""
  }
  return $logic
}
# The transform node of the locator device, or "".
proc ::ostrel::navigation::locatorNode {} {
  set logic [tracker]
  if {$logic eq ""} { return "" }
  set stream [$logic GetStream]
  set device [$stream GetDeviceName]
  if {$device eq ""} { set device [lindex [$stream GetDeviceNames] 0] }
  if {$device eq ""} { return "" }
  set node [$::ostrel::scene GetFirstNodeByName $device]
  if {$node eq "" || ![$node IsA vtkXDOCTransformNode]} { return "" }
  return $node
}
proc ::ostrel::navigation::follow {args} {
  variable followPoll
  after cancel $followPoll
  set followPoll ""
  if {!$::ostrel::followLocator} {
    $::ostrel::sliceviews SetFollowTransformNodeID ""
    return
  }
  set node [locatorNode]
  if {$node eq ""} {
    # No pose of the locator yet: look again shortly.
    $::ostrel::sliceviews SetFollowTransformNodeID ""
    set followPoll [after 250 ::ostrel::navigation::follow]
    return
  }
  $::ostrel::sliceviews SetFollowTransformNodeID [$node GetID]
}
# Copies the inverse of the registration module's fit (image to patient)
# into the host's node (made when there is a volume to place) and places the
# scene's volumes that lie under no transform beneath it; the number of
# volumes under it.
proc ::ostrel::imageToPatient {} {
  if {[catch {::ostrel::module Registration logic} logic] || $logic eq "" ||
      [$::ostrel::scene GetNumberOfNodesByClass vtkXDOCScalarVolumeNode] == 0} { return 0 }
  set name "Image to Patient (registration)"
  set node [$::ostrel::scene GetFirstNodeByName $name]
  if {$node eq ""} {
    set node [vtkXDOCLinearTransformNode New]
    $node SetName $name
    $::ostrel::scene AddNode $node
    $node Delete
    set node [$::ostrel::scene GetFirstNodeByName $name]
  }
  set matrix [$node GetMatrixTransformToParent]
  $matrix DeepCopy [$logic GetResultMatrix]
  $matrix Invert
  $node Modified
  set id [$node GetID]
  set placed 0
  set n [$::ostrel::scene GetNumberOfNodesByClass vtkXDOCScalarVolumeNode]
  for {set i 0} {$i < $n} {incr i} {
    set volume [$::ostrel::scene GetNthNodeByClass $i vtkXDOCScalarVolumeNode]
    set parent [$volume GetTransformNodeID]
    if {$parent eq ""} {
      $volume SetAndObserveTransformNodeID $id
      incr placed
    } elseif {$parent eq $id} {
      incr placed
    }
  }
  return $placed
}
trace add variable ::ostrel::placeFiducial write ::ostrel::navigation::place
trace add variable ::ostrel::slicesIn3D write ::ostrel::navigation::slicesIn3D
trace add variable ::ostrel::activeFiducialList write ::ostrel::navigation::activeList
trace add variable ::ostrel::followLocator write ::ostrel::navigation::follow
trace add execution ::ostrel::loadVolume leave {apply {{command code result op} {
  if {$code == 0} { $::ostrel::appgui SetLayout Four-up }
}}}
)tcl";

// Without the module, catch or the empty check skips the hook silently. The procedure called
// copies the matrix into the node's own and inverts the copy, so the observed matrix is not
// changed by its own handler. A fit that shifts by (10, 0, 0) gives the node a shift of (-10, 0,
// 0).
const char* const WatchScript = R"tcl(
if {![catch {::ostrel::module Registration logic} logic] && $logic ne ""} {
  # The fit's matrix changes only when a fit succeeds.
  [$logic GetResultMatrix] AddObserver ModifiedEvent ::ostrel::imageToPatient
}
)tcl";
}

vtkOstrelNavigationActions::~vtkOstrelNavigationActions()
{
  // Null when Install never got past its checks; otherwise this drops the reference that New()
  // gave.
  if (this->SliceViews)
  {
    this->SliceViews->Delete();
  }
}

void vtkOstrelNavigationActions::Install(Tcl_Interp* interp, vtkXDOCScene* scene,
  vtkOstrelApplicationGUI* gui, vtkOstrelApplicationLogic* logic)
{
  // A set SliceViews also marks the wiring as done: a second pass would add the same traces again,
  // and each write would call the views twice.
  if (this->SliceViews || !interp || !gui)
  {
    return;
  }
  // Kept as a plain pointer for WatchRegistration, which does nothing while it is null.
  this->Interp = interp;
  this->SliceViews = vtkOstrelSliceViews::New();
  this->SliceViews->SetXDOCScene(scene);
  if (logic)
  {
    this->SliceViews->SetSceneHistory(logic->GetSceneHistory());
  }
  this->SliceViews->Create(gui->GetSliceWidgetName(0), gui->GetSliceWidgetName(1), gui->GetSliceWidgetName(2));
  // Leaves the object's Tcl command name as the interpreter's result, so the text is copied before
  // the reset below clears it.
  vtkTclGetObjectFromPointer(interp, this->SliceViews, "vtkOstrelSliceViews");
  const std::string name = Tcl_GetStringResult(interp);
  Tcl_ResetResult(interp);
  Tcl_SetVar(interp, "::ostrel::sliceviews", name.c_str(), TCL_GLOBAL_ONLY);
  // Evaluation stops at the first error but keeps what ran before it. The trace on
  // ::ostrel::loadVolume comes last and needs that command to exist; if it fails, the variable
  // traces are already in place.
  if (Tcl_EvalEx(interp, WiringScript, -1, TCL_EVAL_GLOBAL) != TCL_OK)
  {
    vtkErrorMacro("Install: " << Tcl_GetStringResult(interp));
  }
  Tcl_ResetResult(interp);
}

// Call this once, after the modules are loaded: each call that finds the logic adds another
// observer.
void vtkOstrelNavigationActions::WatchRegistration()
{
  if (this->Interp && Tcl_EvalEx(this->Interp, WatchScript, -1, TCL_EVAL_GLOBAL) != TCL_OK)
  {
    vtkErrorMacro("WatchRegistration: " << Tcl_GetStringResult(this->Interp));
  }
  // Also needed after success, since the script can leave a value as the result.
  if (this->Interp)
  {
    Tcl_ResetResult(this->Interp);
  }
}

void vtkOstrelNavigationActions::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "SliceViews: " << this->SliceViews << "\n";
}
