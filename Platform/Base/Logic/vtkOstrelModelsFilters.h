/**
 * @file vtkOstrelModelsFilters.h
 * @brief The polygon filters of vtkOstrelModelsLogic::TransformModel, in a
 * library of their own (libOstrelModelsFilters.so).
 *
 * VTK's filter libraries are large and a starting host maps them for
 * nothing: the models logic opens this library (vtkTclLazyLibrary) when it
 * first transforms a model.
 */
#ifndef vtkOstrelModelsFilters_h
#define vtkOstrelModelsFilters_h

class vtkMatrix4x4;
class vtkPolyData;

extern "C"
{
  /**
   * @a input mapped by @a matrix (vtkTransformPolyDataFilter), then with the
   * point order of its cells reversed when @a reverseCells is nonzero
   * (vtkReverseSense, normals kept); a new data object (one reference).
   */
  typedef vtkPolyData* (*vtkOstrelTransformPolyDataFunction)(
    vtkPolyData* input, vtkMatrix4x4* matrix, int reverseCells);
}

/** The name under which libOstrelModelsFilters.so exports the function above. */
#define VTK_OSTREL_TRANSFORM_POLY_DATA "vtkOstrelTransformPolyData"

#endif
