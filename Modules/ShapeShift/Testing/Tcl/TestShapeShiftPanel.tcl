# The ShapeShift panel inside the host: real main window, real scenes and
# real node selectors. Each test wires a panel of its own the way the host
# wires a loaded module, on a scene of its own.
package require tcltest 2.5
namespace import tcltest::*

source [file join $env(OSTREL_SOURCE_DIR) Platform Base GUI Testing Tcl ModulePanelWiring.tcl]

# A ShapeShift panel wired like a loaded module, with no scene when
# $withScene is 0.
proc wirePanel {{withScene 1}} {
    vtkShapeShiftGUI gui
    vtkShapeShiftLogic logic
    wireModulePanel gui logic ShapeShift [expr {$withScene ? "scene" : ""}]
}

proc unwirePanel {} {
    catch {gui Exit}
    catch {gui TearDownGUI}
    foreach o {gui logic} { catch {$o Delete} }
}

# A model node in the scene whose polygon data holds the given points.
proc addModel {name points} {
    vtkPoints ${name}Points
    foreach p $points { ${name}Points InsertNextPoint {*}$p }
    vtkPolyData ${name}Data
    ${name}Data SetPoints ${name}Points
    vtkXDOCModelNode $name
    $name SetName $name
    $name SetAndObservePolyData ${name}Data
    scene AddNode $name
    return $name
}

proc addTransform {name} {
    vtkXDOCLinearTransformNode $name
    scene AddNode $name
    return $name
}

proc points {model} {
    set data [$model GetPolyData]
    if {$data eq ""} { return {} }
    set out {}
    for {set i 0} {$i < [$data GetNumberOfPoints]} {incr i} {
        lappend out [[$data GetPoints] GetPoint $i]
    }
    return $out
}

proc choose {selector node} {
    [gui Get$selector] SetSelected $node
}

# Scene, two models, a transform; the objects named here are deleted by
# cleanupScene.
proc setupScene {} {
    vtkXDOCScene scene
    addModel in {{1 2 3} {0 0 0}}
    addModel out {}
    addTransform move
    [move GetMatrixTransformToParent] SetElement 0 3 10
}
proc cleanupScene {} {
    unwirePanel
    foreach o [info commands *] {
        if {[string match {*Points} $o] || [string match {*Data} $o]} { catch {$o Delete} }
    }
    foreach o {in out out2 move scene} { catch {$o Delete} }
}

test build-1 "the panel is built on the first Enter, not by the host's BuildGUI" -setup {
    vtkXDOCScene scene
} -body {
    wirePanel
    set panel [gui GetUIPanel]
    set before [list [gui GetBuilt] [$panel GetNumberOfPages] [gui GetParameterSelector] \
        [gui NewObservableEvents]]
    gui BuildGUI
    lappend before [$panel GetNumberOfPages] [gui HasObserver 73300]
    gui Enter
    set events [gui NewObservableEvents]
    set list {}
    for {set i 0} {$i < [$events GetNumberOfTuples]} {incr i} { lappend list [$events GetValue $i] }
    $events Delete
    list $before [gui GetBuilt] [$panel GetNumberOfPages] [$panel GetPageId ShapeShift] \
        [::ostrel::status] $list [gui HasObserver 73300]
} -cleanup cleanupScene -result {{0 0 {} {} 0 0} 1 1 0 {Building Interface for ShapeShift Module....} {66000 66001 66003} 1}

test build-2 "the four selectors: classes, new-node names, labels, balloon helps" -setup {
    vtkXDOCScene scene
} -body {
    wirePanel
    gui Enter
    set out {}
    foreach s {ParameterSelector ModelSelector TransformSelector ModelOutSelector} {
        set sel [gui Get$s]
        lappend out [list [$sel GetNodeClass 0] [$sel GetNewNodeEnabled] [$sel GetNoneEnabled] \
            [$sel GetLabelText] [$sel GetBalloonHelpString] [$sel GetXDOCScene] \
            [$sel GetMenuButtonWidth]]
    }
    join $out \n
} -cleanup cleanupScene -result [join {
    {vtkXDOCShapeShiftNode 1 0 {Parameters } {Select or create module parameters.} scene 24}
    {vtkXDOCModelNode 0 1 {Input Model } {Select a model to transform.} scene 24}
    {vtkXDOCLinearTransformNode 0 1 {Linear transform } {Select a linear transform.} scene 24}
    {vtkXDOCModelNode 1 1 {Output Model} {Select an output model.} scene 24}
} \n]

set helpText "**ShapeShift** is a module for creating a new model which is a transformed version of the input polygonal model.  \n\n **Usage:** To use this module, select an existing model from the scene, select a transform node, select or create the resulting model. The new model will be created, added to the scene under the parent of the transform node, and displayed in the 3D viewer.\n\n"

test build-3 "help and about texts, logos, the section and its frame" -setup {
    vtkXDOCScene scene
} -body {
    wirePanel
    gui Enter
    set logos [[gui GetLogoFrame] GetWidgetName]
    set cells {}
    foreach w [lsort [grid slaves $logos]] {
        array set gi [grid info $w]
        lappend cells [list $gi(-row) $gi(-column) $gi(-sticky) [expr {[$w cget -image] ne ""}]]
    }
    set weights {}
    foreach c {0 1 2} { lappend weights [grid columnconfigure $logos $c -weight] }
    set about [[gui GetAboutText] GetText]
    # The section titled "Transform Surface Models" is packed in the page.
    set page [[[gui GetUIPanel] GetPageWidget ShapeShift] GetWidgetName]
    set titles {}
    foreach w [pack slaves $page] {
        foreach c [winfo children $w] {
            if {[winfo class $c] in {TButton Button TLabel Label}} {
                lappend titles [string trim [$c cget -text]]
            }
        }
    }
    list [expr {[[gui GetHelpText] GetText] eq $::helpText}] \
        [regexp {^This module was developed by [^.]+\. .+ See <a>[^<]+</a> for details\.\n$} $about] \
        [lsort $cells] $weights [expr {"Transform Surface Models" in $titles}]
} -cleanup cleanupScene -result {1 1 {{0 0 e 1} {0 1 e 1} {1 0 e 1} {1 1 e 1} {1 2 w 1}} {0 0 1} 1}

# The status text is up before the report; the host's output window shows
# the report itself (TestShapeShiftReports.tcl reads it).
test build-4 "Enter without a scene reports after the status text; a later Enter builds" -setup {
    vtkXDOCScene scene
    ::ostrel::status {}
} -body {
    wirePanel 0
    set ::statusAtError {}
    gui AddObserver ErrorEvent {lappend ::statusAtError [::ostrel::status]}
    gui Enter
    set first [list $::statusAtError [gui GetBuilt] [[gui GetUIPanel] GetNumberOfPages] \
        [gui GetVisited]]
    gui Exit
    gui SetAndObserveXDOCScene scene
    gui Enter
    list $first [gui GetBuilt] [[gui GetUIPanel] GetNumberOfPages] \
        [[gui GetModelSelector] GetXDOCScene]
} -cleanup cleanupScene -result {{{{Building Interface for ShapeShift Module....}} 0 0 1} 1 1 scene}

test parameters-1 "a scene without a parameter node gets one without a node-added event" -setup {
    vtkXDOCScene scene
    set ::added 0
    scene AddObserver 66000 {incr ::added}
} -body {
    wirePanel
    gui Enter
    set node [scene GetNthNodeByClass 0 vtkXDOCShapeShiftNode]
    list $::added [scene GetNumberOfNodesByClass vtkXDOCShapeShiftNode] \
        [expr {[[gui GetParameterSelector] GetSelected] eq $node}]
} -cleanup cleanupScene -result {0 1 1}

test parameters-2 "with several parameter nodes the first is used" -setup {
    setupScene
    vtkXDOCShapeShiftNode first
    vtkXDOCShapeShiftNode second
    scene AddNode first
    scene AddNode second
    foreach p {first second} {
        $p SetModelOutID [out GetID]
        $p SetTransformID [move GetID]
    }
} -body {
    wirePanel
    gui Enter
    second SetModelID [in GetID]
    set afterSecond [points out]
    first SetModelID [in GetID]
    list [scene GetNumberOfNodesByClass vtkXDOCShapeShiftNode] \
        [expr {[[gui GetParameterSelector] GetSelected] eq "first"}] $afterSecond [points out]
} -cleanup {
    cleanupScene
    first Delete; second Delete
} -result {2 1 {} {{11.0 2.0 3.0} {10.0 0.0 0.0}}}

test transform-1 "the output follows the input and the transform while the panel is active" -setup {
    setupScene
} -body {
    wirePanel
    gui Enter
    choose ModelSelector in
    choose TransformSelector move
    set beforeOutput [points out]
    choose ModelOutSelector out
    set chosen [points out]
    [move GetMatrixTransformToParent] SetElement 1 3 5
    set moved [points out]
    gui Exit
    [move GetMatrixTransformToParent] SetElement 2 3 7
    set afterExit [points out]
    gui Enter
    set afterEnter [points out]
    [move GetMatrixTransformToParent] SetElement 0 3 1
    list $beforeOutput $chosen $moved $afterExit $afterEnter [points out] [points in]
} -cleanup cleanupScene -result [list {} \
    {{11.0 2.0 3.0} {10.0 0.0 0.0}} \
    {{11.0 7.0 3.0} {10.0 5.0 0.0}} \
    {{11.0 7.0 3.0} {10.0 5.0 0.0}} \
    {{11.0 7.0 3.0} {10.0 5.0 0.0}} \
    {{2.0 7.0 10.0} {1.0 5.0 7.0}} \
    {{1.0 2.0 3.0} {0.0 0.0 0.0}}]

test transform-2 "a change of the chosen input model re-runs the transform" -setup {
    setupScene
} -body {
    wirePanel
    gui Enter
    choose ModelSelector in
    choose TransformSelector move
    choose ModelOutSelector out
    inPoints SetPoint 1 -1 -1 -1
    inData Modified
    points out
} -cleanup cleanupScene -result {{11.0 2.0 3.0} {9.0 -1.0 -1.0}}

test transform-3 "the output made through the selector's menu is named ShapeShifted and filled" -setup {
    setupScene
} -body {
    wirePanel
    gui Enter
    choose ModelSelector in
    choose TransformSelector move
    set sel [gui GetModelOutSelector]
    $sel UpdateMenu
    set index -1
    for {set i 0} {$i < [$sel GetNumberOfMenuEntries]} {incr i} {
        if {[$sel GetMenuEntryLabel $i] eq "Create New Model"} { set index $i }
    }
    [$sel GetMenuName] invoke $index
    set made [$sel GetSelected]
    list [$made GetName] [points $made] [$made GetNumberOfDisplayNodes] [$made GetNumberOfStorageNodes]
} -cleanup cleanupScene -result {ShapeShifted {{11.0 2.0 3.0} {10.0 0.0 0.0}} 1 1}

# Display and storage nodes: what the output has before the first transform,
# the transform flag, and what it has afterwards (display: visible, showing
# the output's data, back faces culled).
proc displayState {model} {
    set d [$model GetNthDisplayNode 0]
    if {$d eq ""} { return none }
    list [$d GetVisibility] [expr {[$d GetPolyData] eq [$model GetPolyData]}] [$d GetBackfaceCulling]
}

foreach {name has flag expected} {
    none    {}              0 {{1 1 1} 1 2}
    flagged {}              1 {{1 1 0} 1 2}
    both    {display store} 0 {{1 0 1} 1 0}
    display {display}       0 {{1 0 1} 1 1}
} {
    test nodes-$name "display and storage nodes of an output that has: $has" -setup {
        setupScene
    } -body {
        foreach kind $has {
            if {$kind eq "display"} {
                vtkXDOCModelDisplayNode d0
                scene AddNode d0
                out SetAndObserveDisplayNodeID [d0 GetID]
                d0 Delete
            } else {
                vtkXDOCModelStorageNode s0
                scene AddNode s0
                out SetAndObserveStorageNodeID [s0 GetID]
                s0 Delete
            }
        }
        wirePanel
        gui Enter
        [[gui GetParameterSelector] GetSelected] SetTransformFlag $flag
        set nodes [scene GetNumberOfNodes]
        choose ModelSelector in
        choose TransformSelector move
        choose ModelOutSelector out
        [move GetMatrixTransformToParent] SetElement 1 3 1
        list [displayState out] [out GetNumberOfStorageNodes] [expr {[scene GetNumberOfNodes] - $nodes}]
    } -cleanup cleanupScene -result $expected
}

test nodes-no-output "without an output model the transform makes no nodes" -setup {
    setupScene
} -body {
    wirePanel
    gui Enter
    set nodes [scene GetNumberOfNodes]
    choose ModelSelector in
    choose TransformSelector move
    [move GetMatrixTransformToParent] SetElement 1 3 1
    list [expr {[scene GetNumberOfNodes] - $nodes}] [[gui GetParameterSelector] GetSelected] \
        [[[gui GetParameterSelector] GetSelected] GetModelOutID] [points out] [points in]
} -cleanup cleanupScene -match glob -result {0 vtkTemp* {} {} {{1.0 2.0 3.0} {0.0 0.0 0.0}}}

test input-empty "the empty input entry drops the model's observation and keeps ModelID" -setup {
    setupScene
} -body {
    wirePanel
    gui Enter
    choose ModelSelector in
    choose TransformSelector move
    choose ModelOutSelector out
    set params [[gui GetParameterSelector] GetSelected]
    inPoints SetPoint 0 5 5 5
    inData Modified
    set observed [points out]
    choose ModelSelector ""
    inPoints SetPoint 0 6 6 6
    inData Modified
    set dropped [points out]
    list [expr {[$params GetModelID] eq [in GetID]}] $observed $dropped \
        [[gui GetModelSelector] GetSelected]
} -cleanup cleanupScene -result {1 {{15.0 5.0 5.0} {10.0 0.0 0.0}} {{15.0 5.0 5.0} {10.0 0.0 0.0}} {}}

# The same model as input and output would transform the observed input in
# place, over and over; the panel leaves it alone and goes on working.
test same-model "input and output the same model: nothing moves in place, nothing recurses" -setup {
    setupScene
    set ::inChanges 0
    in AddObserver ModifiedEvent {incr ::inChanges}
} -body {
    wirePanel
    gui Enter
    choose ModelSelector in
    choose TransformSelector move
    choose ModelOutSelector in
    [move GetMatrixTransformToParent] SetElement 1 3 1
    set same [list [points in] $::inChanges [in GetNumberOfDisplayNodes]]
    choose ModelOutSelector out
    list $same [points out]
} -cleanup cleanupScene -result {{{{1.0 2.0 3.0} {0.0 0.0 0.0}} 0 0} {{11.0 3.0 3.0} {10.0 1.0 0.0}}}

test teardown "TearDownGUI unbinds the scene from the selectors and the panel" -setup {
    setupScene
} -body {
    wirePanel
    gui Enter
    choose ModelSelector in
    choose TransformSelector move
    choose ModelOutSelector out
    gui TearDownGUI
    [move GetMatrixTransformToParent] SetElement 1 3 1
    set out [list [gui GetXDOCScene] [gui GetBuilt] [points out] [gui HasObserver 73300]]
    foreach s {ParameterSelector ModelSelector TransformSelector ModelOutSelector} {
        lappend out [[gui Get$s] GetXDOCScene]
    }
    set out
} -cleanup cleanupScene -result {{} 1 {{11.0 2.0 3.0} {10.0 0.0 0.0}} 0 {} {} {} {}}

test host-module "the module the host loaded: category, lazy build, host scene" -body {
    set g [::ostrel::module ShapeShift gui]
    set before [list [::ostrel::module ShapeShift category] [$g GetBuilt] \
        [[$g GetUIPanel] GetNumberOfPages]]
    ::ostrel::enter ShapeShift
    set after [list [$g GetBuilt] [[$g GetUIPanel] GetNumberOfPages] \
        [[$g GetParameterSelector] GetSelected] \
        [[$g GetModelSelector] GetXDOCScene] [[$g GetLogic] GetClassName]]
    ::ostrel::enter ""
    list $before $after
} -result [list {Registration 0 0} \
    [list 1 1 [$::ostrel::scene GetNthNodeByClass 0 vtkXDOCShapeShiftNode] $::ostrel::scene \
        vtkShapeShiftLogic]]

cleanupTests
