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

/** Registers every class of this file with @a interp. */
void vtkTclRegisterVTKSources(Tcl_Interp* interp);

#endif
