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

# A square of side 20 facing the default camera, centred on x.
proc square {name x} {
  vtkPoints ${name}Points
  foreach {px pz} {-10 -10 10 -10 10 10 -10 10} {
    ${name}Points InsertNextPoint [expr {$x + $px}] 0 $pz
  }
  vtkCellArray ${name}Cells
  ${name}Cells InsertNextCell {0 1 2 3}
  vtkPolyData $name
  $name SetPoints ${name}Points
  $name SetPolys ${name}Cells
  return $name
}

# The colour at a pixel as one word: red, blue, or dark (the background).
proc hue {image x y} {
  lassign [$image get $x $y] r g b
  if {$r > 120 && $g < 90 && $b < 90} { return red }
  if {$b > 120 && $r < 90 && $g < 90} { return blue }
  if {$r < 90 && $g < 90 && $b < 90} { return dark }
  return other
}

test view-keeps-props {one prop per displayed node, updated in place as nodes change} -setup {
  canvas .propsTest -width 200 -height 160 -highlightthickness 0 -borderwidth 0
  pack .propsTest
  update
  vtkXDOCScene scene
  vtkOstrelSceneView view
  view SetXDOCScene scene
  view Create .propsTest
} -body {
  set image [view GetImageName]
  # props now, props made, data handed to mappers, nodes drawn, frames VTK
  # drew for this render; then the colours left of the square's centre, at
  # it, and right of its right edge.
  set ::frames [view GetNumberOfFramesDrawn]
  proc state {} {
    view Render
    set frames [expr {[view GetNumberOfFramesDrawn] - $::frames}]
    set ::frames [view GetNumberOfFramesDrawn]
    list [view GetNumberOfProps] [view GetNumberOfPropsMade] [view GetNumberOfDataChanges] \
      [view GetNumberOfDrawnObjects] $frames \
      [hue $::image 30 80] [hue $::image 100 80] [hue $::image 191 80]
  }
  vtkXDOCModelNode model
  scene AddNode model
  model SetAndObservePolyData [square first 0]
  vtkXDOCModelDisplayNode display
  scene AddNode display
  display SetColor 1 0 0
  model SetAndObserveDisplayNodeID [display GetID]
  vtkXDOCLinearTransformNode move
  scene AddNode move
  model SetAndObserveTransformNodeID [move GetID]
  vtkXDOCFiducialListNode fids
  scene AddNode fids
  lappend states [state]
  # Nothing changed: nothing is made, handed over or drawn again.
  lappend states [state]
  # The camera moved: drawn again, and nothing else.
  view Zoom 1.0001
  lappend states [state]
  # A transform change moves the prop.
  [move GetMatrixTransformToParent] SetElement 0 3 6
  move Modified
  lappend states [state]
  # A display change: colour, then visibility.
  display SetColor 0 0 1
  lappend states [state]
  display SetVisibility 0
  lappend states [state]
  display SetVisibility 1
  # A data change, and data whose cells VTK cannot draw.
  model SetAndObservePolyData [square second -6]
  lappend states [state]
  square third 0
  thirdCells InsertNextCell {0 1 99}
  model SetAndObservePolyData third
  lappend states [state]
  # A fiducial shown, then nodes added and removed.
  fids AddFiducialWithLabelXYZSelectedVisibility a 100 100 100 0 1
  vtkXDOCModelNode other
  scene AddNode other
  lappend states [state]
  scene RemoveNode other
  lappend states [state]
  scene Clear
  lappend states [lrange [state] 0 4]
  join $states \n
} -cleanup {
  view Delete
  foreach o {model display move fids other scene first firstPoints firstCells second secondPoints
      secondCells third thirdPoints thirdCells} {
    catch {$o Delete}
  }
  destroy .propsTest
  rename state {}
} -result [join {
  {2 2 1 1 1 red red dark}
  {2 2 1 1 0 red red dark}
  {2 2 1 1 1 red red dark}
  {2 2 1 1 1 dark red red}
  {2 2 1 1 1 dark blue blue}
  {2 2 1 0 1 dark dark dark}
  {2 2 2 1 1 blue blue dark}
  {2 2 3 0 1 dark dark dark}
  {3 3 4 1 1 dark dark dark}
  {2 3 4 1 1 dark dark dark}
  {0 3 4 0 1}
} \n]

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
