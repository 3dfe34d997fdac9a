# Counts whose sizes cannot be allocated and values that do not fit their
# element type: refused with a Tcl error before VTK sees them, the object
# unchanged.
package require tcltest 2.5
namespace import tcltest::*
package require vtk

# name setup script code expected-result (glob) check-after expected-check
set cases {
  points-count-overflows
    {vtkPoints p}
    {p SetNumberOfPoints 4611686018427387904} 1 {count 4611686018427387904 of 3 x 4-byte values exceeds the size limit}
    {list [p GetNumberOfPoints] [p InsertNextPoint 1 2 3] [p GetPoint 0]} {0 0 {1.0 2.0 3.0}}
  points-insert-far-index
    {vtkPoints p}
    {p InsertPoint 4611686018427387903 1 2 3} 1 {count 4611686018427387904 of 3 x 4-byte values*}
    {p GetNumberOfPoints} 0
  points-count-max-id
    {vtkPoints p}
    {p SetNumberOfPoints 9223372036854775807} 1 {count 9223372036854775807 of 3 *}
    {p GetNumberOfPoints} 0
  tuples-overflow-four-components
    {vtkDoubleArray p; p SetNumberOfComponents 4; p SetNumberOfTuples 2}
    {p SetNumberOfTuples 2305843009213693952} 1 {count 2305843009213693952 of 4 x 8-byte values*}
    {list [p GetNumberOfTuples] [p GetNumberOfComponents]} {2 4}
  tuples-values-fit-bytes-not
    {vtkIntArray p; p SetNumberOfComponents 2}
    {p SetNumberOfTuples 2305843009213693952} 1 {count 2305843009213693952 of 2 x 4-byte values*}
    {p GetNumberOfTuples} 0
  tuples-zero-is-fine
    {vtkFloatArray p; p SetNumberOfTuples 3}
    {p SetNumberOfTuples 0} 0 {}
    {p GetNumberOfTuples} 0
  image-voxels-overflow
    {vtkImageData p; p SetDimensions 2000000 2000000 2000000}
    {p AllocateScalars 11 1} 1 {count 8000000000000000000 of 1 x 8-byte values*}
    {[p GetPointData] GetScalars} {}
  image-components-overflow
    {vtkImageData p; p SetDimensions 1000000 1000000 1000}
    {p AllocateScalars 3 2147483647} 1 {count 1000000000000000 of 2147483647 x 1-byte values*}
    {[p GetPointData] GetScalars} {}
  image-unknown-type
    {vtkImageData p; p SetDimensions 2 2 1}
    {p AllocateScalars 999 1} 1 {unsupported scalar type 999}
    {[p GetPointData] GetScalars} {}
  image-bit-type
    {vtkImageData p; p SetDimensions 2 2 1}
    {p AllocateScalars 1 1} 1 {unsupported scalar type 1}
    {[p GetPointData] GetScalars} {}
  voxel-read-past-reallocated-extent
    {vtkImageData p; p SetDimensions 2 2 1; p AllocateScalars 3 1; p SetScalarComponentFromDouble 1 1 0 0 5; p SetDimensions 10 10 10}
    {p GetScalarComponentAsDouble 9 9 9 0} 1 {voxel or component out of range}
    {list [p GetScalarComponentAsDouble 3 0 0 0] [catch {p GetScalarComponentAsDouble 0 1 0 0}]} {5.0 1}
  voxel-write-past-reallocated-extent
    {vtkImageData p; p SetDimensions 2 2 1; p AllocateScalars 3 1; p SetDimensions 3 3 1}
    {p SetScalarComponentFromDouble 2 2 0 0 7} 1 {voxel or component out of range}
    {[[p GetPointData] GetScalars] GetNumberOfTuples} 4
  int-value-too-wide
    {vtkIntArray p; p SetNumberOfTuples 1; p SetValue 0 5}
    {p SetValue 0 1099511627776} 1 {integer value "1099511627776" out of range for int*could not find requested method: SetValue*}
    {p GetValue 0} 5
  int-value-at-limit
    {vtkIntArray p; p SetNumberOfTuples 1}
    {p SetValue 0 -2147483648} 0 {}
    {p GetValue 0} -2147483648
  unsigned-int-value-too-wide
    {vtkUnsignedIntArray p; p SetNumberOfTuples 1; p SetValue 0 0}
    {p SetValue 0 4294967296} 1 {integer value "4294967296" out of range for unsigned int*}
    {p GetValue 0} 0
  unsigned-char-negative
    {vtkUnsignedCharArray p; p SetNumberOfTuples 1; p SetValue 0 0}
    {p SetValue 0 -1} 1 {integer value "-1" out of range for unsigned char*}
    {p GetValue 0} 0
  char-value-too-wide
    {vtkSignedCharArray p; p SetNumberOfTuples 1; p SetValue 0 0}
    {p SetValue 0 128} 1 {integer value "128" out of range for signed char*}
    {p GetValue 0} 0
  short-value-too-low
    {vtkShortArray p; p SetNumberOfTuples 1; p SetValue 0 0}
    {p SetValue 0 -32769} 1 {integer value "-32769" out of range for short*}
    {p GetValue 0} 0
  ulonglong-largest-comes-back-unsigned
    {vtkUnsignedLongLongArray p; p SetNumberOfTuples 1; p SetValue 0 0}
    {p SetValue 0 18446744073709551615} 0 {}
    {list [p GetValue 0] [expr {[p GetValue 0] > 0}]} {18446744073709551615 1}
  ulonglong-negative
    {vtkUnsignedLongLongArray p; p SetNumberOfTuples 1; p SetValue 0 0}
    {p SetValue 0 -1} 1 {integer value "-1" out of range for unsigned long long*}
    {p GetValue 0} 0
  ulonglong-negative-wrapping-positive
    {vtkUnsignedLongLongArray p; p SetNumberOfTuples 1; p SetValue 0 0}
    {p SetValue 0 -18446744073709551615} 1 {integer value "-18446744073709551615" out of range*}
    {p GetValue 0} 0
  ulonglong-beyond-64-bits
    {vtkUnsignedLongLongArray p; p SetNumberOfTuples 1; p SetValue 0 0}
    {p SetValue 0 18446744073709551616} 1 {integer value too large to represent*}
    {p GetValue 0} 0
  longlong-keeps-its-range
    {vtkLongLongArray p; p SetNumberOfTuples 1}
    {p SetValue 0 -9223372036854775808} 0 {}
    {p GetValue 0} -9223372036854775808
}

foreach {name setup script code expected check checked} $cases {
  test limits-$name $script -setup $setup -body {
    list [catch $script msg] [string match $expected $msg] [eval $check]
  } -cleanup {
    p Delete
  } -result [list $code 1 $checked]
}

test limits-value-kinds-described {a typed array describes its value argument by element type} -body {
  vtkIntArray a; vtkUnsignedLongLongArray b; vtkDoubleArray c
  set r [lmap o {a b c} {lindex [$o DescribeMethods SetValue] 1}]
  a Delete; b Delete; c Delete
  set r
} -result {{{long long} int} {{long long} {unsigned long long}} {{long long} double}}

cleanupTests
