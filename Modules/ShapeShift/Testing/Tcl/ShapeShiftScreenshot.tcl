# Fills the ShapeShift panel for the picture in the README:
#   build/bin/ostrel --screenshot docs/shapeshift.png \
#     Modules/ShapeShift/Testing/Tcl/ShapeShiftScreenshot.tcl
set scene $::ostrel::scene

# A small pyramid as input model (points and faces, drawn half transparent),
# and a transform that lifts and shifts it.
vtkPoints pyramidPoints
foreach p {{0 0 0} {10 0 0} {10 10 0} {0 10 0} {5 5 8}} { pyramidPoints InsertNextPoint {*}$p }
vtkCellArray pyramidFaces
foreach f {{0 3 2 1} {0 1 4} {1 2 4} {2 3 4} {3 0 4}} { pyramidFaces InsertNextCell $f }
vtkPolyData pyramidData
pyramidData SetPoints pyramidPoints
pyramidData SetPolys pyramidFaces
vtkXDOCModelNode pyramid
pyramid SetName Pyramid
pyramid SetAndObservePolyData pyramidData
$scene AddNode pyramid
vtkXDOCModelDisplayNode pyramidDisplay
$scene AddNode pyramidDisplay
pyramidDisplay SetColor 0.7 0.7 0.75
pyramidDisplay SetAttribute ViewOpacity 0.5
pyramid SetAndObserveDisplayNodeID [pyramidDisplay GetID]
vtkXDOCLinearTransformNode lift
lift SetName Lift
$scene AddNode lift
[lift GetMatrixTransformToParent] SetElement 0 3 14
[lift GetMatrixTransformToParent] SetElement 2 3 6

::ostrel::enter ShapeShift
set gui [::ostrel::module ShapeShift gui]
[$gui GetModelSelector] SetSelected pyramid
[$gui GetTransformSelector] SetSelected lift

# The output is made the way an operator makes it: "Create New Model".
set out [$gui GetModelOutSelector]
$out UpdateMenu
for {set i 0} {$i < [$out GetNumberOfMenuEntries]} {incr i} {
    if {[$out GetMenuEntryLabel $i] eq "Create New Model"} {
        [$out GetMenuName] invoke $i
        break
    }
}
::ostrel::status "ShapeShifted: [[[$out GetSelected] GetPolyData] GetBounds]"
[[$out GetSelected] GetNthDisplayNode 0] SetColor 0.95 0.55 0.2
$::ostrel::view ResetView
update
