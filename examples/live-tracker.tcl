# Opens the host with the Tracker panel connected to a live tracking server:
#
#   build/bin/ostrel examples/live-tracker.tcl HOST PORT
#
# Any server that speaks OpenIGTLink (TRANSFORM, POSITION, TDATA or QTDATA
# messages) will do; 18944 is the usual port. The panel fills its Tools
# table with every tool the server sends, and each tool becomes a transform
# node named after it. The needle follows the first tool; choose another in
# "Locator device". The host runs until its window is closed.

if {[llength $::argv] != 2} {
  puts stderr "usage: ostrel examples/live-tracker.tcl HOST PORT"
  exit 2
}
lassign $::argv host port

::ostrel::enter Tracker
update
set gui [::ostrel::module Tracker gui]
foreach {entry value} [list [$gui GetHostEntry] $host [$gui GetPortEntry] $port] {
  set e [[$entry GetWidget] GetWidgetName]
  $e delete 0 end
  $e insert 0 $value
}
[[$gui GetConnectButton] GetWidgetName] invoke
[[$gui GetShowLocatorButton] GetWidgetName] invoke
::ostrel::status "Tracker: connecting to $host:$port"
