/**
 * @file vtkTclVTKClasses.h
 * @brief Tcl commands of the VTK classes that scripts use: matrices,
 * transforms, points, poly data, images, point data and the data arrays.
 */
#ifndef vtkTclVTKClasses_h
#define vtkTclVTKClasses_h

#include "vtkTclClassBinding.h"

VTK_TCL_DECLARE_CLASS_COMMANDS(vtkMatrix4x4);
VTK_TCL_DECLARE_CLASS_COMMANDS(vtkTransform);
VTK_TCL_DECLARE_CLASS_COMMANDS(vtkPoints);
VTK_TCL_DECLARE_CLASS_COMMANDS(vtkPolyData);
VTK_TCL_DECLARE_CLASS_COMMANDS(vtkImageData);
VTK_TCL_DECLARE_CLASS_COMMANDS(vtkDataSetAttributes);
VTK_TCL_DECLARE_CLASS_COMMANDS(vtkPointData);
VTK_TCL_DECLARE_CLASS_COMMANDS(vtkDataArray);

/** Registers every class above and the typed data arrays with @a interp. */
void vtkTclRegisterVTKClasses(Tcl_Interp* interp);

#endif
