# The VTK classes scripts use, through package "vtk".
package require tcltest 2.5
namespace import tcltest::*
package require vtk

test matrix-ops {elements, copy, inverse, determinant} -body {
  vtkMatrix4x4 a
  a SetElement 0 0 2
  a SetElement 1 3 5
  vtkMatrix4x4 b
  b DeepCopy a
  b Invert
  set r [list [a GetElement 1 3] [a Determinant] [b GetElement 0 0] [b GetElement 1 3] \
    [catch {a SetElement 4 0 1} msg] $msg]
  a Delete; b Delete
  set r
} -result {5.0 2.0 0.5 -5.0 1 {matrix index out of range 0..3}}

test transform-ops {translate, rotate, concatenate, point mapping, inverse} -body {
  vtkTransform t
  t PostMultiply
  t RotateZ 90
  t Translate 10 0 0
  set p [lmap v [t TransformPoint 1 0 0] {format %.6f $v}]
  t Inverse
  set q [lmap v [t TransformPoint 10 1 0] {format %.6f $v}]
  set m [t GetMatrix]
  set r [list $p $q [$m GetClassName]]
  t Delete
  set r
} -result {{10.000000 1.000000 0.000000} {1.000000 0.000000 0.000000} vtkMatrix4x4}

test points-and-polydata {points inserted and read back through a poly data} -body {
  vtkPoints pts
  pts SetNumberOfPoints 2
  pts SetPoint 0 1 2 3
  pts SetPoint 1 -1 -2 -3
  pts InsertPoint 3 7 8 9
  vtkPolyData pd
  pd SetPoints pts
  set r [list [pts GetNumberOfPoints] [pts GetPoint 3] [pd GetNumberOfPoints] \
    [lrange [pd GetBounds] 0 1] [[pd GetPoints] GetPoint 1] [catch {pts GetPoint 9}]]
  pts Delete; pd Delete
  set r
} -result {4 {7.0 8.0 9.0} 4 {-1.0 7.0} {-1.0 -2.0 -3.0} 1}

test image-scalars {an image's scalars reached through its point data} -body {
  vtkImageData im
  im SetDimensions 4 3 2
  im SetSpacing 0.5 0.5 2
  im AllocateScalars 3 2
  im SetScalarComponentFromDouble 3 2 1 1 200
  set s [[im GetPointData] GetScalars]
  set r [list [im GetDimensions] [im GetScalarType] [im GetNumberOfScalarComponents] \
    [im GetScalarComponentAsDouble 3 2 1 1] [$s GetDataTypeAsString] [$s GetNumberOfTuples] \
    [$s GetComponent 23 1] [catch {im GetScalarComponentAsDouble 4 0 0 0}] \
    [catch {im AllocateScalars 22 1} msg] $msg]
  im Delete
  set r
} -result {{4 3 2} 3 2 200.0 {unsigned char} 24 200.0 1 1 {unsupported scalar type 22}}

set arrays {
  vtkCharArray 100 vtkSignedCharArray -100 vtkUnsignedCharArray 250 vtkShortArray -30000
  vtkUnsignedShortArray 65000 vtkIntArray -2000000000 vtkUnsignedIntArray 4000000000
  vtkLongLongArray -9000000000000000000 vtkUnsignedLongLongArray 9000000000000000000
  vtkIdTypeArray 123456789012 vtkFloatArray 0.5 vtkDoubleArray 0.1
}
foreach {cls value} $arrays {
  test array-$cls "typed values of $cls round-trip" -body {
    $cls arr
    arr SetNumberOfComponents 2
    arr SetNumberOfTuples 3
    arr SetValue 5 $value
    arr SetComponent 0 0 1
    set r [list [arr GetValue 5] [arr GetNumberOfTuples] [arr GetComponent 0 0] \
      [catch {arr GetValue 6}] [catch {arr SetNumberOfComponents 0}]]
    arr Delete
    set r
  } -result [list [expr {[string is wideinteger $value] ? $value : double($value)}] 3 1.0 1 1]
}

cleanupTests
