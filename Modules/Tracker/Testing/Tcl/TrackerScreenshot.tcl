# Connects the Tracker panel to the tracker replay server for the picture in
# the README: two tools, "Probe" in view and "Pointer" that the server marks
# out of view.
#   build/bin/ostrel --no-default-modules --modules build/lib/Modules/libTracker.so \
#     --screenshot docs/tracker.png Modules/Tracker/Testing/Tcl/TrackerScreenshot.tcl
set bin [file join [file dirname $::ostrel::libdir] bin]
set recording [file join [file dirname [file tempfile tmp]] tracker-picture-[pid].trk]
file delete $tmp
set f [open $recording w]
puts $f "# ostrel tracker recording 1"
for {set i 0} {$i < 50} {incr i} {
    set t [expr {0.02 * $i}]
    set x [format %.3f [expr {40 + 5 * sin($i / 8.0)}]]
    puts $f [format "%.6f Probe 1 0 0 1 %s 0 1 0 20 -1 0 0 30 0 0 0 1" $t $x]
    puts $f [format "%.6f Pointer 0 1 0 0 -60 0 1 0 12 0 0 1 85 0 0 0 1" $t]
}
close $f
set server [open |[list [file join $bin tracker-replay-server] --port 0 --loop --status \
    --until-stdin-closes $recording] r+]
gets $server line
set port [lindex $line 1]

::ostrel::enter Tracker
update
set gui [::ostrel::module Tracker gui]
set e [[[$gui GetPortEntry] GetWidget] GetWidgetName]
$e delete 0 end
$e insert 0 $port
[[$gui GetConnectButton] GetWidgetName] invoke
set stream [[::ostrel::module Tracker logic] GetStream]
set end [expr {[clock milliseconds] + 5000}]
while {[llength [$stream GetDeviceNames]] < 2 && [clock milliseconds] < $end} {
  after 20 {set ::tick 1}
  vwait ::tick
}
[$gui GetDeviceMenu] Select Probe
[[$gui GetShowLocatorButton] GetWidgetName] invoke
# A second of poses: the rates, the ages and the out-of-view time settle.
after 1500 {set ::tick 1}
vwait ::tick
update
file delete $recording
