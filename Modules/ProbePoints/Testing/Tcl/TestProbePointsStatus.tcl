# Runs inside the host: what the panel reports reaches the status bar as
# well as standard error (no ErrorEvent observers here, so the reports take
# the host's output window, as they do for an operator).
package require tcltest 2.5
namespace import tcltest::*
source [file join [file dirname [info script]] ProbePointsPanel.tcl]

vtkXDOCLinearTransformNode probe
probe SetName ProbeTransform
$::ostrel::scene AddNode probe
vtkXDOCFiducialListNode fids
fids SetName PatientFiducials
$::ostrel::scene AddNode fids

test status-1 {a bad count, a save that does not match, a measure without probe} -body {
  set r {}
  ::ostrel::status ready
  ::pp::type 99999999999
  ::pp::press resetButton
  lappend r [::ostrel::status]

  ::ostrel::status ready
  ::pp::choose listSelector PatientFiducials
  ::pp::type 2
  ::pp::press resetButton
  ::pp::type 3
  ::pp::press saveButton
  lappend r [::ostrel::status]

  ::ostrel::status ready
  ::pp::press measureButton
  lappend r [::ostrel::status]

  # With a probe chosen the measure goes through and says nothing.
  ::ostrel::status ready
  ::pp::choose probeSelector ProbeTransform
  ::pp::press measureButton
  lappend r [::ostrel::status]
  join $r \n
} -result [join {
  {Error: ProbePointsGUI: The number of fiducials in the entry box is out of range: 99999999999}
  {Error: ProbePointsGUI: The number of nodes in the entry box is different from the fiducial list table.}
  {Get New Measure: no probe transform is selected.}
  ready
} \n]

cleanupTests
