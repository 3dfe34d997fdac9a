# The ProbePoints package from a plain Tcl shell: loading, the logic's
# commands on a real scene, argument conversion, and the method listings.
package require tcltest 2.5
namespace import tcltest::*

package require XDOC
package require OstrelBase
package require OstrelBaseGUI
test package-1 "package require finds the plug-in and its version" -body {
    list [package require ProbePoints 5.6] [package present ProbePoints]
} -result {5.6 5.6}

# A scene with one fiducial list, held by an application logic.
proc setupScene {} {
    vtkXDOCScene scene
    vtkXDOCFiducialListNode fids
    scene AddNode fids
    vtkOstrelApplicationLogic app
    app SetXDOCScene scene
    vtkProbePointsLogic logic
    logic SetApplicationLogic app
}
proc cleanupScene {} {
    foreach o {logic app fids scene} { catch {$o Delete} }
}

proc points {} {
    set out {}
    for {set i 0} {$i < [fids GetNumberOfFiducials]} {incr i} {
        lappend out [fids GetNthFiducialLabelText $i]
    }
    return $out
}

test logic-1 "AddFiducial and ResetAllFiducials reach the list by ID" -setup setupScene -body {
    set id [fids GetID]
    logic AddFiducial $id Probe-01 1 2 3.5
    logic AddFiducial $id Probe-01 4 5 6
    set before [points]
    set xyz [fids GetNthFiducialXYZ 0]
    logic ResetAllFiducials $id
    list $before $xyz [fids GetNumberOfFiducials]
} -cleanup cleanupScene -result {{Probe-01 Probe-01} {1.0 2.0 3.5} 0}

# A coordinate that is no number, or a wrong word count, never calls the
# method: the command fails at the root of the chain and nothing is added.
test logic-2 "AddFiducial with a bad coordinate or arity appends nothing" -setup setupScene -body {
    set id [fids GetID]
    set out {}
    foreach words [list [list $id p 1 2 abc] [list $id p x 2 3] [list $id p 1 2]] {
        set code [catch {logic AddFiducial {*}$words} msg]
        lappend out $code [fids GetNumberOfFiducials]
    }
    catch {logic AddFiducial $id p 1 2 abc} msg
    lappend out [string match {*expected floating-point number but got "abc"*} $msg]
    lappend out [string match {*could not find requested method: AddFiducial*} $msg]
} -cleanup cleanupScene -result {1 0 1 0 1 0 1 1}

test logic-3 "GetSuperClassName answers whatever follows" -setup setupScene -body {
    list [logic GetSuperClassName] [logic GetSuperClassName a b c]
} -cleanup cleanupScene -result {vtkOstrelModuleLogic vtkOstrelModuleLogic}

test gui-1 "the GUI's superclass name and its logic" -setup setupScene -body {
    vtkProbePointsGUI gui
    gui SetModuleLogic logic
    list [gui GetSuperClassName x] [gui GetLogic] [gui GetCategory] \
        [gui IsA vtkOstrelModuleGUI] [gui IsA vtkOstrelModuleLogic]
} -cleanup {
    gui Delete
    cleanupScene
} -result {vtkOstrelModuleGUI logic TRK 1 0}

# The listings are those of the base class (reached through fall-through),
# followed by the class's own block.
test list-1 "ListMethods of the logic" -body {
    vtkProbePointsLogic l
    vtkOstrelModuleLogic base
    set own [l ListMethods]
    set inherited [base ListMethods]
    list [string equal [string range $own 0 [string length $inherited]-1] $inherited] \
        [string range $own [string length $inherited] end]
} -cleanup {
    l Delete
    base Delete
} -result [list 1 "Methods from vtkProbePointsLogic:
  GetSuperClassName
  New
  GetClassName
  IsA\t with 1 arg
  NewInstance
  SafeDownCast\t with 1 arg
  ResetAllFiducials\t with 1 arg
  AddFiducial\t with 5 args
"]

test list-2 "ListMethods of the GUI, New after GetCategory" -body {
    vtkProbePointsGUI g
    vtkOstrelModuleGUI base
    set own [g ListMethods]
    set inherited [base ListMethods]
    list [string equal [string range $own 0 [string length $inherited]-1] $inherited] \
        [string range $own [string length $inherited] end]
} -cleanup {
    g Delete
    base Delete
} -result [list 1 "Methods from vtkProbePointsGUI:
  GetSuperClassName
  GetClassName
  IsA\t with 1 arg
  NewInstance
  SafeDownCast\t with 1 arg
  GetLogic
  SetModuleLogic\t with 1 arg
  GetCategory
  New
  Init
  Enter
  Exit
  AddGUIObservers
  RemoveGUIObservers
  AddLogicObservers
  RemoveLogicObservers
  ProcessTimerEvents
  HandleMouseEvent\t with 1 arg
  BuildGUI
  BuildGUIForHelpFrame
  BuildGUIForFiducialListNode
  BuildGUIForTrackerInfo
  UpdateAll
  ResetFiducialList
  GetNewFiducialMeasure
  SaveFiducialList
"]

test describe-1 "DescribeMethods without a name: the base's names, then the own ones" -body {
    vtkProbePointsLogic l
    vtkOstrelModuleLogic lbase
    vtkProbePointsGUI g
    vtkOstrelModuleGUI gbase
    set out {}
    foreach {o base} {l lbase g gbase} {
        set inherited [$base DescribeMethods]
        set n [llength $inherited]
        lappend out [expr {[lrange [$o DescribeMethods] 0 $n-1] eq $inherited}] \
            [lrange [$o DescribeMethods] $n end]
    }
    set out
} -cleanup {
    foreach o {l lbase g gbase} { $o Delete }
} -result [list \
    1 {New GetClassName IsA NewInstance SafeDownCast ResetAllFiducials AddFiducial} \
    1 {GetClassName IsA NewInstance SafeDownCast GetLogic SetModuleLogic GetCategory New Init Enter Exit AddGUIObservers RemoveGUIObservers AddLogicObservers RemoveLogicObservers ProcessTimerEvents HandleMouseEvent BuildGUI BuildGUIForHelpFrame BuildGUIForFiducialListNode BuildGUIForTrackerInfo UpdateAll ResetFiducialList GetNewFiducialMeasure SaveFiducialList}]

test describe-2 "DescribeMethods of the own methods" -body {
    vtkProbePointsLogic l
    vtkProbePointsGUI g
    list [l DescribeMethods AddFiducial] [l DescribeMethods ResetAllFiducials] \
        [g DescribeMethods GetNewFiducialMeasure] [g DescribeMethods HandleMouseEvent] \
        [g DescribeMethods GetLogic] [catch {l DescribeMethods Nothing} msg] $msg \
        [catch {l DescribeMethods a b} msg] $msg
} -cleanup {
    l Delete
    g Delete
} -result [list \
    {AddFiducial {string string float float float} {} {void AddFiducial (const char *ID, char *name, float x, float y, float z);} vtkProbePointsLogic} \
    {ResetAllFiducials string {} {void ResetAllFiducials (const char *ID);} vtkProbePointsLogic} \
    {GetNewFiducialMeasure {} {} {void GetNewFiducialMeasure ();} vtkProbePointsGUI} \
    {HandleMouseEvent vtkOstrelInteractorStyle {} {void HandleMouseEvent (vtkOstrelInteractorStyle *style);} vtkProbePointsGUI} \
    {GetLogic {} {} {vtkProbePointsLogic *GetLogic ();} vtkProbePointsGUI} \
    1 {Could not find method} \
    1 {Wrong number of arguments: object DescribeMethods <MethodName>}]

cleanupTests
