# Storage nodes and scene files from a script through package "XDOC": the
# classes are reachable, and a failure is a 0 with the reason to read.
package require tcltest 2.5
namespace import tcltest::*
package require XDOC 1.0

set tmp [makeDirectory xdocfiles]

test files-1 {a transform file and a scene file written and read from Tcl} -setup {
  vtkXDOCScene scene
  vtkXDOCLinearTransformNode transform
  scene AddNode transform
  [transform GetMatrixTransformToParent] SetElement 1 3 -7.25
} -body {
  vtkXDOCLinearTransformStorageNode ts
  ts SetFileName [file join $tmp t.txt]
  set written [ts WriteData transform]
  vtkXDOCSceneXMLWriter writer
  set saved [writer Write scene [file join $tmp s.xml]]
  vtkXDOCScene other
  vtkXDOCSceneXMLReader reader
  set can [reader CanReadFile [file join $tmp s.xml]]
  set read [reader Read other [file join $tmp s.xml]]
  set back [other GetNodeByID [transform GetID]]
  list $written $saved $can $read [reader GetNumberOfNodesRead] \
    [[$back GetMatrixTransformToParent] GetElement 1 3] \
    [reader CanReadFile [file join $tmp t.txt]] [reader GetErrorText]
} -cleanup {
  foreach o {scene transform ts writer other reader} { $o Delete }
} -result [list 1 1 1 1 1 -7.25 0 "[file join $tmp t.txt] is not a scene file"]

test files-2 {a failed read says why and leaves the list as it was} -setup {
  vtkXDOCFiducialListNode points
  points AddFiducialWithLabelXYZSelectedVisibility kept 1 2 3 1 1
  vtkXDOCFiducialListStorageNode fs
  set f [open [file join $tmp bad.csv] w]
  puts $f "label,x,y,z,selected,visible\nA,1,2,3,1"
  close $f
} -body {
  fs SetFileName [file join $tmp bad.csv]
  fs AddObserver ErrorEvent {}
  list [fs ReadData points] [fs GetErrorText] [points GetNumberOfFiducials] [points GetNthFiducialLabelText 0]
} -cleanup {
  points Delete; fs Delete
} -result [list 0 "[file join $tmp bad.csv]: 1 bad row, nothing read:\n  line 2: 5 fields, not 6" 1 kept]

cleanupTests
