# One frame of the host's 3D view after a locator move, with a large model:
# a sphere of about 1 million triangles and a needle under a transform, in a
# view of its own scene (the main window's view stays empty). Prints the
# camera the view framed the scene with (position, focal point, view up),
# then the median wall time of a frame, the move included:
#   camera <9 numbers>
#   frame_ms <median>
#
#   ostrel --no-default-modules frame_view.tcl FRAMES
set frames [lindex $argv 0]
package require vtk
package require OstrelSceneView

toplevel .bench
canvas .bench.view -width 640 -height 480 -highlightthickness 0 -borderwidth 0
pack .bench.view
update

vtkXDOCScene benchScene
proc model {name source r g b} {
  $source Update
  vtkXDOCModelNode $name
  benchScene AddNode $name
  $name SetAndObservePolyData [$source GetOutput]
  vtkXDOCModelDisplayNode ${name}Display
  benchScene AddNode ${name}Display
  ${name}Display SetColor $r $g $b
  $name SetAndObserveDisplayNodeID [${name}Display GetID]
}
vtkSphereSource sphere
sphere SetRadius 80
sphere SetThetaResolution 1000
sphere SetPhiResolution 502
model big sphere 0.9 0.8 0.7
vtkCylinderSource needle
needle SetRadius 1
needle SetHeight 100
needle SetResolution 16
model locator needle 1 1 1
vtkXDOCLinearTransformNode probe
benchScene AddNode probe
locator SetAndObserveTransformNodeID [probe GetID]
set matrix [probe GetMatrixTransformToParent]

vtkOstrelSceneView benchView
benchView SetXDOCScene benchScene
benchView Create .bench.view
benchView Render
benchView Render
puts "camera [benchView GetCameraPosition] [benchView GetCameraFocalPoint] [benchView GetCameraViewUp]"

set times {}
for {set i 0} {$i < $frames} {incr i} {
  set start [clock microseconds]
  $matrix SetElement 0 3 [expr {($i % 50) * 0.5}]
  probe Modified
  benchView Render
  lappend times [expr {[clock microseconds] - $start}]
}
set times [lsort -integer $times]
puts [format "frame_ms %.3f" [expr {[lindex $times [expr {[llength $times] / 2}]] / 1000.0}]]
benchView Delete
exit
