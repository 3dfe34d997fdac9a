# Pivot calibration in the Tracker panel, driven as an operator drives it
# (keys typed into the entries, clicks on the buttons and the check), against
# the tracker replay server playing recordings of a tool pivoting about a
# known tip with noise; then the settings and the calibration saved with the
# scene and read back by a fresh host.
package require tcltest 2.5
namespace import tcltest::*

set ::bgerrors {}
proc bgerror {msg} { lappend ::bgerrors $msg }

set gui [::ostrel::module Tracker gui]
set logic [::ostrel::module Tracker logic]
set stream [$logic GetStream]
set scene $::ostrel::scene
::ostrel::enter Tracker
update

set tmp [makeDirectory pivot]
set maker [file join $env(OSTREL_SOURCE_DIR) examples tracker-replay-server make-pivot-recording.py]
# The tip 150 mm down the tool's z axis, the pivot point at (10, 20, -1200).
exec /usr/bin/python3.11 $maker [file join $tmp pivot.trk] --seconds 20
exec /usr/bin/python3.11 $maker [file join $tmp noisy.trk] --seconds 20 --noise 3
exec /usr/bin/python3.11 $maker [file join $tmp leaves.trk] --seconds 4 --valid-until 1.5

set replayServer [file join [file dirname $env(OSTREL_BUILD_LIB)] bin tracker-replay-server]
proc startServer {file args} {
    set ch [open |[list $::replayServer --port 0 --until-stdin-closes {*}$args $file] r+]
    gets $ch line
    return [list $ch [lindex $line 1]]
}

proc serveUntil {condition ms} {
    set end [expr {[clock milliseconds] + $ms}]
    while {![uplevel #0 [list expr $condition]] && [clock milliseconds] < $end} {
        after 10 {set ::tick 1}
        vwait ::tick
    }
    return [uplevel #0 [list expr $condition]]
}

# The widget of Tk class $class whose -text is $text, below $root.
proc withText {class text {root .}} {
    foreach w [winfo children $root] {
        if {[winfo class $w] eq $class && ![catch {$w cget -text} t] && $t eq $text} {
            return $w
        }
        set found [withText $class $text $w]
        if {$found ne ""} { return $found }
    }
    return ""
}
proc beside {label class} {
    set l [withText TLabel $label]
    if {$l eq ""} { error "no label \"$label\"" }
    foreach c [winfo children [winfo parent $l]] {
        if {[winfo class $c] eq $class} { return $c }
    }
    error "no $class beside \"$label\""
}
array set keysyms {. period - minus}
proc typeInto {label text} {
    set e [beside $label TEntry]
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
# A real click in the middle of a widget.
proc clickOn {w} {
    update
    set x [expr {[winfo width $w] / 2}]
    set y [expr {[winfo height $w] / 2}]
    event generate $w <Enter> -x $x -y $y
    event generate $w <ButtonPress-1> -x $x -y $y
    event generate $w <ButtonRelease-1> -x $x -y $y
    update
}
proc click {text {class TButton}} {
    set b [withText $class $text]
    if {$b eq ""} { error "no $class \"$text\"" }
    clickOn $b
}
proc text {w} { [$w GetWidgetName] cget -text }
proc progress {} { [$::gui GetPivotProgressBar] cget -value }
proc enabled {button} { expr {![[$button GetWidgetName] instate disabled]} }
proc numbers {text} { regexp -all -inline -- {-?[0-9]+\.[0-9]+} $text }
proc near {values expected tolerance} {
    foreach v $values e $expected {
        if {abs($v - $e) > $tolerance} { return 0 }
    }
    return 1
}
proc countNamed {name} {
    set n 0
    for {set i 0} {$i < [$::scene GetNumberOfNodes]} {incr i} {
        if {[[$::scene GetNthNode $i] GetName] eq $name} { incr n }
    }
    return $n
}
proc connectTo {port} {
    typeInto "Port:" $port
    click Connect
    serveUntil {[$::stream GetDeviceValid Probe]} 5000
}

test build-1 {the section, its defaults and a Start before any tool} -body {
    list [[[$gui GetPivotTimeEntry] GetWidget] GetValue] [[[$gui GetPivotThresholdEntry] GetWidget] GetValue] \
        [text [$gui GetPivotStartButton]] [enabled [$gui GetPivotApplyButton]] [progress] \
        [[$gui GetPivotToolMenu] GetValue] \
        [apply {{} { click Start; list [text [$::gui GetPivotStateLabel]] [::ostrel::status] }}]
} -result {15 1 Start 0 0 {} {{refused: choose the tool to calibrate} {Tracker: choose the tool to calibrate}}}

lassign [startServer [file join $tmp pivot.trk] --loop] server port

test pivot-1 {Start: the progress and pose count grow, then the tip, the pivot point, the RMS error and the verdict} -body {
    connectTo $port
    typeInto "Pivot time (s):" 2.5
    click Start
    set during {}
    foreach wait {600 1200} {
        serveUntil 0 $wait
        lappend during [list [progress] [text [$gui GetPivotStateLabel]] [$logic GetPivotNumberOfPoses]]
    }
    set stopText [text [$gui GetPivotStartButton]]
    serveUntil {![$::logic GetPivotRunning]} 5000
    lassign [split [text [$gui GetPivotResultLabel]] \n] tipLine pivotLine rmsLine
    set rms [numbers $rmsLine]
    lassign $during first second
    list [[$gui GetPivotToolMenu] GetValue] $stopText \
        [expr {[lindex $first 0] > 0 && [lindex $second 0] > [lindex $first 0] && [lindex $second 0] < 100}] \
        [regexp {^pivoting Probe: \d+ of 2 s, (\d+) poses$} [lindex $second 1] -> shownPoses] \
        [expr {[lindex $second 2] > [lindex $first 2] && [lindex $first 2] > 0}] \
        [string match "Tip offset: *" $tipLine] [near [numbers $tipLine] {0 0 -150} 0.5] \
        [near [numbers $pivotLine] {10 20 -1200} 0.5] [expr {$rms > 0.05 && $rms < 1}] \
        [text [$gui GetPivotVerdictLabel]] [progress] [text [$gui GetPivotStartButton]] \
        [enabled [$gui GetPivotApplyButton]] \
        [regexp {^done: (\d+) poses, RMS error [0-9.]+ mm$} [text [$gui GetPivotStateLabel]] -> poses] \
        [expr {$poses >= 60 && $poses <= 130}]
} -result {Probe Stop 1 1 1 1 1 1 1 {Verdict: accepted (RMS error below 1.00 mm)} 100 Start 1 1 1}

test apply-1 {Apply: the tool's tip node under the tool's node holds the tip offset; a second Apply reuses it} -body {
    click Apply
    set tip [$scene GetFirstNodeByName "Probe tip"]
    set probe [$scene GetFirstNodeByName Probe]
    set m [$tip GetMatrixTransformToParent]
    set offset [lmap i {0 1 2} {$m GetElement $i 3}]
    set status [::ostrel::status]
    click Apply
    list [$tip GetClassName] [expr {[$tip GetTransformNodeID] eq [$probe GetID]}] \
        [near $offset {0 0 -150} 0.5] [expr {[$logic GetTipNodeID] eq [$tip GetID]}] \
        $status [countNamed "Probe tip"] \
        [string match "Calibrated: Probe: tip * mm, RMS error * mm, * poses" [text [$gui GetPivotSavedLabel]]] \
        [near [lindex [$logic GetSavedCalibration Probe] 0] $offset 1e-9] \
        [$tip GetAttribute TrackerDevice] [$tip GetAttribute TrackerPoseValid]
} -result {vtkXDOCLinearTransformNode 1 1 1 {Tracker: tip offset written into "Probe tip"} 1 1 1 Probe 1}

test pivot-2 {too little turn fails in words, too much noise is rejected; neither can be applied; Stop ends a run} -body {
    close $::server
    lassign [startServer [file join $tmp noisy.trk] --loop] ::server ::port
    connectTo $::port
    typeInto "Accept below (mm):" 1.5
    set out {}
    # A third of the sweep turns the tool too little to find the tip.
    foreach seconds {1 2.5} {
        typeInto "Pivot time (s):" $seconds
        click Start
        serveUntil {![$::logic GetPivotRunning]} 6000
        set state [text [$gui GetPivotStateLabel]]
        regsub {spread [0-9.]+ degrees} $state {spread N degrees} state
        regsub {^done: \d+ poses, RMS error ([0-9.]+) mm$} $state {done: RMS \1} state
        if {[regexp {^done: RMS ([0-9.]+)$} $state -> rms]} { set state [list done [expr {$rms > 1.5}]] }
        lappend out [list $state \
            [text [$gui GetPivotVerdictLabel]] [enabled [$gui GetPivotApplyButton]]]
    }
    set before [[[$scene GetFirstNodeByName "Probe tip"] GetMatrixTransformToParent] GetElement 2 3]
    # The disabled Apply takes no click: the status bar still shows the run's end.
    set status [::ostrel::status]
    click Apply
    lappend out [expr {[::ostrel::status] eq $status}] \
        [expr {[[[$scene GetFirstNodeByName "Probe tip"] GetMatrixTransformToParent] GetElement 2 3] == $before}]
    typeInto "Pivot time (s):" 30
    click Start
    serveUntil 0 300
    click Stop
    lappend out [list [text [$gui GetPivotStateLabel]] [text [$gui GetPivotResultLabel]] \
        [$logic GetPivotResultValid] [text [$gui GetPivotStartButton]]]
    join $out \n
} -result [join {
    {{failed: the poses turn the tool too little: rotation spread N degrees, at least 5 are needed (pivot the tool in more than one direction)} {} 0}
    {{done 1} {Verdict: rejected (RMS error not below 1.50 mm): pivot again} 0}
    1
    1
    {{stopped: no calibration} {} 0 Start}
} \n]

test outofview-1 {a tool that leaves the view stops the run in words; a tool out of view is refused} -body {
    close $::server
    lassign [startServer [file join $tmp leaves.trk]] ::server ::port
    typeInto "Accept below (mm):" 1
    typeInto "Pivot time (s):" 10
    connectTo $::port
    click Start
    set running [$logic GetPivotRunning]
    serveUntil {![$::logic GetPivotRunning]} 5000
    set stopped [text [$gui GetPivotStateLabel]]
    set status [::ostrel::status]
    click Start
    list $running [regexp {^Probe went out of view after (\d+) poses: calibration stopped$} $stopped -> n] \
        [expr {$n > 10 && $n < 90}] \
        [expr {$status eq "Tracker: pivot calibration $stopped"}] [enabled [$gui GetPivotApplyButton]] \
        [text [$gui GetPivotStateLabel]] [::ostrel::status] [$logic GetPivotRunning] \
        [[$scene GetFirstNodeByName "Probe tip"] GetAttribute TrackerPoseValid]
} -result {1 1 1 1 0 {refused: Probe out of view: no measure taken} {Tracker: Probe out of view: no measure taken} 0 0}

test reopen-1 {the settings and the calibration come back in a fresh host; its needle and tools show out of view} -body {
    close $::server
    lassign [startServer [file join $tmp pivot.trk] --loop] ::server ::port
    $stream SetReconnect 0
    typeInto "Host:" localhost
    connectTo $::port
    set combo [[$gui GetDeviceMenu] GetWidgetName]
    $combo set Probe
    event generate $combo <<ComboboxSelected>>
    click "Show locator" TCheckbutton
    serveUntil {![$::logic GetLocatorGreyed]} 2000
    set file [file join $::tmp session.xml]
    ::ostrel::saveScene $file
    set calibration [$logic GetSavedCalibration Probe]
    click Disconnect
    set code {
        set gui [::ostrel::module Tracker gui]
        set logic [::ostrel::module Tracker logic]
        set scene $::ostrel::scene
        update
        set needle [$scene GetNodeByID [$logic GetLocatorModelID]]
        set probe [$scene GetFirstNodeByName Probe]
        set tip [$scene GetFirstNodeByName "Probe tip"]
        puts [list [[[$gui GetHostEntry] GetWidget] GetValue] [[[$gui GetPortEntry] GetWidget] GetValue] \
            [[$gui GetDeviceMenu] GetValue] [[$gui GetReferenceMenu] GetValue] \
            [[$logic GetStream] GetReconnect] [[$logic GetStream] GetDeviceName] \
            [$logic GetSavedCalibration Probe] [[$gui GetPivotSavedLabel] GetWidgetName] \
            [[[$gui GetPivotSavedLabel] GetWidgetName] cget -text] \
            [$probe GetAttribute TrackerPoseValid] [$logic GetShowLocator] [$logic GetLocatorGreyed] \
            [[$needle GetNthDisplayNode 0] GetColor] [expr {[$tip GetTransformNodeID] eq [$probe GetID]}] \
            [$tip GetAttribute TrackerPoseValid]]
    }
    set out [exec [info nameofexecutable] --no-default-modules --modules [file join $env(OSTREL_BUILD_LIB) Modules libTracker.so] \
        --scene $file --module Tracker -c $code 2>@1]
    set line [lindex [split [string trim $out] \n] end]
    lassign $line host port device reference reconnect deviceName saved - savedText valid show greyed color tipUnder tipValid
    list $host [expr {$port == $::port}] $device $reference $reconnect $deviceName \
        [expr {$saved eq $calibration}] [string match "Calibrated: Probe: *" $savedText] \
        $valid $show $greyed $color $tipUnder $tipValid
} -result {localhost 1 Probe (none) 0 Probe 1 1 0 1 1 {0.45 0.45 0.45} 1 0}

close $server
test errors-1 {no background errors} -body { set ::bgerrors } -result {}
cleanupTests
