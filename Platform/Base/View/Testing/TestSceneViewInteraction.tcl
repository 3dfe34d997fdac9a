# Runs inside the host: the 3D view answers the mouse as VTK's trackball
# camera does, keeps its camera while models come and move, renders once
# per idle time, and draws surfaces that scripts build.
package require tcltest 2.5
namespace import tcltest::*

set view $::ostrel::view
set canvas [$::ostrel::appgui GetViewWidgetName]
update

proc near {a b {eps 1e-6}} {
  foreach x $a y $b { if {abs($x - $y) > $eps} { return 0 } }
  return 1
}
proc distance {a b} {
  set s 0
  foreach x $a y $b { set s [expr {$s + ($x - $y) ** 2}] }
  expr {sqrt($s)}
}
proc camera {} {
  list [$::view GetCameraPosition] [$::view GetCameraFocalPoint] [$::view GetCameraViewUp]
}
proc drag {button x0 y0 x1 y1 {modifier {}}} {
  set press [expr {$modifier eq "" ? "<ButtonPress-$button>" : "<$modifier-ButtonPress-$button>"}]
  event generate $::canvas $press -x $x0 -y $y0
  foreach t {0.25 0.5 0.75 1.0} {
    event generate $::canvas <Motion> -x [expr {int($x0 + $t * ($x1 - $x0))}] \
      -y [expr {int($y0 + $t * ($y1 - $y0))}]
  }
  event generate $::canvas <ButtonRelease-$button> -x $x1 -y $y1
  update
}

# A surface model with a display node, from any poly data.
proc addModel {name pd colour} {
  vtkXDOCModelNode $name
  $name SetName $name
  $::ostrel::scene AddNode $name
  $name SetAndObservePolyData $pd
  vtkXDOCModelDisplayNode ${name}Display
  $::ostrel::scene AddNode ${name}Display
  ${name}Display SetColor {*}$colour
  $name SetAndObserveDisplayNodeID [${name}Display GetID]
}

# A square-based pyramid from points and cells.
proc pyramid {name size} {
  vtkPoints ${name}Points
  foreach p {{-1 -1 0} {1 -1 0} {1 1 0} {-1 1 0} {0 0 1.5}} {
    ${name}Points InsertNextPoint {*}[lmap v $p {expr {$v * $size}}]
  }
  vtkCellArray ${name}Cells
  foreach c {{0 3 2 1} {0 1 4} {1 2 4} {2 3 4} {3 0 4}} { ${name}Cells InsertNextCell $c }
  vtkPolyData $name
  $name SetPoints ${name}Points
  $name SetPolys ${name}Cells
}

vtkSphereSource ball
ball SetRadius 20
ball SetThetaResolution 24
ball SetPhiResolution 16
ball Update
addModel Ball [ball GetOutput] {0.9 0.3 0.2}
$view Render
set framed [camera]

test mouse-1 {left drag rotates, right drag and the wheel zoom, middle and shift-left pan, r resets} -body {
  set r {}
  set start [camera]
  set fp [lindex $start 1]
  set d0 [distance [lindex $start 0] $fp]

  drag 1 200 200 260 200
  lassign [camera] p f
  # Turned about the focal point: same distance, same focus, other place.
  lappend r rotate [near $f $fp] [near [distance $p $f] $d0 1e-6] [expr {[distance $p [lindex $start 0]] > 1}]

  set before [camera]
  drag 3 200 200 200 150
  lassign [camera] p f
  lappend r zoom-in [expr {[distance $p $f] < [distance {*}[lrange $before 0 1]]}] [near $f [lindex $before 1]]
  set before [camera]
  drag 3 200 150 200 250
  lappend r zoom-out [expr {[distance {*}[lrange [camera] 0 1]] > [distance {*}[lrange $before 0 1]]}]

  set before [camera]
  event generate $canvas <ButtonPress-4> -x 200 -y 200
  event generate $canvas <ButtonRelease-4> -x 200 -y 200
  update
  set wheeled [distance {*}[lrange [camera] 0 1]]
  lappend r wheel [expr {$wheeled < [distance {*}[lrange $before 0 1]]}]
  event generate $canvas <ButtonPress-5> -x 200 -y 200
  update
  lappend r [expr {[distance {*}[lrange [camera] 0 1]] > $wheeled}]

  foreach {how button modifier} {middle 2 {} shift-left 1 Shift} {
    set before [camera]
    drag $button 200 200 240 230 $modifier
    lassign [camera] p f
    # Both ends moved by the same vector: the direction of view is kept.
    set moved [lmap a $f b [lindex $before 1] {expr {$a - $b}}]
    set movedP [lmap a $p b [lindex $before 0] {expr {$a - $b}}]
    lappend r $how [expr {[distance $f [lindex $before 1]] > 1}] [near $moved $movedP 1e-6]
  }

  focus -force $canvas
  event generate $canvas <KeyPress-r>
  update
  lappend r reset [near [lindex [camera] 0] [lindex $framed 0] 1e-6] [near [lindex [camera] 1] [lindex $framed 1] 1e-6]
} -result {rotate 1 1 1 zoom-in 1 1 zoom-out 1 wheel 1 1 middle 1 1 shift-left 1 1 reset 1 1}

test camera-1 {the camera stays while models are added and moved; the View menu frames all again} -body {
  drag 1 200 200 150 240
  set turned [camera]
  pyramid pyr 10
  addModel Pyramid pyr {0.2 0.5 0.9}
  vtkXDOCLinearTransformNode lift
  $::ostrel::scene AddNode lift
  Pyramid SetAndObserveTransformNodeID [lift GetID]
  vtkMatrix4x4 m
  m SetElement 0 3 40
  lift SetAndObserveMatrixTransformToParent m
  update
  set kept [expr {[camera] eq $turned}]
  set menubar [$::ostrel::mainwindow GetMenuBarName]
  set menu [$menubar entrycget View -menu]
  $menu invoke [$menu index "Reset view"]
  update
  list $kept [$view GetNumberOfDrawnObjects] [$menu entrycget 0 -label] [expr {[camera] ne $turned}] \
    [near [lindex [camera] 1] [lindex $framed 1] 1e-6]
} -result {1 2 {Reset view} 1 0}

test render-1 {one render per idle time, however many changes one script step makes} -body {
  update
  set n [$view GetNumberOfRenders]
  for {set i 0} {$i < 100} {incr i} {
    m SetElement 1 3 [expr {$i * 0.1}]
    lift SetAndObserveMatrixTransformToParent m
    BallDisplay SetColor 0.9 0.3 [expr {$i / 100.0}]
  }
  set pending [$view GetRenderPending]
  set during [expr {[$view GetNumberOfRenders] - $n}]
  update
  set after [expr {[$view GetNumberOfRenders] - $n}]
  update
  list $pending $during $after [expr {[$view GetNumberOfRenders] - $n}]
} -result {1 0 1 1}

test surfaces-1 {a sphere and a pyramid built by scripts are drawn where they are} -setup {
  # Side by side on the x axis, seen from the front: the sphere left, the pyramid right.
  m Identity
  m SetElement 0 3 30
  lift SetAndObserveMatrixTransformToParent m
  BallDisplay SetColor 1 0 0
  PyramidDisplay SetColor 0 0 1
  $view ResetView
  update
} -body {
  set image [$view GetImageName]
  set w [image width $image]
  set h [image height $image]
  # The focal point is the middle of both; the sphere's centre lies left of it.
  set background [$image get 2 2]
  set sphere {}
  set pyr {}
  for {set x 0} {$x < $w} {incr x 4} {
    for {set y 0} {$y < $h} {incr y 4} {
      lassign [$image get $x $y] red green blue
      if {$red > 2 * $blue + 40 && $red > 2 * $green} { lappend sphere $x }
      if {$blue > 2 * $red + 40 && $blue > $green + 40} { lappend pyr $x }
    }
  }
  set sphereX [expr {[tcl::mathop::+ {*}$sphere] / double([llength $sphere])}]
  set pyrX [expr {[tcl::mathop::+ {*}$pyr] / double([llength $pyr])}]
  list [$view GetNumberOfDrawnObjects] [expr {[llength $sphere] > 50}] [expr {[llength $pyr] > 20}] \
    [expr {$sphereX < $w / 2 && $pyrX > $w / 2}] [expr {[$image get [expr {int($sphereX)}] [expr {$h / 2}]] ne $background}]
} -result {2 1 1 1 1}

test surfaces-2 {a surface whose cells name missing points is not drawn} -body {
  vtkPoints few
  few InsertNextPoint 0 0 0
  vtkCellArray bad
  bad InsertNextCell {0 1 2}
  vtkPolyData broken
  broken SetPoints few
  broken SetPolys bad
  addModel Broken broken {0 1 0}
  $view Render
  $view GetNumberOfDrawnObjects
} -result 2

cleanupTests
