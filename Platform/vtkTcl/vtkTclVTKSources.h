/**
 * @file vtkTclVTKSources.h
 * @brief Tcl commands of the pipeline classes scripts build surfaces with:
 * cell arrays, the algorithm protocol (Update, GetOutput, SetInputData,
 * SetInputConnection, GetOutputPort and its vtkAlgorithmOutput), the common
 * poly data sources and the filters that move, merge, triangulate and shade
 * surfaces.
 */
#ifndef vtkTclVTKSources_h
#define vtkTclVTKSources_h

#include "vtkTclClassBinding.h"

VTK_TCL_DECLARE_CLASS_COMMANDS(vtkCellArray);
VTK_TCL_DECLARE_CLASS_COMMANDS(vtkAlgorithmOutput);
VTK_TCL_DECLARE_CLASS_COMMANDS(vtkAlgorithm);
VTK_TCL_DECLARE_CLASS_COMMANDS(vtkPolyDataAlgorithm);

class vtkPolyData;

/**
 * 1 when every cell of @a pd names points @a pd has and has as many points
 * as its kind needs (a vertex 1, a line 2, a polygon or strip 3); null is
 * valid. Scripts build cells from ids of their own, and VTK's filters and
 * mappers read such cells without checking: whatever reads a script's
 * surface asks this first.
 */
bool vtkTclCellsAreValid(vtkPolyData* pd);

class vtkAlgorithm;

/**
 * 1 when no surface a script handed to @a algorithm, or to anything
 * upstream of it, fails vtkTclCellsAreValid: what an update asks first.
 */
bool vtkTclInputsAreValid(vtkAlgorithm* algorithm);

/** Registers every class of this file with @a interp. */
void vtkTclRegisterVTKSources(Tcl_Interp* interp);

#endif
