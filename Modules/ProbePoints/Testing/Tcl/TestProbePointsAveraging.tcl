# Averaged measures of the ProbePoints panel in the host: the "Averaging"
# page's sample count, the mean of consecutive tracker ticks, the spread in
# the status bar.
package require tcltest 2.5
namespace import tcltest::*

source [file join [file dirname [info script]] ProbePointsPanel.tcl]

set gui $::pp::gui
set scene $::ostrel::scene
::pp::addProbeAndList
vtkMatrix4x4 pose

set averagingPage [[[$gui GetUIPanel] GetPageWidget Averaging] GetWidgetName]
set samplesEntry [lindex [lmap w [::pp::descendants $averagingPage] {
    if {[winfo class $w] eq "TEntry"} { set w } else continue
}] 0]

proc samples {text} {
    $::samplesEntry delete 0 end
    $::samplesEntry insert 0 $text
}
# One tracker tick: the pose copied into the node's matrix, then the node
# marked modified once more, as the tracker stream does.
proc tick {x y z} {
    pose Identity
    pose SetElement 0 3 $x
    pose SetElement 1 3 $y
    pose SetElement 2 3 $z
    [probe GetMatrixTransformToParent] DeepCopy pose
    probe Modified
}
proc status {} { $::ostrel::mainwindow GetStatusText }
proc setupThree {} {
    ::pp::choose probeSelector Probe
    ::pp::choose listSelector Fids
    ::pp::type 3
    ::pp::press resetButton
}
# The mean and the RMS distance from it, computed here.
proc meanAndSpread {points} {
    set n [llength $points]
    set m {0 0 0}
    foreach p $points { set m [lmap a $m b $p {expr {$a + $b / double($n)}}] }
    set s 0.0
    foreach p $points { foreach a $p b $m { set s [expr {$s + ($a - $b) ** 2}] } }
    list $m [expr {sqrt($s / $n)}]
}

test averaging-1 "the default of 1 measures at once, the ProbePoints page stays in front" -setup {
    setupThree
    tick 1 2 3
} -body {
    list [$samplesEntry get] [[$gui GetUIPanel] GetRaisedPageId] \
        [::pp::press measureButton] [lindex [::pp::rows] 0] [::pp::selected]
} -result {1 0 {} {1 2 3} 1}

test averaging-2 "four samples: the row waits for four ticks and gets their mean" -setup {
    setupThree
    tick 100 100 100
    samples 4
} -body {
    ::pp::press measureButton
    set ticks {{10 20 30} {10.4 19.8 30.2} {9.8 20.2 29.9} {10.2 20 30.1}}
    set before {}
    foreach p [lrange $ticks 0 2] {
        tick {*}$p
        lappend before [lindex [::pp::rows] 0]
    }
    tick {*}[lindex $ticks 3]
    lassign [meanAndSpread $ticks] mean spread
    set row [lindex [::pp::rows] 0]
    list $before [expr {max(abs([lindex $row 0] - [lindex $mean 0]), abs([lindex $row 1] - [lindex $mean 1]),
        abs([lindex $row 2] - [lindex $mean 2])) < 1e-9}] [::pp::selected] \
        [expr {[status] eq [format "Averaged 4 ticks of the probe: spread %.3f mm." $spread]}]
} -cleanup { samples 1 } -result {{{0 0 0} {0 0 0} {0 0 0}} 1 1 1}

test averaging-3 "the status bar shows the spread that the samples have" -setup {
    setupThree
    samples 3
} -body {
    ::pp::press measureButton
    set ticks {{0 0 0} {0.3 0 0} {0 0.3 0}}
    foreach p $ticks { tick {*}$p }
    lassign [meanAndSpread $ticks] mean spread
    expr {[status] eq [format "Averaged 3 ticks of the probe: spread %.3f mm." $spread]}
} -cleanup { samples 1 } -result 1

test averaging-4 "a spread above 1 mm is a warning; the mean is stored all the same" -setup {
    setupThree
    samples 3
} -body {
    ::pp::press measureButton
    foreach p {{0 0 0} {3 0 0} {0 3 0}} { tick {*}$p }
    list [status] [lindex [::pp::rows] 0] [::pp::selected]
} -cleanup { samples 1 } -result {{Warning: averaged 3 ticks of the probe with a spread of 2.000 mm (above 1 mm): the probe moved; measure again.} {1 1 0} 1}

test averaging-5 "counts that are not above 1 measure at once" -setup {
    setupThree
} -body {
    set out {}
    foreach text {0 -3 abc 1} z {6 7 8 9} {
        samples $text
        tick 4 5 $z
        ::pp::click 0
        ::pp::press measureButton
        lappend out [lindex [::pp::rows] 0]
    }
    set out
} -cleanup { samples 1 } -result {{4 5 6} {4 5 7} {4 5 8} {4 5 9}}

# The tracker marks the tool's node; a tool out of view gives no measure.
proc inView {valid} {
    probe SetAttribute TrackerDevice Probe
    probe SetAttribute TrackerPoseValid $valid
}

test out-of-view-1 "a tool out of view: no measure, at once or averaged; taken again once it is back" -setup {
    setupThree
    tick 1 2 3
} -body {
    set out {}
    inView 0
    foreach count {1 4} {
        samples $count
        ::pp::press measureButton
        tick 7 8 9
        foreach t {1 2 3 4} { tick 7 8 $t }
        lappend out [status] [lindex [::pp::rows] 0] [::pp::selected]
    }
    inView 1
    samples 1
    ::pp::press measureButton
    lappend out [lindex [::pp::rows] 0] [::pp::selected]
} -cleanup { samples 1; probe SetAttribute TrackerPoseValid {} } -result [list \
    "Probe out of view: no measure taken" {0 0 0} 0 "Probe out of view: no measure taken" {0 0 0} 0 \
    {7 8 4} 1]

test out-of-view-2 "the tool leaves the view while it is averaged: the mean is not stored" -setup {
    setupThree
    samples 3
} -body {
    inView 1
    ::pp::press measureButton
    tick 1 1 1
    tick 1 1 2
    inView 0
    tick 1 1 3
    list [status] [lindex [::pp::rows] 0]
} -cleanup { samples 1; probe SetAttribute TrackerPoseValid {} } -result {{Probe out of view: no measure taken} {0 0 0}}

cleanupTests
