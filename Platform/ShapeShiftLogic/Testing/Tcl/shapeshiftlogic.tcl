# The ShapeShift logic library as a Tcl package, loaded with its own prefix.
package require tcltest 2.5
namespace import tcltest::*
package require vtkOstrelShapeShiftModuleLogic 1.0

test parameter-node {a parameter node in a scene, filled from a script} -setup {
  vtkXDOCScene scene
  vtkXDOCModelNode model
  vtkXDOCLinearTransformNode transform
  scene AddNode model
  scene AddNode transform
  set ::changes 0
} -body {
  vtkXDOCShapeShiftNode params
  scene RegisterNodeClass params
  scene AddNodeNoNotify params
  params AddObserver ModifiedEvent {incr ::changes}
  params SetModelID [model GetID]
  params SetModelID [model GetID]
  params SetTransformID [transform GetID]
  params SetTransformFlag 1
  list $::changes [[scene GetNodeByID [params GetModelID]] GetClassName] \
    [scene GetNthNodeByClass 0 vtkXDOCShapeShiftNode] [params GetTransformFlag] [params GetModelOutID]
} -cleanup {
  scene Delete; model Delete; transform Delete; params Delete
} -result {3 vtkXDOCModelNode params 1 {}}

test logic-object {the module logic answers through its bases} -body {
  vtkShapeShiftLogic logic
  list [logic GetClassName] [logic GetModuleName] [logic IsA vtkOstrelLogic] \
    [llength [split [string trim [logic CollectRevisions]] \n]]
} -cleanup {
  logic Delete
} -result {vtkShapeShiftLogic ShapeShift 1 3}

cleanupTests
