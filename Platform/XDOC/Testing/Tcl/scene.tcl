# Building and inspecting a scene from a script through package "XDOC".
package require tcltest 2.5
namespace import tcltest::*
package require XDOC 1.0

test build-and-look-up {add nodes, find them by ID, by class and by name} -setup {
  vtkXDOCScene scene
} -body {
  vtkXDOCModelNode model
  vtkXDOCModelDisplayNode display
  vtkXDOCLinearTransformNode transform
  model SetName probe
  list [scene AddNode display] [scene AddNode transform] [scene AddNode model] \
    [model GetID] [[scene GetNodeByID [transform GetID]] GetClassName] \
    [scene GetNthNodeByClass 0 vtkXDOCNode] [scene GetNthNodeByClass 0 vtkXDOCTransformNode] \
    [scene GetNumberOfNodes] [scene GetNumberOfNodesByClass vtkXDOCDisplayNode] \
    [scene GetFirstNodeByName probe] [scene GetNodeByID nosuch] [scene GetNthNodeByClass 5 vtkXDOCNode]
} -cleanup {
  scene Delete; model Delete; display Delete; transform Delete
} -result {display transform model vtkXDOCModelNode1 vtkXDOCLinearTransformNode display transform 3 1 model {} {}}

test node-references {display and transform nodes by ID} -setup {
  vtkXDOCScene scene
  vtkXDOCModelNode model
  vtkXDOCModelDisplayNode display
  vtkXDOCLinearTransformNode transform
  foreach n {display transform model} { scene AddNode $n }
} -body {
  model SetAndObserveDisplayNodeID [display GetID]
  model SetAndObserveTransformNodeID [transform GetID]
  list [model GetNthDisplayNode 0] [model GetParentTransformNode] [model GetDisplayNodeID] \
    [model GetNthDisplayNode 1]
} -cleanup {
  scene Delete; model Delete; display Delete; transform Delete
} -result {display transform vtkXDOCModelDisplayNode1 {}}

test fiducials {append, read back, out of range, empty} -setup {
  vtkXDOCFiducialListNode fl
} -body {
  set r {}
  lappend r [fl AddFiducialWithLabelXYZSelectedVisibility Probe-01 1 2 3 0 1]
  lappend r [fl AddFiducialWithLabelXYZSelectedVisibility Probe-02 4.5 -5 6 1 0]
  lappend r [fl GetNumberOfFiducials] [fl GetNthFiducialXYZ 1] [fl GetNthFiducialLabelText 0]
  lappend r [fl GetNthFiducialSelected 1] [fl GetNthFiducialVisibility 1]
  lappend r [fl GetNthFiducialXYZ 2] [fl GetNthFiducialLabelText -1]
  fl RemoveAllFiducials
  lappend r [fl GetNumberOfFiducials]
} -cleanup {
  fl Delete
} -result {0 1 2 {4.5 -5.0 6.0} Probe-01 1 0 {} {} 0}

test transform-matrix {the node's matrix, changed from a script, fires ModifiedEvent} -setup {
  vtkXDOCLinearTransformNode transform
  set ::modified 0
} -body {
  transform AddObserver ModifiedEvent {incr ::modified}
  set m [transform GetMatrixTransformToParent]
  $m SetElement 0 3 10
  $m SetElement 1 3 -2.5
  vtkMatrix4x4 other
  other SetElement 2 3 7
  transform SetAndObserveMatrixTransformToParent other
  list $::modified [[transform GetMatrixTransformToParent] GetElement 2 3] \
    [transform GetMatrixTransformToParent]
} -cleanup {
  transform Delete; other Delete
} -result {3 7.0 other}

test scene-events {node-added and node-removed observers from a script} -setup {
  vtkXDOCScene scene
  vtkXDOCModelNode model
  set ::seen {}
} -body {
  scene AddObserver 66000 {lappend ::seen added}
  scene AddObserver 66001 {lappend ::seen removed}
  scene AddObserver 66003 {lappend ::seen closed}
  scene AddNodeNoNotify model
  scene RemoveNode model
  scene AddNode model
  scene AddNode model
  scene Clear
  set ::seen
} -cleanup {
  scene Delete; model Delete
} -result {removed added closed}

test undo-and-create {undo levels and nodes made by class name} -setup {
  vtkXDOCScene scene
} -body {
  scene SaveStateForUndo
  set made [scene CreateNodeByClass vtkXDOCFiducialListNode]
  scene AddNode $made
  set before [scene GetNumberOfNodes]
  scene Undo
  list $before [scene GetNumberOfNodes] [scene GetNumberOfUndoLevels] [$made GetClassName] \
    [scene CreateNodeByClass nosuch]
} -cleanup {
  scene Delete; $made Delete
} -result {1 0 0 vtkXDOCFiducialListNode {}}

test bad-input {wrong classes and unknown IDs give defined answers} -setup {
  vtkXDOCScene scene
  vtkXDOCModelNode model
  vtkMatrix4x4 m
} -body {
  list [catch {scene AddNode m} msg] [string match {*not a vtkXDOCNode*} $msg] \
    [model GetNthDisplayNode 0] [model GetParentTransformNode] [scene GetNodeByID {}]
} -cleanup {
  scene Delete; model Delete; m Delete
} -result {1 1 {} {} {}}

# A script that deletes the scene from its own observer, and a node left
# pointing at a deleted scene: the sanitizer build turns a slip into a crash.
test lifetime {the scene survives its observer's Delete; a node never hands out a dead scene} -setup {
  vtkXDOCModelNode mn
} -body {
  vtkXDOCScene sc
  sc AddObserver 66003 {sc Delete}
  sc Clear
  set afterClear [info commands sc]
  vtkXDOCScene sc
  mn SetScene sc
  sc Delete
  list $afterClear [mn GetScene] [mn GetNthDisplayNode 0]
} -cleanup {
  mn Delete
} -result {{} {} {}}

cleanupTests
