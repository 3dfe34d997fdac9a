# Fills the ProbePoints panel for the picture in the README:
#   build/bin/ostrel --screenshot docs/probepoints.png \
#     Modules/ProbePoints/Testing/Tcl/ProbePointsScreenshot.tcl
source [file join [file dirname [info script]] ProbePointsPanel.tcl]

::pp::addProbeAndList ProbeTransform PatientFiducials

::pp::choose probeSelector ProbeTransform
::pp::choose listSelector PatientFiducials
::pp::type 4
::pp::press resetButton
foreach {x y z} {12.5 -40.25 88 -31 -22.75 90.5 4.125 61 47.5 29.75 18.5 -6.25} {
    ::pp::setProbe probe $x $y $z
    ::pp::press measureButton
}
::pp::press saveButton
update
