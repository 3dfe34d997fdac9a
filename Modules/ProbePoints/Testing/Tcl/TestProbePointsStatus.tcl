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

# A save says in the status bar how many points went into which list; a
# mismatch that saves nothing leaves that line as it was.
test status-2 {the status bar after Save Fiducials} -body {
  set r {}
  ::pp::choose listSelector PatientFiducials
  ::pp::choose probeSelector ProbeTransform
  foreach count {3 1 0} {
    ::pp::type $count
    ::pp::press resetButton
    for {set i 0} {$i < $count} {incr i} { ::pp::press measureButton }
    ::pp::press saveButton
    lappend r [::ostrel::status]
  }
  ::pp::type 2
  ::pp::press saveButton
  lappend r [::ostrel::status]
  join $r \n
} -result [join {
  {Saved 3 points into "PatientFiducials".}
  {Saved 1 point into "PatientFiducials".}
  {Saved 0 points into "PatientFiducials".}
  {Saved 0 points into "PatientFiducials".}
} \n]

cleanupTests
