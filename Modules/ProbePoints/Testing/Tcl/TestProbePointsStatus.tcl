# Runs inside the host: what the panel reports reaches the status bar's
# error field as well as standard error, and the status text stays (no ErrorEvent observers here, so the reports take
# the host's output window, as they do for an operator).
package require tcltest 2.5
namespace import tcltest::*
source [file join [file dirname [info script]] ProbePointsPanel.tcl]

::pp::addProbeAndList ProbeTransform PatientFiducials

proc shown {} { list [::ostrel::status] [$::ostrel::mainwindow GetErrorText] }
proc clear {} { $::ostrel::mainwindow SetErrorText "" }

test status-1 {a bad count, a save that does not match, a measure without probe} -body {
  set r {}
  ::ostrel::status ready
  ::pp::type 99999999999
  ::pp::press resetButton
  lappend r [shown]

  clear
  ::pp::choose listSelector PatientFiducials
  ::pp::type 2
  ::pp::press resetButton
  ::pp::type 3
  ::pp::press saveButton
  lappend r [shown]

  clear
  ::pp::press measureButton
  lappend r [shown]

  # With a probe chosen the measure goes through and says nothing; choosing
  # a module empties the error field.
  clear
  ::pp::choose probeSelector ProbeTransform
  ::pp::press measureButton
  lappend r [shown]
  $::ostrel::mainwindow SetErrorText "left over"
  ::ostrel::enter ""
  lappend r [shown]
  join $r \n
} -result [join {
  {ready {Error: ProbePointsGUI: The number of fiducials in the entry box is out of range: 99999999999}}
  {ready {Error: ProbePointsGUI: The number of nodes in the entry box is different from the fiducial list table.}}
  {ready {Get New Measure: no probe transform is selected.}}
  {ready {}}
  {ready {}}
} \n]

cleanupTests
