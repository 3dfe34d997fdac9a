# The four-up layout for the picture in the README: the head phantom's CT
# series, its slices also drawn in the 3D view, and an image fiducial placed
# by a click on the nasion bead in the axial view.
#   build/bin/ostrel --screenshot docs/navigation.png \
#     Platform/Base/View/Testing/NavigationScreenshot.tcl
set root [file dirname [file dirname [file dirname [file dirname [file dirname [file normalize [info script]]]]]]]
::ostrel::loadVolume [file join $root examples data head-ct-dicom]
set views $::ostrel::sliceviews
set menu [$::ostrel::appgui GetViewMenuName]
$menu invoke "Slices in 3D view"
update
# The nasion bead's centre (examples/data/landmarks.txt), through the three slices.
set bead {0 100 0}
$views SetCrosshair {*}$bead
$::ostrel::view Rotate 40 -25
update
set axial [$::ostrel::appgui GetSliceWidgetName 0]
lassign [$views RASToPixel 0 {*}$bead] x y
set x [expr {round($x)}]
set y [expr {round($y)}]
$menu invoke "Place fiducial"
event generate $axial <Motion> -x $x -y $y
event generate $axial <ButtonPress-1> -x $x -y $y
event generate $axial <ButtonRelease-1> -x $x -y $y
$menu invoke "Place fiducial"
update
after 300
update
