# The Registration panel's guided collection, FLE estimate and saved state,
# driven as an operator drives them: clicks on its buttons, the space bar,
# keys typed into its entries, widgets found by the texts they show. The
# probe is a transform node carrying the tracker's marks; a tick is a change
# of its matrix.
package require tcltest 2.5
namespace import tcltest::*

set gui [::ostrel::module Registration]
set scene $::ostrel::scene
set history [$::ostrel::applogic GetSceneHistory]
set tmp [makeDirectory registrationcollect]
set serial 0
::ostrel::enter Registration
update

# The mapped widget of Tk class $class whose -text is $text, below $root.
proc withText {class text {root .}} {
    foreach w [winfo children $root] {
        if {[winfo class $w] eq $class && [winfo ismapped $w] &&
            ![catch {$w cget -text} t] && $t eq $text} {
            return $w
        }
        set found [withText $class $text $w]
        if {$found ne ""} { return $found }
    }
    return ""
}
proc clickWidget {w} {
    update
    set x [expr {[winfo width $w] / 2}]
    set y [expr {[winfo height $w] / 2}]
    event generate $w <Enter> -x $x -y $y
    event generate $w <ButtonPress-1> -x $x -y $y
    event generate $w <ButtonRelease-1> -x $x -y $y
    update
}
proc click {text} {
    set b [withText TButton $text]
    if {$b eq ""} { error "no button \"$text\"" }
    clickWidget $b
}
# The button $text in the Collect row of the landmark $label.
proc clickInRow {label text} {
    foreach prefix {"  " "> "} {
        set l [withText TLabel "$prefix$label" [winfo parent [[$::gui GetMeasureButton] GetWidgetName]]]
        if {$l ne ""} { break }
    }
    if {$l eq ""} { error "no row \"$label\"" }
    foreach c [winfo children [winfo parent $l]] {
        if {[winfo class $c] eq "TButton" && [$c cget -text] eq $text} {
            clickWidget $c
            return
        }
    }
    error "no button \"$text\" in row \"$label\""
}
# A real click on the label $text (the "Next:" line by default), which gives
# the panel the focus, then the space bar.
# The window is given the display's focus first, as the operator's window
# has it: without it Tk only remembers where the focus is to go.
proc pressSpace {{text ""}} {
    set next [withText TLabel [expr {$text eq "" ? [$::gui GetNextText] : $text}]]
    focus -force [winfo toplevel $next]
    update
    clickWidget $next
    set section [winfo parent [[$::gui GetMeasureButton] GetWidgetName]]
    if {[focus] ne $section} { error "the click gave the focus to \"[focus]\", not the Collect section" }
    event generate [focus] <KeyPress-space> -when tail
    update
}
array set keysyms {" " space . period - minus}
proc typeInto {entry text} {
    set e [[$entry GetWidget] GetWidgetName]
    focus -force $e
    update
    $e selection range 0 end
    event generate $e <KeyPress-Delete> -when tail
    foreach ch [split $text ""] {
        set sym [expr {[info exists ::keysyms($ch)] ? $::keysyms($ch) : $ch}]
        event generate $e <KeyPress> -keysym $sym -when tail
    }
    update
}
proc status {} { $::ostrel::mainwindow GetStatusText }
proc rows {} {
    set r {}
    for {set i 0} {$i < [$::gui GetNumberOfCollectRows]} {incr i} { lappend r [$::gui GetCollectRowText $i] }
    return $r
}
proc points {list} {
    set p {}
    for {set i 0} {$i < [$list GetNumberOfFiducials]} {incr i} {
        lappend p [list [$list GetNthFiducialLabelText $i] {*}[lmap v [$list GetNthFiducialXYZ $i] {format %.2f $v}]]
    }
    return $p
}
# Moves the probe: one tick per element changed.
proc moveProbe {node args} {
    set m [$node GetMatrixTransformToParent]
    foreach {i v} $args { $m SetElement $i 3 $v }
    update
}

set labels {nasion {left tragus} {right tragus} chin vertex}
set imagePoints {{0 100 0} {-80 0 -6} {80 0 -6} {0 -98 -12} {14 30 66}}
# The patient pose: a shift, and small fixed errors per landmark.
proc patientPoint {i} {
    set errors {{0.3 -0.2 0.1} {-0.2 0.1 0.3} {0.1 0.3 -0.2} {-0.3 -0.1 0.2} {0.2 -0.3 -0.1}}
    lmap a [lindex $::imagePoints $i] e [lindex $errors $i] s {20 -35 150} {expr {$a + $e + $s}}
}

# A fresh scene with the image list and a tracked probe, both chosen.
proc setupScene {} {
    $::scene Clear
    set image [vtkXDOCFiducialListNode image[incr ::serial]]
    $image SetName Image
    foreach l $::labels p $::imagePoints {
        $image AddFiducialWithLabelXYZSelectedVisibility $l {*}$p 0 1
    }
    $::scene AddNode $image
    set probe [vtkXDOCLinearTransformNode probe$::serial]
    $probe SetName ProbeNode
    $probe SetAttribute TrackerDevice Probe
    $probe SetAttribute TrackerPoseValid 1
    $::scene AddNode $probe
    foreach {selector node} [list [$::gui GetImageListSelector] $image [$::gui GetProbeSelector] $probe \
                                 [$::gui GetPatientListSelector] "" [$::gui GetOutputTransformSelector] ""] {
        $selector UpdateMenu
        $selector SetSelected $node
    }
    [[$::gui GetAveragingEntry] GetWidget] SetValue 1
    $::history Clear
    update
    list $image $probe
}

test collect-1 "Measure and the space bar (after a click anywhere in the panel) fill the next row and move on, each one undo step" -setup {
    lassign [setupScene] image probe
} -body {
    set out [list [$gui GetNextText] [rows]]
    moveProbe $probe 0 10 1 20 2 30
    click Measure
    set patient [[$gui GetPatientListSelector] GetSelected]
    lappend out [$gui GetNextText] [lrange [rows] 0 1] [$patient GetName] [points $patient] [status]
    moveProbe $probe 0 11 1 21 2 31
    # A click in another section of the panel gives it the focus too.
    pressSpace "FLE (mm, RMS): "
    lappend out [$gui GetNextText] [lrange [rows] 0 2] [$history GetUndoName]
    $history Undo
    update
    lappend out [$gui GetNextText] [points $patient]
    $history Undo
    update
    lappend out [$scene GetNodeByID [$patient GetID]] [$history GetNumberOfUndoSteps]
    $history Redo; $history Redo
    update
    lappend out [lrange [rows] 0 2] [$gui GetNextText]
} -result [list {Next: nasion} {- - - - -} \
    {Next: left tragus} {{10.00  20.00  30.00} -} {Patient Fiducials} {{nasion 10.00 20.00 30.00}} \
    {Measured nasion: 10.00  20.00  30.00 into Patient Fiducials.} \
    {Next: right tragus} {{10.00  20.00  30.00} {11.00  21.00  31.00} -} {Measure left tragus} \
    {Next: left tragus} {{nasion 10.00 20.00 30.00}} {} 0 \
    {{10.00  20.00  30.00} {11.00  21.00  31.00} -} {Next: right tragus}]

test collect-2 "Redo measures a row again, Skip passes a landmark; the fit pairs by label without it" -setup {
    lassign [setupScene] image probe
} -body {
    for {set i 0} {$i < 3} {incr i} {
        # nasion measured 5 mm off at first
        lassign [patientPoint $i] x y z
        if {$i == 0} { set x [expr {$x + 5}] }
        moveProbe $probe 0 $x 1 $y 2 $z
        click Measure
    }
    clickInRow chin Skip
    set out [list [lindex [rows] 3] [$gui GetNextText] [$history GetUndoName]]
    clickInRow nasion Redo
    lappend out [lindex [rows] 0] [$gui GetNextText] [$history GetUndoName]
    moveProbe $probe 0 {*}[lrange [patientPoint 0] 0 0] 1 [lindex [patientPoint 0] 1] 2 [lindex [patientPoint 0] 2]
    pressSpace
    lassign [patientPoint 4] x y z
    moveProbe $probe 0 $x 1 $y 2 $z
    click Measure
    set patient [[$gui GetPatientListSelector] GetSelected]
    lappend out [$gui GetNextText] [lmap p [points $patient] {lindex $p 0}] \
        [expr {[[$gui GetMeasureButton] GetEnabled]}]
    click Register
    lappend out [$gui GetPairingText] [string match "FRE: * mm (4 of 4 pairs).*" [$gui GetFiguresText]] \
        [expr {[[$gui GetLogic] GetFRE] < 0.5}]
    # Redo on the skipped row takes the mark back.
    clickInRow chin Redo
    lappend out [lindex [rows] 3] [$gui GetNextText]
} -result [list skipped {Next: vertex} {Skip chin} \
    - {Next: nasion} {Redo nasion} \
    {Next: none, every landmark is measured or skipped.} {{left tragus} {right tragus} nasion vertex} 0 \
    {Fiducials paired by label.} 1 1 \
    - {Next: chin}]

test collect-3 "a tool out of view is refused at once and when it leaves the view during an average" -setup {
    lassign [setupScene] image probe
    # The measure comes from a tip node 100 mm down the tool's axis.
    set tip [vtkXDOCLinearTransformNode tip$::serial]
    $tip SetName ProbeTip
    [$tip GetMatrixTransformToParent] SetElement 2 3 -100
    $scene AddNode $tip
    $tip SetAndObserveTransformNodeID [$probe GetID]
    [$gui GetProbeSelector] UpdateMenu
    [$gui GetProbeSelector] SetSelected $tip
    update
} -body {
    $probe SetAttribute TrackerPoseValid 0
    click Measure
    set out [list [status] [rows] [$history GetNumberOfUndoSteps]]
    $probe SetAttribute TrackerPoseValid 1
    typeInto [$gui GetAveragingEntry] 3
    click Measure
    moveProbe $probe 0 1
    lappend out [$gui GetNextText] [[$gui GetMeasureButton] GetEnabled]
    $probe SetAttribute TrackerPoseValid 0
    update
    lappend out [status] [rows] [$gui GetNextText] [$history GetNumberOfUndoSteps]
    $probe SetAttribute TrackerPoseValid 1
    click Measure
    foreach x {2 3 7} { moveProbe $probe 0 $x }
    set patient [[$gui GetPatientListSelector] GetSelected]
    lappend out [points $patient] [$gui GetNextText] [$history GetNumberOfUndoSteps]
} -cleanup {
    [[$gui GetAveragingEntry] GetWidget] SetValue 1
} -result [list {Probe out of view: no measure taken} {- - - - -} 0 \
    {Measuring nasion: 1 of 3 ticks.} 0 \
    {Probe out of view: no measure taken} {- - - - -} {Next: nasion} 0 \
    {{nasion 4.00 0.00 -100.00}} {Next: left tragus} 1]

test fle-1 "the FLE field offers the FLE estimated from the FRE, and Use puts it in" -setup {
    lassign [setupScene] image probe
} -body {
    set out [list [$gui GetEstimatedFLEText] [[$gui GetUseFLEButton] GetEnabled]]
    for {set i 0} {$i < 5} {incr i} {
        lassign [patientPoint $i] x y z
        moveProbe $probe 0 $x 1 $y 2 $z
        click Measure
    }
    typeInto [$gui GetTargetEntry] "10 10 10"
    click Register
    set fre [[$gui GetLogic] GetFRE]
    set estimate [format %.3f [expr {$fre / sqrt(1 - 2.0 / 5)}]]
    lappend out [expr {[$gui GetEstimatedFLEText] eq "FLE from the FRE: $estimate mm (FRE\u00b2 \u2248 (1 \u2212 2/N) FLE\u00b2, N = 5 pairs)."}] \
        [[$gui GetUseFLEButton] GetEnabled]
    click "Use Estimated FLE"
    lappend out [expr {[[[$gui GetFLEEntry] GetWidget] GetValue] eq $estimate}] \
        [string match "*Predicted TRE at the target: * mm (FLE $estimate mm)." [$gui GetFiguresText]]
} -result [list {FLE from the FRE: - (needs a fit of 3 pairs or more; FRE² ≈ (1 − 2/N) FLE²).} 0 1 1 1 1]

test param-1 "the parameter node takes from a scene file only values it can hold" -body {
    vtkXDOCRegistrationNode node
    set out {}
    foreach {name value} {
        Inverse 1  Inverse 2  AveragingCount 5  AveragingCount 0  AveragingCount 5x
        FRE 0.25  FRE nan  FRE 1e999  PredictedTRE -1
        ResultMatrix {1 0 0 10 0 1 0 0 0 0 1 0 0 0 0 1}  ResultMatrix {1 0 0 0}
        ResultMatrix {1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1 0}  Fitted 1  Colour red
        ExcludedLabel {left tragus}  ExcludedLabel chin
    } {
        lappend out [node SetSceneFileProperty $name $value]
    }
    lappend out [node GetFRE] [node GetFitted] [node GetNumberOfExcludedLabels] [node GetNthExcludedLabel 0]
    node Delete
    set out
} -result {1 0 1 0 0 1 0 0 1 1 0 0 1 0 1 1 0.25 1 2 {left tragus}}

# Saves a session, then opens it in a fresh host (panel built before or
# after the open) and reads what the panel shows there.
set reader [file join $tmp reopen.tcl]
set f [open $reader w]
puts $f {
    lassign $argv file order
    if {$order eq "enter-first"} { ::ostrel::enter Registration; update }
    ::ostrel::openScene $file
    update
    ::ostrel::enter Registration
    update
    set g [::ostrel::module Registration]
    set t [$g GetPairTable]
    set used {}
    for {set r 0} {$r < [$t GetNumberOfRows]} {incr r} { lappend used [$t GetRowUsed $r] }
    puts [list [[[$g GetImageListSelector] GetSelected] GetName] [[[$g GetPatientListSelector] GetSelected] GetName] \
        [[[$g GetTargetEntry] GetWidget] GetValue] [[[$g GetFLEEntry] GetWidget] GetValue] \
        $used [$g GetFiguresText] [$g GetThresholdText] [$g GetPairingText] [$g GetNextText] \
        [lmap i {0 1 2 3 4} {$g GetCollectRowText $i}]]
    exit 0
}
close $f

test reopen-1 "a saved scene reopens in a fresh host with its lists, target, FLE, left-out pair and figures" -setup {
    lassign [setupScene] image probe
} -body {
    for {set i 0} {$i < 5} {incr i} {
        lassign [patientPoint $i] x y z
        if {$i == 4} { set x [expr {$x + 4}] }
        moveProbe $probe 0 $x 1 $y 2 $z
        click Measure
    }
    typeInto [$gui GetTargetEntry] "5 -20 30"
    typeInto [$gui GetFLEEntry] "0.7"
    click Register
    # The vertex is left out with a click on its row's check.
    clickWidget [[$gui GetPairTable] GetCheckName 4]
    set t [$gui GetPairTable]
    set used {}
    for {set r 0} {$r < [$t GetNumberOfRows]} {incr r} { lappend used [$t GetRowUsed $r] }
    set here [list Image {Patient Fiducials} {5 -20 30} 0.7 $used [$gui GetFiguresText] \
        [$gui GetThresholdText] [$gui GetPairingText] [$gui GetNextText] [rows]]
    set file [file join $::tmp session.xml]
    ::ostrel::saveScene $file
    set ostrel [file normalize [file join $env(OSTREL_BUILD_LIB) .. bin ostrel]]
    set out {}
    foreach order {enter-first open-first} {
        set there [string trimright [exec $ostrel $::reader $file $order 2>@1] \n]
        lappend out [expr {$there eq $here}]
        if {$there ne $here} { lappend out $there $here }
    }
    # Opened again in this host, over the panel's own choices: one parameter node, the file's.
    [$gui GetTargetEntry] GetWidget
    typeInto [$gui GetTargetEntry] "1 1 1"
    ::ostrel::openScene $file
    update
    lappend out [$scene GetNumberOfNodesByClass vtkXDOCRegistrationNode] \
        [[[$gui GetTargetEntry] GetWidget] GetValue] [expr {[$gui GetFiguresText] eq [lindex $here 5]}] \
        [expr {[rows] eq [lindex $here end]}]
    lappend out [lindex $used 4] [string match "FRE: * mm (4 of 5 pairs).  Predicted TRE at the target: * mm (FLE 0.700 mm)." [lindex $here 5]]
} -result {1 1 1 {5 -20 30} 1 1 0 1}

cleanupTests
