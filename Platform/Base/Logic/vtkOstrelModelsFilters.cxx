// libOstrelModelsFilters.so, opened by vtkOstrelModelsLogic (see
// vtkOstrelModelsFilters.h).
#include "vtkOstrelModelsFilters.h"

#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkReverseSense.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

extern "C"
{
  // C linkage keeps the exported name unmangled, so the lookup by VTK_OSTREL_TRANSFORM_POLY_DATA
  // finds it.
  __attribute__((visibility("default"))) vtkPolyData* vtkOstrelTransformPolyData(
    vtkPolyData* input, vtkMatrix4x4* matrix, int reverseCells)
  {
    vtkNew<vtkTransform> mapping;
    mapping->SetMatrix(matrix);
    vtkNew<vtkTransformPolyDataFilter> filter;
    filter->SetInputData(input);
    filter->SetTransform(mapping);
    filter->Update();
    vtkSmartPointer<vtkPolyData> result = filter->GetOutput();

    if (reverseCells)
    {
      vtkNew<vtkReverseSense> reverse;
      reverse->SetInputData(result);
      reverse->ReverseCellsOn();
      // The transform filter has already mapped the normals; flipping them here would undo the
      // agreement with the reversed cells.
      reverse->ReverseNormalsOff();
      reverse->Update();
      result = reverse->GetOutput();
    }
    // Outlasts the smart pointer's own reference; the caller must take it over, as TransformModel
    // does with Take.
    result->Register(nullptr);
    return result;
  }
}
