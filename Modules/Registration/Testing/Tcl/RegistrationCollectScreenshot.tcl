# Fills the Registration panel's Collect section for the picture in the
# README: eight head landmarks, three measured with the probe, one skipped,
# the next one named.
#   build/bin/ostrel --screenshot docs/registration-collect.png \
#     Modules/Registration/Testing/Tcl/RegistrationCollectScreenshot.tcl
set scene $::ostrel::scene
set labels {nasion left-tragus right-tragus vertex left-temple right-temple occiput chin}
set image {
    {0 100 0} {-79.7 0 -6.1} {79.7 0 -6.1} {13.7 29.6 65.8}
    {-53.1 55.7 35} {53.1 55.7 35} {0 -98.5 -12.2} {0 50 -60.6}
}
vtkXDOCFiducialListNode imageList
imageList SetName "Image Fiducials"
foreach l $labels p $image { imageList AddFiducialWithLabelXYZSelectedVisibility $l {*}$p 0 1 }
$scene AddNode imageList
vtkXDOCLinearTransformNode probe
probe SetName Probe
probe SetAttribute TrackerDevice Probe
probe SetAttribute TrackerPoseValid 1
$scene AddNode probe

::ostrel::enter Registration
update
set gui [::ostrel::module Registration]
foreach {selector node} [list [$gui GetImageListSelector] imageList [$gui GetProbeSelector] probe] {
    $selector UpdateMenu
    $selector SetSelected $node
}
foreach i {0 1 2} {
    lassign [lindex $image $i] x y z
    set m [probe GetMatrixTransformToParent]
    $m SetElement 0 3 [expr {$x + 20.3}]
    $m SetElement 1 3 [expr {$y - 35.1}]
    $m SetElement 2 3 [expr {$z + 150.2}]
    $gui Measure
}
$gui SkipRow 3
update
