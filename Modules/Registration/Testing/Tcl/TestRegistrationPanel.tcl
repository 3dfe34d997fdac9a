# The Registration panel inside the host: real main window, scenes, node
# selectors and check buttons. Each test wires a panel of its own the way the
# host wires a loaded module, on a scene of its own, and enters it (the panel
# is built on the first Enter).
package require tcltest 2.5
namespace import tcltest::*

source [file join $env(OSTREL_SOURCE_DIR) Platform Base GUI Testing Tcl ModulePanelWiring.tcl]

proc wirePanel {} {
    vtkRegistrationGUI gui
    vtkRegistrationLogic logic
    wireModulePanel gui logic Registration scene
    gui Enter
}

proc cleanupScene {} {
    catch {gui TearDownGUI}
    foreach o {gui logic imageList patientList out scene} { catch {$o Delete} }
}

# Eight fiducials (mm, image space) and the patient pose: a rotation of 30
# degrees about z and a shift. Patient points carry fixed small errors; the
# one of pair 5 ("F") is 3 mm.
set imagePoints {
    {0 100 0} {-80 0 -6} {80 0 -6} {14 30 66} {-53 56 35} {53 56 35} {0 -98 -12} {0 50 -61}
}
set errors {
    {0.3 -0.2 0.1} {-0.2 0.1 0.3} {0.1 0.3 -0.2} {-0.3 -0.1 0.2}
    {0.2 -0.3 -0.1} {0 2.4 -1.8} {0.1 0.2 -0.3} {-0.1 -0.2 -0.2}
}
proc toPatient {p} {
    lassign $p x y z
    set c [expr {cos(acos(-1) / 6)}]
    set s [expr {sin(acos(-1) / 6)}]
    list [expr {$c * $x - $s * $y + 20}] [expr {$s * $x + $c * $y - 35}] [expr {$z + 150}]
}

proc addList {name labels points} {
    vtkXDOCFiducialListNode $name
    $name SetName $name
    foreach l $labels p $points {
        $name AddFiducialWithLabelXYZSelectedVisibility $l {*}$p 0 1
    }
    scene AddNode $name
}

# The image list labelled A..H, the patient list in $order (indices) with
# $patientLabels (default: the image labels) or Probe-NN labels.
proc setupLists {{count 8} {order {}} {labelled 1}} {
    vtkXDOCScene scene
    set labels [lrange {A B C D E F G H} 0 [expr {$count - 1}]]
    addList imageList $labels [lrange $::imagePoints 0 [expr {$count - 1}]]
    if {$order eq ""} {
        for {set i 0} {$i < $count} {incr i} { lappend order $i }
    }
    set plabels {}
    set ppoints {}
    foreach i $order {
        lappend plabels [expr {$labelled ? [lindex $labels $i] : [format Probe-%02d [expr {$i + 1}]]}]
        set p [toPatient [lindex $::imagePoints $i]]
        lappend ppoints [lmap a $p e [lindex $::errors $i] {expr {$a + $e}}]
    }
    addList patientList $plabels $ppoints
    wirePanel
    [gui GetImageListSelector] SetSelected imageList
    [gui GetPatientListSelector] SetSelected patientList
}

proc matrixValues {m} {
    set v {}
    for {set i 0} {$i < 4} {incr i} {
        for {set j 0} {$j < 4} {incr j} { lappend v [format %.6f [$m GetElement $i $j]] }
    }
    return $v
}

proc outputNode {} {
    set node [[gui GetOutputTransformSelector] GetSelected]
    if {$node eq ""} { return "" }
    return $node
}

proc table {} {
    set t [gui GetPairTable]
    set rows {}
    for {set r 0} {$r < [$t GetNumberOfRows]} {incr r} {
        lappend rows [list [$t GetRowUsed $r] [$t GetCellText $r 0] [$t GetRowFlagged $r]]
    }
    return $rows
}

proc status {} { $::ostrel::mainwindow GetStatusText }

test build-1 "the host's panel is built on its first Enter, not when the host loads the module" -body {
    set g [::ostrel::module Registration]
    set panel [$g GetUIPanel]
    set before [list [$g GetBuilt] [$panel GetNumberOfPages] [$g GetRegisterButton] [$g GetPairingText]]
    $g BuildGUI
    lappend before [$g GetBuilt] [$panel GetNumberOfPages]
    ::ostrel::enter Registration
    update
    set button [$g GetRegisterButton]
    list $before [$g GetBuilt] [$panel GetNumberOfPages] [expr {$button ne ""}] \
        [$button HasObserver 10000] \
        [expr {[[$g GetImageListSelector] GetXDOCScene] eq $::ostrel::scene}]
} -result {{0 0 {} {} 0 0} 1 1 1 1 1}

test register-1 "Register fits, flags the displaced pair, writes a new output node" -setup {
    setupLists
    [[gui GetTargetEntry] GetWidget] SetValue "12 -18 9"
} -body {
    [gui GetRegisterButton] Invoke
    set node [outputNode]
    set t [gui GetPairTable]
    set fre [logic GetFRE]
    # The flagged pair is F, and its leave-one-out error is shown beside its residual.
    list [gui GetPairingText] [table] \
        [expr {[$t GetCellText 5 2] eq [format %.3f [logic GetLeaveOneOutError 5]]}] \
        [$t GetCellText 5 3] [string match "FRE: [format %.3f $fre] mm (8 of 8 pairs).  Predicted TRE at the target: * mm (FLE 1.000 mm)." [gui GetFiguresText]] \
        [string match "Suspicious: leave-one-out error above 3 x median = * mm (1 pair)." [gui GetThresholdText]] \
        [$node GetName] [expr {[matrixValues [$node GetMatrixTransformToParent]] eq [matrixValues [logic GetResultMatrix]]}] \
        [string match "Registered 8 of 8 pairs: FRE * mm, predicted TRE * mm; 1 suspicious pair." [status]] \
        [gui GetMessageText]
} -cleanup cleanupScene -result [list {Fiducials paired by label.} \
    {{1 A 0} {1 B 0} {1 C 0} {1 D 0} {1 E 0} {1 F 1} {1 G 0} {1 H 0}} 1 SUSPICIOUS 1 1 Registration 1 1 {}]

test register-2 "by label in another order, or by index: the same fit, flag and figures" -body {
    set out {}
    foreach {order labelled} {{} 1 {3 0 7 5 1 6 2 4} 1 {} 0} {
        setupLists 8 $order $labelled
        gui Register
        lappend out [list [logic GetPairingMode] [logic GetPairLabel 1] \
            [lsearch -all [lmap r [table] {lindex $r 2}] 1] \
            [format %.6f [logic GetFRE]] [matrixValues [logic GetResultMatrix]]]
        cleanupScene
    }
    lassign $out a b c
    list [lrange $a 0 2] [lrange $b 0 2] [lrange $c 0 2] \
        [expr {[lrange $a 3 4] eq [lrange $b 3 4]}] [expr {[lrange $a 3 4] eq [lrange $c 3 4]}] \
        [expr {[lindex $a 3] > 0.3}]
} -result {{1 B 5} {1 B 5} {2 {B / Probe-02} 5} 1 1 1}

test refit-1 "clearing a row's check leaves the pair out and refits; checking takes it back" -setup {
    setupLists
} -body {
    gui Register
    set node [outputNode]
    set all [list [format %.6f [logic GetFRE]] [matrixValues [$node GetMatrixTransformToParent]]]
    [gui GetPairTable] ToggleRow 5
    set without [list [format %.6f [logic GetFRE]] [matrixValues [$node GetMatrixTransformToParent]]]
    set after [list [logic GetPairExcluded 5] [lindex [table] 5] [string match "FRE: * mm (7 of 8 pairs).*" [gui GetFiguresText]] \
        [string match "Registered 7 of 8 pairs: FRE *" [status]] \
        [expr {[lindex $without 0] < [lindex $all 0] / 2}] [expr {[lindex $without 1] ne [lindex $all 1]}] \
        [expr {abs([logic GetResidual 5] - [logic GetLeaveOneOutError 5]) < 1e-9}]]
    [gui GetPairTable] ToggleRow 5
    lappend after [logic GetPairExcluded 5] \
        [expr {[list [format %.6f [logic GetFRE]] [matrixValues [$node GetMatrixTransformToParent]]] eq $all}]
} -cleanup cleanupScene -result {1 {0 F 1} 1 1 1 1 1 0 1}

test refit-2 "a pair left out stays out when Register pairs the same lists again" -setup {
    setupLists
} -body {
    gui Register
    [gui GetPairTable] ToggleRow 5
    gui Register
    list [logic GetNumberOfUsedPairs] [lindex [table] 5]
} -cleanup cleanupScene -result {7 {0 F 1}}

test output-1 "a chosen output node is written; the inverse on request" -setup {
    setupLists
    vtkXDOCLinearTransformNode out
    out SetName Chosen
    scene AddNode out
    [gui GetOutputTransformSelector] SetSelected out
} -body {
    gui Register
    set forward [matrixValues [out GetMatrixTransformToParent]]
    [gui GetInverseCheck] Invoke
    vtkMatrix4x4 inverse
    inverse DeepCopy [logic GetResultMatrix]
    inverse Invert
    set result [list [expr {$forward eq [matrixValues [logic GetResultMatrix]]}] \
        [expr {[matrixValues [out GetMatrixTransformToParent]] eq [matrixValues inverse]}] \
        [scene GetNumberOfNodesByClass vtkXDOCLinearTransformNode]]
    inverse Delete
    set result
} -cleanup cleanupScene -result {1 1 1}

test errors-1 "failures are shown in words in the panel and the status bar" -body {
    set out {}
    foreach {name setup expected} {
        "no lists" {setupLists; [gui GetImageListSelector] SetSelected ""}
            "choose an image fiducial list and a patient fiducial list"
        "two pairs" {setupLists 2}
            "too few pairs in use: 2 given, at least 3 are needed"
        "lengths" {setupLists 8 {0 1 2 3 4 5 6} 0}
            "the lists are paired by index (their labels differ) but the image list holds 8 fiducials and the patient list 7"
        "one line" {
            setupLists 4
            for {set i 0} {$i < 4} {incr i} {
                imageList SetNthFiducialXYZ $i [expr {10 * $i}] 0 0
                patientList SetNthFiducialXYZ $i [expr {10 * $i}] 0 0
            }
        } "the image fiducials lie on one line"
    } {
        eval $setup
        gui Register
        set text "Registration failed: $expected"
        lappend out [list $name [string match "$text*" [gui GetMessageText]] \
            [string match "$text*" [status]] [gui GetFiguresText] [outputNode]]
        cleanupScene
    }
    join $out \n
} -result [join {{{no lists} 1 1 {} {}} {{two pairs} 1 1 {} {}} {lengths 1 1 {} {}} {{one line} 1 1 {} {}}} \n]

test errors-2 "leaving pairs out down to two is refused and keeps the last good transform" -setup {
    setupLists 4
} -body {
    gui Register
    set node [outputNode]
    set good [matrixValues [$node GetMatrixTransformToParent]]
    [gui GetPairTable] ToggleRow 0
    set three [list [logic GetFitted] [gui GetThresholdText]]
    [gui GetPairTable] ToggleRow 1
    list $three [gui GetMessageText] [expr {[matrixValues [$node GetMatrixTransformToParent]] ne $good}] \
        [[gui GetPairTable] GetCellText 2 1]
} -cleanup cleanupScene -result {{1 {Suspicious pairs need 4 pairs in use or more (leave-one-out).}} {Registration failed: too few pairs in use: 2 given, at least 3 are needed.} 1 {}}

test errors-3 "a target that is not three numbers is named; the fit itself stands" -setup {
    setupLists
} -body {
    [[gui GetTargetEntry] GetWidget] SetValue "12 -18"
    gui Register
    list [gui GetMessageText] [status] [logic GetFitted] [gui GetPredictedTRE] [expr {[outputNode] ne ""}]
} -cleanup cleanupScene -result {{Registered, but the target point "12 -18" is not three numbers.} {Registered, but the target point "12 -18" is not three numbers.} 1 -1.0 1}

test tre-1 "the predicted TRE shown is the library's for the entered target and FLE" -setup {
    setupLists
} -body {
    [[gui GetTargetEntry] GetWidget] SetValue "12, -18, 9"
    [[gui GetFLEEntry] GetWidget] SetValue "0.5"
    gui Register
    set shown [gui GetPredictedTRE]
    list [expr {$shown == [logic GetPredictedTRE 12 -18 9 0.5]}] [expr {$shown > 0.5 / sqrt(8)}] \
        [string match "*Predicted TRE at the target: [format %.3f $shown] mm (FLE 0.500 mm)." [gui GetFiguresText]]
} -cleanup cleanupScene -result {1 1 1}

test tre-2 "a target too far for the figure is named, not shown as a TRE" -setup {
    setupLists
} -body {
    [[gui GetTargetEntry] GetWidget] SetValue "1e200 1e200 1e200"
    gui Register
    list [gui GetMessageText] [status] [logic GetFitted] [gui GetPredictedTRE] \
        [string match "FRE: * mm (8 of 8 pairs).  Predicted TRE: -" [gui GetFiguresText]]
} -cleanup cleanupScene -result [concat \
    [lrepeat 2 {Registered, but the target point is too far from the fiducials for a predicted TRE.}] \
    {1 -1.0 1}]

# $count pairs on a sphere-ish spread, the patient side moved and shifted
# with small errors; labels P00, P01, ...
proc setupManyLists {count} {
    vtkXDOCScene scene
    set labels {}
    set image {}
    set patient {}
    for {set i 0} {$i < $count} {incr i} {
        lappend labels [format P%02d $i]
        set p [list [expr {80 * cos($i)}] [expr {80 * sin(1.7 * $i)}] [expr {60 * cos(2.3 * $i)}]]
        lappend image $p
        lappend patient [lmap a [toPatient $p] e {0.1 -0.2 0.15} {expr {$a + $e * sin($i)}}]
    }
    addList imageList $labels $image
    addList patientList $labels $patient
    wirePanel
    [gui GetImageListSelector] SetSelected imageList
    [gui GetPatientListSelector] SetSelected patientList
}

# The label cell that shows row $row, read from Tk: "" when it is not in view.
proc shownLabel {row} {
    set t [gui GetPairTable]
    set k [expr {$row - [$t GetFirstVisibleRow]}]
    if {$k < 0 || $k >= [$t GetMaximumVisibleRows]} { return "" }
    return [[$t GetWidgetName].label$k cget -text]
}

test table-1 "many pairs: rows in view only, made once; scrolling shows the right rows and checks" -setup {
    setupManyLists 30
} -body {
    set t [gui GetPairTable]
    gui Register
    update idletasks
    set checks [llength [lsearch -all [winfo children [$t GetWidgetName]] *.use*]]
    set window [winfo id [$t GetCheckName 0]]
    # Register again: the same widgets, the texts of the new figures.
    gui Register
    update idletasks
    set kept [expr {[winfo id [$t GetCheckName 0]] == $window}]
    # A row out of view: toggling it scrolls it in and leaves the pair out.
    $t ToggleRow 25
    set first [$t GetFirstVisibleRow]
    set out [list [logic GetPairExcluded 25] [$t GetRowUsed 25] [shownLabel 25] \
        [expr {[shownLabel 25] eq [logic GetPairLabel 25]}]]
    # Back at the top, the slot that showed row 25 shows row 11, checked.
    $t ScrollToRow 0
    set slot [expr {25 - $first}]
    set var [[$t GetWidgetName].use$slot cget -variable]
    lappend out [$t GetFirstVisibleRow] [set $var] [shownLabel $slot] [$t GetRowUsed 25] \
        [expr {[$t GetCellText 25 1] eq [format %.3f [logic GetResidual 25]]}]
    list $checks $kept $first $out
} -cleanup cleanupScene -result {12 1 14 {1 0 P25 1 0 1 P11 0 1}}

cleanupTests
