# The ProbePoints panel in the host, driven through its Tk windows.
package require tcltest 2.5
namespace import tcltest::*

source [file join [file dirname [info script]] ProbePointsPanel.tcl]

set gui $::pp::gui
set logic $::pp::logic
set scene $::ostrel::scene

::pp::addProbeAndList

set ::guiErrors 0
set ::logicErrors 0
$gui AddObserver ErrorEvent {incr ::guiErrors}
$logic AddObserver ErrorEvent {incr ::logicErrors}
proc errors {} { list $::guiErrors $::logicErrors }
proc clearErrors {} { set ::guiErrors 0; set ::logicErrors 0 }

# Three rows of zeros, the probe and the list chosen, no errors counted.
proc setupThree {} {
    ::pp::choose probeSelector Probe
    ::pp::choose listSelector Fids
    ::pp::type 3
    ::pp::press resetButton
    clearErrors
}

test build-1 "after the build the entry shows 8 and the table is empty" -body {
    list [$::pp::entry get] [::pp::rows] [lmap c [$::pp::tree cget -columns] {$::pp::tree heading $c -text}]
} -result {8 {} {X Y Z}}

test build-2 "sections, labels, widths and packing as built" -body {
    set out {}
    lappend out [lmap w [::pp::ofClass TButton] {
        if {[string match *.header $w]} { string trim [$w cget -text] } else continue
    }]
    foreach b {resetButton measureButton saveButton} {
        set w [set ::pp::$b]
        set p [pack info $w]
        lappend out [$w cget -width] [dict get $p -side] [dict get $p -anchor] \
            [dict get $p -padx] [dict get $p -pady]
    }
    foreach s {probeSelector listSelector} {
        set p [pack info [winfo parent [set ::pp::$s]]]
        lappend out [dict get $p -anchor] [dict get $p -fill] [dict get $p -padx] [dict get $p -pady]
    }
    set label [::pp::withText TLabel "Input Number of Fiducials:"]
    lappend out [$::pp::entry cget -width] [$label cget -width] [$::pp::tree cget -height]
    lappend out [expr {"Input probe transform with tracker info from TrackNet." in [array get ::kw::balloon]}]
    lappend out [expr {"Output patient fiducial list for registration with image." in [array get ::kw::balloon]}]
} -result [list {{Help & About} {Tracker Information} {Fiducial List Node Selection}} \
    30 top e 2 2 30 top e 2 2 30 top e 2 2 \
    e x 20 4 e x 20 4 \
    40 30 1 1 1]

test reset-1 "Initialize/Reset gives 8 rows of zeros with row 0 selected" -body {
    ::pp::type 8
    ::pp::press resetButton
    list [::pp::rows] [::pp::selected]
} -result [list [lrepeat 8 {0 0 0}] 0]

# The count is read by the leading-integer rule.
test reset-2 "entry texts" -body {
    set out {}
    foreach text {12abc abc 0 -3 " +4" "-0"} {
        ::pp::type 8
        ::pp::press resetButton
        ::pp::type $text
        ::pp::press resetButton
        lappend out [llength [::pp::rows]] [::pp::selected]
    }
    lappend out [errors]
} -result {12 0 0 {} 0 {} 0 {} 4 0 0 {} {0 0}}

test reset-3 "a count that does not fit an int is an error and leaves the table" -setup {
    setupThree
    ::pp::setProbe probe 1 2 3
    ::pp::press measureButton
} -body {
    set before [list [::pp::rows] [::pp::selected]]
    set out {}
    foreach text {99999999999 -2147483649 2147483648} {
        ::pp::type $text
        ::pp::press resetButton
        lappend out [expr {[list [::pp::rows] [::pp::selected]] eq $before}]
    }
    lappend out [errors]
} -result {1 1 1 {3 0}}

test measure-1 "four presses on three rows wrap to row 0; the selection ends on row 1" -setup setupThree -body {
    foreach p {1 2 3 4} {
        ::pp::setProbe probe $p [expr {$p + 0.5}] [expr {-$p * 0.25}]
        ::pp::press measureButton
    }
    list [::pp::rows] [::pp::selected] [errors]
} -result {{{4 4.5 -1} {2 2.5 -0.5} {3 3.5 -0.75}} 1 {0 0}}

test measure-2 "a row selected by hand is the one overwritten" -setup setupThree -body {
    ::pp::click 1
    set picked [::pp::selected]
    ::pp::setProbe probe 7 8 9
    ::pp::press measureButton
    list $picked [::pp::rows] [::pp::selected]
} -result {1 {{0 0 0} {7 8 9} {0 0 0}} 2}

test measure-3 "without a probe transform nothing changes" -setup setupThree -body {
    ::pp::choose probeSelector None
    ::pp::press measureButton
    list [::pp::rows] [::pp::selected] [errors]
} -result {{{0 0 0} {0 0 0} {0 0 0}} 0 {0 0}}

# When the logic finds no transform node the row keeps its values and the
# selection still moves on.
test measure-4 "no measurement keeps the row's values" -setup {
    setupThree
    ::pp::setProbe probe 5 6 7
    ::pp::press measureButton
    ::pp::click 0
    vtkXDOCScene emptyScene
    vtkOstrelApplicationLogic otherApp
    otherApp SetXDOCScene emptyScene
    $logic SetApplicationLogic otherApp
} -body {
    ::pp::press measureButton
    list [::pp::rows] [::pp::selected] [errors]
} -cleanup {
    $logic SetApplicationLogic $::ostrel::applogic
    otherApp Delete
    emptyScene Delete
} -result {{{5 6 7} {0 0 0} {0 0 0}} 1 {0 1}}

test wiring-1 "wiring twice leaves one observer per widget" -setup setupThree -body {
    $gui AddGUIObservers
    $gui AddGUIObservers
    ::pp::press measureButton
    # A node choice changes nothing at once.
    ::pp::choose listSelector None
    ::pp::choose listSelector Fids
    list [::pp::selected] [llength [::pp::rows]]
} -result {1 3}

proc measureThree {} {
    setupThree
    foreach p {1 2 3} {
        ::pp::setProbe probe $p [expr {$p * 10}] 0.125
        ::pp::press measureButton
    }
}
set ::threePoints {{Probe-01 1.0 10.0 0.125} {Probe-02 2.0 20.0 0.125} {Probe-03 3.0 30.0 0.125}}

test save-1 "saving twice gives the same list" -setup measureThree -body {
    fids AddFiducialWithLabelXYZSelectedVisibility old 0 0 0 1 1
    ::pp::press saveButton
    set once [::pp::points fids]
    ::pp::press saveButton
    list [expr {$once eq [::pp::points fids]}] $once [fids GetNthFiducialSelected 2] \
        [fids GetNthFiducialVisibility 2] [errors]
} -result [list 1 $::threePoints 0 1 {0 0}]

test save-2 "entry 0 and an empty table empty the list without an error" -setup measureThree -body {
    ::pp::press saveButton
    ::pp::type 0
    ::pp::press resetButton
    ::pp::press saveButton
    list [fids GetNumberOfFiducials] [errors]
} -result {0 {0 0}}

# A count that disagrees with the table is reported and the list saved
# before stays as it was.
test save-3 "a mismatch keeps the saved list" -setup measureThree -body {
    ::pp::press saveButton
    set out {}
    foreach text {5 99999999999} {
        ::pp::type $text
        ::pp::press saveButton
        lappend out [expr {[::pp::points fids] eq $::threePoints}] [llength [::pp::rows]]
    }
    lappend out [errors]
} -result {1 3 1 3 {2 0}}

test save-4 "labels run to three digits" -setup setupThree -body {
    ::pp::type 100
    ::pp::press resetButton
    ::pp::press saveButton
    set labels [lmap p [::pp::points fids] {lindex $p 0}]
    list [llength $labels] [lindex $labels 0] [lindex $labels 8] [lindex $labels 9] [lindex $labels 99]
} -result {100 Probe-01 Probe-09 Probe-10 Probe-100}

test save-5 "without a fiducial list nothing is saved" -setup measureThree -body {
    ::pp::press saveButton
    ::pp::choose listSelector None
    ::pp::type 2
    ::pp::press saveButton
    list [llength [::pp::points fids]] [errors]
} -result {3 {0 0}}

# The operator's actions are echoed on standard error, once per press;
# checked in a host of its own so that its output can be read.
test console-1 "the console lines and the mismatch report" -body {
    set helpers [file join [file dirname [info script]] ProbePointsPanel.tcl]
    set code [string map [list @HELPERS@ $helpers] {
        source @HELPERS@
        # Wired twice: each press must still be echoed once.
        $::pp::gui AddGUIObservers
        $::pp::gui AddGUIObservers
        vtkXDOCFiducialListNode fids
        fids SetName Fids
        $::ostrel::scene AddNode fids
        ::pp::choose listSelector Fids
        ::pp::press measureButton
        ::pp::press resetButton
        ::pp::type 5
        ::pp::press saveButton
        puts stderr END
    }]
    set out [exec [info nameofexecutable] -c $code 2>@1]
    list [regexp -all -line {^GetNewMeasureButton is pressed\.$} $out] \
        [regexp -all -line {^Save Fiducials Button is pressed\.$} $out] \
        [regexp {ERROR: In Modules/ProbePoints/vtkProbePointsGUI\.cxx, line [0-9]+\nvtkProbePointsGUI \(0x[0-9a-f]+\): ProbePointsGUI: The number of nodes in the entry box is different from the fiducial list table\.\n\nEND} $out]
} -result {1 1 1}

cleanupTests
