# Fills the ShapeShift panel for the picture in the README:
#   build/bin/ostrel --screenshot docs/shapeshift.png \
#     Modules/ShapeShift/Testing/Tcl/ShapeShiftScreenshot.tcl
set scene $::ostrel::scene

# A small pyramid as input model, and a transform that lifts and shifts it.
vtkPoints pyramidPoints
foreach p {{0 0 0} {10 0 0} {10 10 0} {0 10 0} {5 5 8}} { pyramidPoints InsertNextPoint {*}$p }
vtkPolyData pyramidData
pyramidData SetPoints pyramidPoints
vtkXDOCModelNode pyramid
pyramid SetName Pyramid
pyramid SetAndObservePolyData pyramidData
$scene AddNode pyramid
vtkXDOCLinearTransformNode lift
lift SetName Lift
$scene AddNode lift
[lift GetMatrixTransformToParent] SetElement 2 3 20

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
