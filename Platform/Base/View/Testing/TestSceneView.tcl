# The host's 3D view draws what the scene shows, and follows it.
package require tcltest 2.5
namespace import tcltest::*
package require OstrelSceneView

proc pixel {image x y} { $image get $x $y }

test view-follows-scene {visible models and fiducials are drawn; hidden ones are not} -setup {
  canvas .viewTest -width 200 -height 160 -highlightthickness 0 -borderwidth 0
  pack .viewTest
  update
  vtkXDOCScene scene
  vtkOstrelSceneView view
  view SetXDOCScene scene
} -body {
  set made [view Create .viewTest]
  view Render
  set empty [view GetNumberOfDrawnObjects]
  set image [view GetImageName]
  set background [pixel $image 100 80]

  vtkPoints pts
  pts InsertNextPoint -10 -10 0
  pts InsertNextPoint 10 -10 0
  pts InsertNextPoint 0 10 0
  vtkPolyData pd
  pd SetPoints pts
  vtkXDOCModelNode model
  scene AddNode model
  model SetAndObservePolyData pd
  vtkXDOCModelDisplayNode display
  scene AddNode display
  model SetAndObserveDisplayNodeID [display GetID]
  display SetVisibility 0
  view Render
  set hidden [view GetNumberOfDrawnObjects]

  vtkXDOCFiducialListNode fids
  scene AddNode fids
  fids AddFiducialWithLabelXYZSelectedVisibility a 0 0 0 0 1
  fids AddFiducialWithLabelXYZSelectedVisibility b 5 5 5 0 0
  display SetVisibility 1
  # The scene's changes ask for a render by themselves.
  after 150
  update
  list $made $empty $hidden [view GetNumberOfDrawnObjects] [image width $image] [image height $image] \
    [expr {[pixel $image 100 80] ne $background}]
} -cleanup {
  view Delete
  foreach o {pts pd model display fids scene} { catch {$o Delete} }
  destroy .viewTest
} -result {1 0 0 2 200 160 1}

test view-needs-a-canvas {Create reports a missing canvas} -setup {
  vtkOstrelSceneView view2
  set errors {}
  view2 AddObserver ErrorEvent {lappend ::errors 1}
} -body {
  list [view2 Create .nothing] [llength $::errors]
} -cleanup {
  view2 Delete
} -result {0 1}

cleanupTests
