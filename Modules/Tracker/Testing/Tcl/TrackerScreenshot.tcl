# Connects the Tracker panel to a local pose server with two tools for the
# picture in the README:
#   build/bin/ostrel --no-default-modules --modules build/lib/Modules/libTracker.so \
#     --screenshot docs/tracker.png Modules/Tracker/Testing/Tcl/TrackerScreenshot.tcl
set bin [file join [file dirname $::ostrel::libdir] bin]
set server [open |[list [file join $bin trkigtlink-test-server]] r+]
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
# The reference holds still, so the needle stays where the view frames it.
[$gui GetDeviceMenu] Select Ref
[[$gui GetShowLocatorButton] GetWidgetName] invoke
# A second of poses: the rate and the ages settle.
after 1200 {set ::tick 1}
vwait ::tick
update
