# Fills the Registration panel for the picture in the README: eight head
# fiducials, the patient side measured with small errors and one misplaced
# by 3 mm, registered and flagged.
#   build/bin/ostrel --screenshot docs/registration.png \
#     Modules/Registration/Testing/Tcl/RegistrationScreenshot.tcl
set scene $::ostrel::scene
set labels {nasion left-tragus right-tragus vertex left-temple right-temple occiput chin}
set image {
    {0 100 0} {-79.7 0 -6.1} {79.7 0 -6.1} {13.7 29.6 65.8}
    {-53.1 55.7 35} {53.1 55.7 35} {0 -98.5 -12.2} {0 50 -60.6}
}
set errors {
    {0.3 -0.2 0.1} {-0.2 0.1 0.3} {0.1 0.3 -0.2} {-0.3 -0.1 0.2}
    {0.2 -0.3 -0.1} {0 2.4 -1.8} {0.1 0.2 -0.3} {-0.1 -0.2 -0.2}
}
vtkXDOCFiducialListNode imageList
imageList SetName "Image Fiducials"
vtkXDOCFiducialListNode patientList
patientList SetName "Patient Fiducials"
set c [expr {cos(acos(-1) / 6)}]
set s [expr {sin(acos(-1) / 6)}]
foreach l $labels p $image e $errors {
    lassign $p x y z
    imageList AddFiducialWithLabelXYZSelectedVisibility $l $x $y $z 0 1
    set q [list [expr {$c * $x - $s * $y + 20}] [expr {$s * $x + $c * $y - 35}] [expr {$z + 150}]]
    patientList AddFiducialWithLabelXYZSelectedVisibility $l {*}[lmap a $q b $e {expr {$a + $b}}] 0 1
}
$scene AddNode imageList
$scene AddNode patientList

::ostrel::enter Registration
update
set gui [::ostrel::module Registration]
[$gui GetImageListSelector] SetSelected imageList
[$gui GetPatientListSelector] SetSelected patientList
[[$gui GetTargetEntry] GetWidget] SetValue "12 -18 9"
[$gui GetRegisterButton] Invoke
update
# Neither the guided collection nor the help is part of this picture: their
# sections are folded so that the figures and the whole table stay in view.
proc headerButton {text {root .}} {
    foreach w [winfo children $root] {
        if {[winfo class $w] eq "TButton" && [winfo ismapped $w] && [string trim [$w cget -text]] eq $text} { return $w }
        set found [headerButton $text $w]
        if {$found ne ""} { return $found }
    }
    return ""
}
[headerButton Collect] invoke
[headerButton "Help & About"] invoke
update
