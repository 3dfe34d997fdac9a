# Surfaces built from scripts: cell arrays, sources, filters and the
# pipeline protocol, through package "vtk".
package require tcltest 2.5
namespace import tcltest::*
package require vtk

proc rounded {values} { lmap v $values {format %.3f $v} }

proc mapped {pattern} {
  set f [open /proc/self/maps]
  set maps [read $f]
  close $f
  string match *$pattern* $maps
}

# Runs first: no test before it names a source or filter class.
test sources-lazy {the source and filter classes load with the first use of one of them} -body {
  set before [list [mapped libvtkTclFilters] [mapped libvtkFiltersSources] \
    [expr {"vtkConeSource" in [info commands vtk*]}]]
  set instances [vtkConeSource ListInstances]
  vtkTriangleFilter tri
  set r [list $before $instances [mapped libvtkTclFilters] [mapped libvtkFiltersSources] \
    [tri GetClassName] [tri GetSuperClassName] [lsort [vtkTriangleFilter ListInstances]]]
  tri Delete
  set r
} -result {{0 0 1} {} 1 1 vtkTriangleFilter vtkPolyDataAlgorithm tri}

# A square-based pyramid from points and cells, as a script writes one.
proc pyramid {name} {
  vtkPoints ${name}Points
  foreach p {{-1 -1 0} {1 -1 0} {1 1 0} {-1 1 0} {0 0 2}} { ${name}Points InsertNextPoint {*}$p }
  vtkCellArray ${name}Cells
  foreach c {{0 1 2 3} {0 1 4} {1 2 4} {2 3 4} {3 0 4}} { ${name}Cells InsertNextCell $c }
  vtkPolyData $name
  $name SetPoints ${name}Points
  $name SetPolys ${name}Cells
  ${name}Points Delete
  ${name}Cells Delete
  return $name
}

test sources-1 {each source gives the surface its settings describe} -body {
  set r {}
  foreach {cls settings} {
    vtkSphereSource   {SetRadius 2 SetCenter {1 0 0} SetThetaResolution 12 SetPhiResolution 6}
    vtkCubeSource     {SetXLength 2 SetYLength 4 SetZLength 6}
    vtkCylinderSource {SetRadius 1 SetHeight 3 SetResolution 10 CappingOff}
    vtkConeSource     {SetRadius 1 SetHeight 2 SetDirection {0 0 1} SetResolution 8}
    vtkPlaneSource    {SetOrigin {0 0 0} SetPoint1 {4 0 0} SetPoint2 {0 2 0} SetXResolution 2 SetYResolution 1}
  } {
    $cls src
    foreach {method words} $settings { src $method {*}$words }
    src Update
    set out [src GetOutput]
    lappend r [list $cls [$out GetNumberOfPoints] [$out GetNumberOfCells] [rounded [$out GetBounds]]]
    src Delete
  }
  join $r \n
} -result [join {
  {vtkSphereSource 50 96 {-0.902 2.902 -1.902 1.902 -2.000 2.000}}
  {vtkCubeSource 24 6 {-1.000 1.000 -2.000 2.000 -3.000 3.000}}
  {vtkCylinderSource 20 10 {-1.000 1.000 -1.500 1.500 -0.951 0.951}}
  {vtkConeSource 9 9 {-1.000 1.000 -1.000 1.000 -1.000 1.000}}
  {vtkPlaneSource 6 2 {0.000 4.000 0.000 2.000 0.000 0.000}}
} \n]

test pipeline-1 {a script's pyramid and a moved sphere merged, triangulated and shaded} -body {
  pyramid pyr
  vtkSphereSource ball
  ball SetRadius 1
  vtkTransform move
  move Translate 10 0 0
  vtkTransformPolyDataFilter mover
  mover SetInputConnection [ball GetOutputPort]
  mover SetTransform move
  vtkAppendPolyData both
  both AddInputData pyr
  both AddInputConnection [mover GetOutputPort]
  vtkTriangleFilter tri
  tri SetInputConnection [both GetOutputPort]
  vtkPolyDataNormals normals
  normals SetInputConnection [tri GetOutputPort]
  normals SplittingOff
  normals Update
  set out [normals GetOutput]
  list [[pyr GetPolys] GetNumberOfCells] [[pyr GetPolys] GetNumberOfConnectivityIds] \
    [both GetNumberOfInputConnections] [$out GetNumberOfCells] [rounded [$out GetBounds]] \
    [[[mover GetOutputPort] GetProducer] GetClassName] [[mover GetTransform] GetClassName]
} -cleanup {
  foreach o {pyr ball move mover both tri normals} { $o Delete }
} -result {5 16 2 102 {-1.000 10.975 -1.000 1.000 -1.000 2.000} vtkTransformPolyDataFilter vtkTransform}

test pipeline-2 {lines and vertices, and what a cell array of a poly data is} -body {
  vtkPoints pts
  foreach x {0 1 2} { pts InsertNextPoint $x 0 0 }
  vtkCellArray l
  l InsertNextCell {0 1 2}
  vtkCellArray v
  v InsertNextCell {0}
  v InsertNextCell {2}
  vtkPolyData pd
  pd SetPoints pts
  pd SetLines l
  pd SetVerts v
  list [pd GetNumberOfCells] [expr {[pd GetLines] eq "l"}] [[pd GetVerts] GetNumberOfCells] \
    [[pd GetPolys] GetNumberOfCells]
} -cleanup {
  foreach o {pts l v pd} { $o Delete }
} -result {3 1 2 0}

test errors-1 {bad words are Tcl errors, not broken surfaces} -setup {
  vtkCellArray ca
  vtkSphereSource s
  vtkPoints p
} -body {
  set r {}
  foreach words {
    {ca InsertNextCell {0 x 2}}
    {ca InsertNextCell {0 -1 2}}
    {s SetThetaResolution 100000}
    {s GetOutputPort 3}
    {s SetInputConnection [s GetOutputPort]}
    {s SetInputConnection p}
  } {
    lappend r [list [catch $words msg] [lindex [split $msg \n] 0]]
  }
  lappend r [ca GetNumberOfCells] [s GetThetaResolution]
  join $r \n
} -cleanup {
  foreach o {ca s p} { $o Delete }
} -result [join {
  {1 {not a list of point ids: "0 x 2"}}
  {1 {not a list of point ids: "0 -1 2"}}
  {1 {resolution 100000 out of range 0..1024}}
  {1 {output port 3 out of range}}
  {1 {the algorithm has no input port}}
  {1 {object "p" is a vtkPoints, not a vtkAlgorithmOutput}}
  0 8
} \n]

test errors-3 {a filter refuses a script's surface whose cells name missing points, however far upstream} -setup {
  vtkPoints two
  two InsertNextPoint 0 0 0
  two InsertNextPoint 1 0 0
  vtkCellArray tri
  tri InsertNextCell {0 1 2}
  vtkPolyData bad
  bad SetPoints two
  bad SetPolys tri
  vtkTriangleFilter direct
  vtkTransform t
  vtkTransformPolyDataFilter moved
  vtkPolyDataNormals shaded
} -body {
  direct SetInputData bad
  moved SetInputData bad
  moved SetTransform t
  shaded SetInputConnection [moved GetOutputPort]
  set r [list [catch {direct Update} m1] $m1 [catch {shaded Update} m2] $m2]
  # Once the points exist, the same pipeline runs.
  two InsertNextPoint 0 1 0
  shaded Update
  lappend r [[shaded GetOutput] GetNumberOfCells] [catch {tri InsertNextCell {}}]
} -cleanup {
  foreach o {two tri bad direct t moved shaded} { $o Delete }
} -result {1 {an input surface has cells with missing points or too few points for their kind} 1 {an input surface has cells with missing points or too few points for their kind} 1 1}

test errors-4 {cells too short for their kind are refused, as VTK's cell map would} -setup {
  vtkPoints p
  foreach q {{0 0 0} {1 0 0} {0 1 0}} { p InsertNextPoint {*}$q }
  vtkPolyDataNormals n
} -body {
  set r {}
  foreach {kind ids} {Polys {0 1} Lines {0} Polys {0 1 2} Lines {0 1} Verts {2}} {
    vtkCellArray c
    c InsertNextCell $ids
    vtkPolyData pd
    pd SetPoints p
    pd Set$kind c
    n SetInputData pd
    lappend r $kind [catch {n Update}]
    pd Delete
    c Delete
  }
  set r
} -cleanup {
  p Delete
  n Delete
} -result {Polys 1 Lines 1 Polys 0 Lines 0 Verts 0}

test lifetime-1 {an output port and an output go with their algorithm} -body {
  vtkConeSource cone
  set port [cone GetOutputPort]
  set out [cone GetOutput]
  set before [list [$port GetClassName] [$out GetClassName]]
  cone Delete
  list $before [catch {$port GetIndex}] [catch {$out GetNumberOfPoints}]
} -result {{vtkAlgorithmOutput vtkPolyData} 1 1}

test errors-2 {VTK's errors in a plain Tcl shell are the classic block, once} -body {
  set script [makeFile {
    package require vtk
    vtkTransformPolyDataFilter f
    f Update
    f Delete
  } vtkerror.tcl]
  catch {exec [info nameofexecutable] $script 2>@1} out
  removeFile vtkerror.tcl
  list [regexp {^ERROR: In [^\n]+, line [0-9]+\nvtk[A-Za-z]+ \(0x[0-9a-f]+\): Input port 0 of algorithm vtkTransformPolyDataFilter} $out] \
    [regexp -all {Input port 0} $out] [regexp {\(\s*[0-9.]+s\)} $out]
} -result {1 1 0}

cleanupTests
