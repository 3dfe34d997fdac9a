# The ShapeShift package from a plain Tcl shell: loading by init and safe
# init, the logic library's commands made by the panel's constructor, the
# method listings and the dispatcher's answers.
package require tcltest 2.5
namespace import tcltest::*

# The KW package makes this shell's interpreter the application's main one.
package require KWWidgets
set lib [file join $env(OSTREL_BUILD_LIB) Modules libShapeShift.so]

# Must run first: no panel exists yet, so the logic library is not in Tcl.
test package-1 "a panel made from Tcl registers the logic library's commands" -body {
    set before [info commands vtkShapeShiftLogic]
    set version [package require ShapeShift 5.6]
    set between [info commands vtkShapeShiftLogic]
    vtkShapeShiftGUI gui
    list $before $version $between [info commands vtkShapeShiftLogic] \
        [info commands vtkXDOCShapeShiftNode] [package present vtkOstrelShapeShiftModuleLogic]
} -cleanup {
    gui Delete
} -result {{} 5.6 {} vtkShapeShiftLogic vtkXDOCShapeShiftNode 1.0}

test package-2 "the safe initialiser does what the initialiser does" -body {
    set out {}
    interp create plain
    interp create -safe safe
    foreach child {plain safe} {
        load $lib Shapeshift $child
        lappend out [$child eval {package provide ShapeShift}] \
            [$child eval {info commands vtkShapeShiftGUI}] \
            [$child eval {vtkShapeShiftGUI g; set c [g GetCategory]; g Delete; set c}]
    }
    set out
} -cleanup {
    interp delete plain
    interp delete safe
} -result {5.6 vtkShapeShiftGUI Registration 5.6 vtkShapeShiftGUI Registration}

test tcl-1 "the built-ins, the chain and the answers of an unbuilt panel" -body {
    vtkShapeShiftGUI gui
    list [gui GetClassName] [gui GetSuperClassName] [gui GetSuperClassName x y] \
        [gui IsA vtkOstrelModuleGUI] [gui IsA vtkKWObject] [gui IsA vtkShapeShiftLogic] \
        [gui GetCategory] [gui GetParameterSelector] [gui GetModelOutSelector] \
        [gui NewObservableEvents] [gui GetBuilt] [[gui NewInstance] GetClassName] \
        [lindex [split [string trim [gui CollectRevisions]] \n] end]
} -cleanup {
    gui Delete
} -result {vtkShapeShiftGUI vtkOstrelModuleGUI vtkOstrelModuleGUI 1 1 0 Registration {} {} {} 0 vtkShapeShiftGUI {vtkShapeShiftGUI $Revision: 1.0 $}}

test tcl-2 "logic accessors take the right class only" -body {
    vtkShapeShiftGUI gui
    vtkShapeShiftLogic logic
    vtkOstrelModuleLogic other
    gui SetModuleLogic logic
    set held [gui GetLogic]
    gui SetLogic logic
    set code [catch {gui SetLogic other} msg]
    list $held [gui GetLogic] [logic GetReferenceCount] $code \
        [string match {*could not find requested method: SetLogic*} $msg]
} -cleanup {
    gui Delete; logic Delete; other Delete
} -result {logic logic 2 1 1}

test tcl-3 "errors of the dispatcher" -body {
    vtkShapeShiftGUI gui
    set out {}
    foreach words {{} {DescribeMethods a b} {DescribeMethods NoSuchMethod} {GetCategory extra}} {
        catch {gui {*}$words} msg
        lappend out [lindex [split $msg \n] 0]
    }
    set out
} -cleanup {
    gui Delete
} -result {{Could not find requested method.} {Wrong number of arguments: object DescribeMethods <MethodName>} {Could not find method} {Object named: gui, could not find requested method: GetCategory}}

set ownMethods {GetParameterSelector GetModelSelector GetTransformSelector GetModelOutSelector
    SetModuleLogic GetLogic SetLogic BuildGUI TearDownGUI NewObservableEvents AddGUIObservers
    RemoveGUIObservers RemoveXDOCNodeObservers Enter Exit Init GetCategory}

test list-1 "ListMethods ends with the class's own section" -body {
    vtkShapeShiftGUI gui
    set text [gui ListMethods]
    set own [string range $text [string first "Methods from vtkShapeShiftGUI:\n" $text] end]
    list [expr {[string first "Methods from vtkOstrelModuleGUI:\n" $text] > 0}] $own
} -cleanup {
    gui Delete
} -result [list 1 "Methods from vtkShapeShiftGUI:
  GetSuperClassName
  New
  GetClassName
  IsA\t with 1 arg
  NewInstance
  SafeDownCast\t with 1 arg
  GetParameterSelector
  GetModelSelector
  GetTransformSelector
  GetModelOutSelector
  SetModuleLogic\t with 1 arg
  GetLogic
  SetLogic\t with 1 arg
  BuildGUI
  TearDownGUI
  NewObservableEvents
  AddGUIObservers
  RemoveGUIObservers
  RemoveXDOCNodeObservers
  Enter
  Exit
  Init
  GetCategory
"]

test list-2 "DescribeMethods without a name: the ancestors first, then New to GetCategory" -body {
    vtkShapeShiftGUI gui
    set names [gui DescribeMethods]
    list [lrange $names 0 4] [lrange $names end-21 end]
} -cleanup {
    gui Delete
} -result [list {New GetClassName IsA NewInstance SafeDownCast} \
    [list New GetClassName IsA NewInstance SafeDownCast {*}$ownMethods]]

# Names the module GUI base also binds are described by the base, which
# answers first; the others come from this class's table with its comments.
test list-3 "DescribeMethods of one name" -body {
    vtkShapeShiftGUI gui
    set out {}
    foreach name {RemoveXDOCNodeObservers GetParameterSelector SetLogic NewInstance Enter} {
        lappend out [gui DescribeMethods $name]
    }
    join $out \n
} -cleanup {
    gui Delete
} -result [join [list \
    [list RemoveXDOCNodeObservers {} " Remove obsereves to GUI widgets\n" \
        {virtual void RemoveXDOCNodeObservers ();} vtkShapeShiftGUI] \
    [list GetParameterSelector {} {} \
        {virtual vtkOstrelNodeSelectorWidget *GetParameterSelector ();} vtkShapeShiftGUI] \
    [list SetLogic vtkShapeShiftLogic {} {virtual void SetLogic (vtkShapeShiftLogic *logic);} \
        vtkShapeShiftGUI] \
    [list NewInstance {} {} {vtkObject *NewInstance ();} vtkObject] \
    [list Enter {} {} {virtual void Enter ();} vtkOstrelModuleGUI]] \n]

cleanupTests
