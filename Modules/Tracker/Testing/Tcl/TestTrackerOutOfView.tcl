# A tool out of view, end to end in the host: the tracker replay server
# plays a recording whose poses 5 to 9 the server marks out of view; the
# Tracker panel greys the needle and says so, ProbePoints refuses the
# measure, and takes it again once the tool is back.
package require tcltest 2.5
namespace import tcltest::*

set ::bgerrors {}
proc bgerror {msg} { lappend ::bgerrors $msg }

source [file join [file dirname [info script]] .. .. .. ProbePoints Testing Tcl ProbePointsPanel.tcl]

set gui [::ostrel::module Tracker gui]
set logic [::ostrel::module Tracker logic]
set stream [$logic GetStream]
set scene $::ostrel::scene
::ostrel::enter Tracker
update
# Only the server's marks count here: the replay is paced by this script.
$stream SetPoseTimeout 600000

# The recording: the probe at (10 + i, 20, 30), out of view for i = 5 to 9.
set recording [file join [makeDirectory out-of-view] session.trk]
set f [open $recording w]
puts $f "# ostrel tracker recording 1"
for {set i 0} {$i < 15} {incr i} {
    set valid [expr {$i < 5 || $i >= 10}]
    puts $f [format "%.6f Probe %d 1 0 0 %d 0 1 0 20 0 0 1 30 0 0 0 1" [expr {0.02 * $i}] $valid [expr {10 + $i}]]
}
close $f

set replayServer [file join [file dirname $env(OSTREL_BUILD_LIB)] bin tracker-replay-server]
set server [open |[list $replayServer --port 0 --step --status $recording] r+]
fconfigure $server -buffering line
gets $server line
set port [lindex $line 1]

proc serveUntil {condition ms} {
    set end [expr {[clock milliseconds] + $ms}]
    while {![uplevel #0 [list expr $condition]] && [clock milliseconds] < $end} {
        after 10 {set ::tick 1}
        vwait ::tick
    }
    return [uplevel #0 [list expr $condition]]
}
proc tk {widget} { $widget GetWidgetName }
# Steps the replay to pose i (the server sends it after i + 1 lines) and
# waits until the stream has it.
set ::stepped 0
proc stepTo {i} {
    while {$::stepped < $i + 1} { puts $::server ""; incr ::stepped }
    serveUntil "\[$::stream GetDeviceMatrix Probe\] ne {} && \[\[$::stream GetDeviceMatrix Probe\] GetElement 0 3\] == [expr {10 + $i}]" 5000
    # Two ticks: the validity and the panel follow.
    set t $::ticks
    serveUntil "\$::ticks > $t + 1" 2000
}
set ::ticks 0
$stream AddObserver ModifiedEvent {incr ::ticks}
proc stateLine {} { [tk [$::gui GetStateLabel]] cget -text }
proc toolState {} { [$::gui GetToolsList] GetCellText 0 6 }
proc needleColor {} {
    set model [$::scene GetNodeByID [$::logic GetLocatorModelID]]
    [$model GetNthDisplayNode 0] GetColor
}
proc round3 {values} { lmap v $values {format %.3f $v} }

set e [tk [[$gui GetPortEntry] GetWidget]]
$e delete 0 end
$e insert 0 $port
[tk [$gui GetConnectButton]] invoke
serveUntil {[llength [$stream GetDeviceNames]] == 1} 5000
[$gui GetDeviceMenu] Select Probe
[tk [$gui GetShowLocatorButton]] invoke
stepTo 1

::ostrel::enter ProbePoints
update
vtkXDOCFiducialListNode fids
fids SetName Fids
$scene AddNode fids
::pp::choose probeSelector Probe
::pp::choose listSelector Fids
::pp::type 3
::pp::press resetButton

test out-of-view-1 {in view: the needle in its colour, the measure taken} -body {
    stepTo 2
    ::pp::press measureButton
    list [$stream GetDeviceValid Probe] [$logic GetLocatorGreyed] [round3 [needleColor]] [toolState] \
        [round3 [lindex [::pp::rows] 0]] [::pp::selected]
} -result {1 0 {1.000 1.000 1.000} {in view} {12.000 20.000 30.000} 1}

test out-of-view-2 {out of view: the needle greyed, the panel and the status bar say so, no measure} -body {
    stepTo 6
    set status [$::ostrel::mainwindow GetStatusText]
    # The table is rewritten ten times a second.
    serveUntil {[string match "out of view *" [toolState]]} 2000
    set panel [list [string match "out of view *" [toolState]] [string match "*Probe * Hz out of view*" [stateLine]]]
    ::pp::press measureButton
    list [$stream GetDeviceValid Probe] [$logic GetLocatorGreyed] [round3 [needleColor]] $panel $status \
        [$::ostrel::mainwindow GetStatusText] [round3 [lindex [::pp::rows] 1]] [::pp::selected] \
        [[$scene GetFirstNodeByName Probe] GetAttribute TrackerPoseValid]
} -result {0 1 {0.450 0.450 0.450} {1 1} {Tracker: Probe out of view} {Probe out of view: no measure taken} {0.000 0.000 0.000} 1 0}

test out-of-view-3 {back in view: the needle in its colour again, the measure taken} -body {
    stepTo 11
    set status [$::ostrel::mainwindow GetStatusText]
    ::pp::press measureButton
    list [$stream GetDeviceValid Probe] [$logic GetLocatorGreyed] [round3 [needleColor]] $status \
        [round3 [lindex [::pp::rows] 1]] [::pp::selected] $::bgerrors
} -result {1 0 {1.000 1.000 1.000} {Tracker: Probe in view} {21.000 20.000 30.000} 2 {}}

# Back to the Tracker panel: its widgets answer while it is entered.
::ostrel::enter Tracker
update

test missing-1 {a locator device the server does not send: named in the state line, the needle greyed} -body {
    [$gui GetDeviceMenu] Select Absent
    serveUntil {[string match "*not sent*" [stateLine]]} 3000
    set line [stateLine]
    set greyed [$logic GetLocatorGreyed]
    [$gui GetDeviceMenu] Select Probe
    stepTo 12
    list [string match {connected, device "Absent" not sent by this server (it sends Probe)*} $line] $greyed \
        [$logic GetLocatorGreyed] [[$gui GetDeviceMenu] GetValues]
} -result {1 1 0 {{(first device)} Probe}}

test reference-1 {the reference menu offers the tools and sets the stream's reference} -body {
    set menu [$gui GetReferenceMenu]
    set values [$menu GetValues]
    $menu Select Probe
    set chosen [$stream GetReferenceDevice]
    $menu Select (none)
    list $values $chosen [$stream GetReferenceDevice]
} -result {{(none) Probe} Probe {}}

test record-1 {recording from the panel: the button stops it, the file holds the poses} -body {
    set path [file join [makeDirectory out-of-view] panel.trk]
    set started [$gui StartRecording $path]
    set during [list [[tk [$gui GetRecordButton]] cget -text] [[tk [$gui GetRecordingLabel]] cget -text]]
    stepTo 13
    stepTo 14
    [tk [$gui GetRecordButton]] invoke
    set f [open $path]
    set lines [split [string trim [read $f]] \n]
    close $f
    list $started $during [[tk [$gui GetRecordButton]] cget -text] \
        [[tk [$gui GetRecordingLabel]] cget -text] [lindex $lines 0] [lrange [lindex $lines end] 1 2] \
        [lindex [lindex $lines end] 6]
} -result [list 1 [list "Stop recording" "recording [file join [makeDirectory out-of-view] panel.trk]"] \
    "Record\u2026" "recorded 2 poses to [file join [makeDirectory out-of-view] panel.trk]" \
    "# ostrel tracker recording 1" {Probe 1} 24]

close $server
cleanupTests
