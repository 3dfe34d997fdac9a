# Small VTK pipelines written as VTK's Tcl users write them, through the
# tables generated from VTK's headers: every module's library opens when a
# script first names one of its classes.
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

proc cleanup {args} {
  foreach o $args { catch {$o Delete} }
}

set tmp [makeDirectory pipelines-out]

# Runs first: nothing before it names an imaging class.
test pipelines-first-use {a module's library opens with the first use of one of its classes} -body {
  set before [list [mapped libvtkTclImagingGeneral] [expr {"vtkImageGaussianSmooth" in [info commands]}]]
  vtkImageGaussianSmooth g
  set r [list $before [mapped libvtkTclImagingGeneral] [g GetClassName] [g GetSuperClassName]]
  g Delete
  set r
} -result {{0 1} 1 vtkImageGaussianSmooth vtkThreadedImageAlgorithm}

test pipelines-cells {a surface from points and cells: InsertNextCell, InsertCellPoint, UpdateCellCount} -body {
  vtkPoints pts
  foreach p {{0 0 0} {1 0 0} {1 1 0} {0 1 0} {0.5 0.5 1}} { pts InsertNextPoint {*}$p }
  vtkCellArray polys
  polys InsertNextCell 3 {0 1 4}
  polys InsertNextCell 3 {1 2 4}
  # A cell grown point by point, then given its count.
  polys InsertNextCell {2 3}
  polys InsertCellPoint 4
  polys UpdateCellCount 3
  vtkPolyData pd
  pd SetPoints pts
  pd SetPolys polys
  vtkTriangleFilter tri
  tri SetInputData pd
  tri Update
  set out [tri GetOutput]
  list [pd GetNumberOfPolys] [pd GetNumberOfCells] [polys GetCellSize 2] \
    [$out GetNumberOfPolys] [rounded [pd GetBounds]] [rounded [pd GetPoint 4]]
} -cleanup {
  cleanup tri pd polys pts
} -result {3 3 3 3 {0.000 1.000 0.000 1.000 0.000 1.000} {0.500 0.500 1.000}}

test pipelines-cells-unfilled {a cell whose point count InsertCellPoint does not fill is refused before a filter reads it} -body {
  vtkPoints pts
  foreach p {{0 0 0} {1 0 0} {1 1 0}} { pts InsertNextPoint {*}$p }
  vtkCellArray polys
  polys InsertNextCell {0 1 2}
  polys InsertCellPoint 0
  vtkPolyData pd
  pd SetPoints pts
  pd SetPolys polys
  vtkTriangleFilter tri
  tri SetInputData pd
  list [catch {tri Update} e] $e
} -cleanup {
  cleanup tri pd polys pts
} -result {1 {an input surface has cells with missing points or too few points for their kind}}

test pipelines-chains {sources and filters of several modules joined by GetOutputPort} -body {
  vtkConeSource cone
  cone SetResolution 12
  vtkShrinkPolyData shrink
  shrink SetShrinkFactor 0.5
  shrink SetInputConnection [cone GetOutputPort]
  vtkElevationFilter elev
  elev SetLowPoint 0 0 -1
  elev SetHighPoint 0 0 1
  elev SetInputConnection [shrink GetOutputPort]
  vtkCleanPolyData clean
  clean SetInputConnection [elev GetOutputPort]
  vtkFeatureEdges edges
  edges BoundaryEdgesOn
  edges FeatureEdgesOff
  edges NonManifoldEdgesOff
  edges ManifoldEdgesOff
  edges SetInputConnection [clean GetOutputPort]
  edges Update
  set e [elev GetOutput]
  list [[shrink GetOutput] GetNumberOfCells] [$e GetClassName] \
    [[[$e GetPointData] GetScalars] GetName] [expr {[[edges GetOutput] GetNumberOfLines] > 0}] \
    [[cone GetOutputPort] GetClassName]
} -cleanup {
  cleanup edges clean elev shrink cone
} -result {13 vtkPolyData Elevation 1 vtkAlgorithmOutput}

test pipelines-image {an image pipeline: source, Gaussian smoothing, threshold, reslice} -body {
  vtkImageEllipsoidSource src
  src SetWholeExtent 0 31 0 31 0 15
  src SetCenter 16 16 8
  src SetRadius 8 8 4
  src SetInValue 200
  src SetOutValue 0
  src SetOutputScalarTypeToUnsignedChar
  vtkImageGaussianSmooth smooth
  smooth SetStandardDeviations 1 1 1
  smooth SetInputConnection [src GetOutputPort]
  vtkImageThreshold thr
  thr ThresholdByUpper 100
  thr SetInValue 1
  thr SetOutValue 0
  thr SetInputConnection [smooth GetOutputPort]
  vtkImageReslice slice
  slice SetInputConnection [thr GetOutputPort]
  slice SetOutputExtent 0 31 0 31 0 0
  slice SetOutputOrigin 0 0 8
  slice Update
  set img [slice GetOutput]
  list [$img GetDimensions] [rounded [$img GetScalarRange]] \
    [$img GetScalarComponentAsDouble 16 16 0 0] [$img GetScalarComponentAsDouble 1 1 0 0] \
    [[thr GetOutput] GetScalarTypeAsString]
} -cleanup {
  cleanup slice thr smooth src
} -result {{32 32 1} {0.000 1.000} 1.0 0.0 {unsigned char}}

test pipelines-files {a surface written and read back as .vtk, .vtp and .stl; an image as .png} -body {
  vtkSphereSource sphere
  sphere SetThetaResolution 10
  sphere SetPhiResolution 6
  vtkTriangleFilter tri
  tri SetInputConnection [sphere GetOutputPort]
  tri Update
  set expected [[tri GetOutput] GetNumberOfPolys]
  set r {}
  foreach {writer reader ext} {
    vtkPolyDataWriter vtkPolyDataReader vtk
    vtkXMLPolyDataWriter vtkXMLPolyDataReader vtp
    vtkSTLWriter vtkSTLReader stl
  } {
    $writer w
    w SetFileName [file join $::tmp surface.$ext]
    w SetInputConnection [tri GetOutputPort]
    set written [w Write]
    $reader rd
    rd SetFileName [file join $::tmp surface.$ext]
    rd Update
    lappend r $ext $written [expr {[[rd GetOutput] GetNumberOfPolys] == $expected}]
    cleanup w rd
  }
  vtkImageCanvasSource2D canvas
  canvas SetScalarTypeToUnsignedChar
  canvas SetNumberOfScalarComponents 3
  canvas SetExtent 0 15 0 7 0 0
  canvas SetDrawColor 10 20 30
  canvas FillBox 0 15 0 7
  canvas SetDrawColor 250 0 0
  canvas FillBox 4 5 2 3
  vtkPNGWriter png
  png SetFileName [file join $::tmp canvas.png]
  png SetInputConnection [canvas GetOutputPort]
  png Write
  vtkPNGReader pr
  pr SetFileName [file join $::tmp canvas.png]
  pr Update
  set img [pr GetOutput]
  lappend r png [$img GetDimensions] [$img GetScalarComponentAsDouble 4 2 0 0] \
    [$img GetScalarComponentAsDouble 0 0 0 2]
} -cleanup {
  cleanup pr png canvas tri sphere
} -result {vtk 1 1 vtp 1 1 stl 1 1 png {16 8 1} 250.0 30.0}

test pipelines-render {an offscreen render saved as PNG shows the object on the background} -body {
  vtkSphereSource sphere
  vtkPolyDataMapper mapper
  mapper SetInputConnection [sphere GetOutputPort]
  vtkActor actor
  actor SetMapper mapper
  [actor GetProperty] SetColor 1 0 0
  [actor GetProperty] SetAmbient 1
  [actor GetProperty] SetDiffuse 0
  vtkRenderer ren
  ren AddActor actor
  ren SetBackground 0 0 1
  vtkRenderWindow win
  win SetOffScreenRendering 1
  win AddRenderer ren
  win SetSize 64 48
  ren ResetCamera
  win Render
  vtkWindowToImageFilter grab
  grab SetInput win
  vtkPNGWriter png
  png SetFileName [file join $::tmp render.png]
  png SetInputConnection [grab GetOutputPort]
  png Write
  vtkPNGReader pr
  pr SetFileName [file join $::tmp render.png]
  pr Update
  set img [pr GetOutput]
  set centre [lmap c {0 1 2} {$img GetScalarComponentAsDouble 32 24 0 $c}]
  set corner [lmap c {0 1 2} {$img GetScalarComponentAsDouble 1 1 0 $c}]
  list [$img GetDimensions] $centre $corner
} -cleanup {
  cleanup pr png grab win ren actor mapper sphere
} -result {{64 48 1} {255.0 0.0 0.0} {0.0 0.0 255.0}}

test pipelines-progress {observers on a filter's ProgressEvent see its progress} -body {
  vtkImageEllipsoidSource src
  src SetWholeExtent 0 63 0 63 0 15
  vtkImageGaussianSmooth smooth
  smooth SetInputConnection [src GetOutputPort]
  set ::progress {}
  smooth AddObserver ProgressEvent {lappend ::progress [smooth GetProgress]}
  smooth AddObserver EndEvent {lappend ::progress end}
  smooth Update
  list [expr {[llength $::progress] > 2}] [lindex $::progress end] [lindex $::progress end-1]
} -cleanup {
  cleanup smooth src
} -result {1 end 1.0}

test pipelines-checks {preconditions of VTK's headers and index ranges are Tcl errors, and nothing is called} -body {
  vtkIdList ids
  ids InsertNextId 7
  vtkMatrix3x3 m
  vtkDoubleArray a
  a SetNumberOfComponents 3
  a SetNumberOfTuples 2
  vtkPolyData pd
  set r {}
  foreach call {
    {ids GetId 1}
    {ids SetId -1 3}
    {a GetTuple3 2}
    {m GetElement 3 0}
    {m SetElement 0 -1 2}
    {pd GetCell 0}
    {ids SetNumberOfIds -5}
    {ids SetNumberOfIds 2305843009213693952}
    {a InsertNextTuple3 1 2}
  } {
    lappend r [catch $call e] $e
  }
  lappend r [ids GetId 0] [m GetElement 0 0] [a GetNumberOfTuples]
} -cleanup {
  cleanup pd a m ids
} -result [list \
  1 {precondition failed: 0 <= i && i < GetNumberOfIds()} \
  1 {precondition failed: 0 <= i && i < GetNumberOfIds()} \
  1 {precondition failed: 0 <= tupleIdx && tupleIdx < GetNumberOfTuples()} \
  1 {GetElement: index 3 out of range 0..2} \
  1 {SetElement: index -1 out of range 0..2} \
  1 {GetCell: index 0 out of range (the object holds none)} \
  1 {count -5 of 1 x 8-byte values exceeds the size limit} \
  1 {count 2305843009213693952 of 1 x 8-byte values exceeds the size limit} \
  1 "Object named: a, could not find requested method: InsertNextTuple3\nor it was called with wrong arguments.\n" \
  7 1.0 2]

test pipelines-bad-cells {generated methods that read a surface's cells refuse cells naming missing points} -body {
  vtkPoints pts
  pts InsertNextPoint 0 0 0
  vtkCellArray polys
  polys InsertNextCell {0 5 9}
  vtkPolyData pd
  pd SetPoints pts
  pd SetPolys polys
  vtkIdList ids
  set r {}
  foreach call {{pd GetCell 0} {pd GetCellType 0} {pd BuildLinks 0} {pd GetCellPoints 0 ids}} {
    lappend r [catch $call e] $e
  }
  set r
} -cleanup {
  cleanup ids pd polys pts
} -result [list \
  1 {GetCell: the surface has cells with missing points or too few points for their kind} \
  1 {GetCellType: the surface has cells with missing points or too few points for their kind} \
  1 {BuildLinks: the surface has cells with missing points or too few points for their kind} \
  1 {GetCellPoints: the surface has cells with missing points or too few points for their kind}]

test pipelines-lists {fixed-size arrays are Tcl lists both ways; a list of the wrong length is an error} -body {
  vtkPlane plane
  plane SetNormal {0 0 2}
  set n [plane GetNormal]
  vtkMatrix3x3 m
  m DeepCopy {1 2 3 4 5 6 7 8 9}
  list [rounded $n] [m GetElement 2 1] [catch {plane SetOrigin {1 2}} e] $e \
    [catch {plane SetOrigin {1 x 2}} e] $e
} -cleanup {
  cleanup m plane
} -result {{0.000 0.000 2.000} 8.0 1 {argument 1 of SetOrigin: expected a list of 3 numbers, got 2} 1 {argument 1 of SetOrigin: an element is not a number of the element type}}

test pipelines-describe {DescribeMethods gives a generated method's declaration as the header states it; hand rows keep theirs} -body {
  vtkImageReslice r
  vtkSphereSource s
  list [r DescribeMethods SetOutputSpacing] [lindex [s DescribeMethods SetRadius] 3] \
    [catch {s SetThetaResolution 5000} e] $e [lindex [s DescribeMethods GetPhiResolution] 3]
} -cleanup {
  cleanup s r
} -result {{SetOutputSpacing {double double double} {} {virtual void SetOutputSpacing(double x, double y, double z);} vtkImageReslice} {void SetRadius (double );} 1 {resolution 5000 out of range 0..1024} {int GetPhiResolution ();}}

test pipelines-hand-objects {objects named by hand tables reach their generated rows and real superclasses} -body {
  vtkPolyData pd
  vtkDoubleArray a
  a SetNumberOfComponents 2
  list [pd GetNumberOfPolys] [pd IsA vtkDataSet] [a GetNumberOfComponents] [a GetElementComponentSize] \
    [a GetDataTypeSize]
} -cleanup {
  cleanup a pd
} -result {0 1 2 8 8}

cleanupTests
