# The base logic classes from a script: package "OstrelBase".
package require tcltest 2.5
namespace import tcltest::*
package require OstrelBase 1.0

test transform-model {a script moves a model by a transform node} -setup {
  vtkXDOCScene scene
  vtkPoints pts
  pts InsertNextPoint 1 2 3
  vtkPolyData pd
  pd SetPoints pts
  vtkXDOCModelNode in
  vtkXDOCModelNode out
  vtkXDOCLinearTransformNode t
  in SetAndObservePolyData pd
  foreach n {in out t} { scene AddNode $n }
} -body {
  [t GetMatrixTransformToParent] SetElement 0 3 100
  vtkOstrelModelsLogic logic
  logic TransformModel t in 0 out
  list [[out GetPolyData] GetNumberOfPoints] [[[out GetPolyData] GetPoints] GetPoint 0] [pts GetPoint 0]
} -cleanup {
  logic Delete; scene Delete; pts Delete; pd Delete; in Delete; out Delete; t Delete
} -result {1 {101.0 2.0 3.0} {1.0 2.0 3.0}}

test logic-chain {module logic methods, revisions and the superclass fall-through} -setup {
  vtkOstrelApplicationLogic app
  vtkXDOCScene scene
  vtkOstrelModuleLogic ml
} -body {
  app SetAndObserveXDOCScene scene
  ml SetApplicationLogic app
  ml SetModuleName Probe
  list [[ml GetApplicationLogic] GetXDOCScene] [ml GetModuleName] [ml GetSuperClassName] \
    [ml IsA vtkOstrelLogic] [ml CollectRevisions] [ml GetXDOCScene]
} -cleanup {
  ml Delete; app Delete; scene Delete
} -result [list scene Probe vtkOstrelLogic 1 \
  "vtkOstrelLogic \$Revision: 1.0 \$\nvtkOstrelModuleLogic \$Revision: 1.0 \$\n" {}]

cleanupTests
