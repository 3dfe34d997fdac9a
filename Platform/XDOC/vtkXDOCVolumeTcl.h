/**
 * @file vtkXDOCVolumeTcl.h
 * @brief Tcl binding of the volume classes: the scalar volume node, its
 * display node and its storage node.
 *
 * Part of the package "XDOC" 1.0: Xdoc_Init calls vtkXDOCVolumeTclRegister.
 */
#ifndef vtkXDOCVolumeTcl_h
#define vtkXDOCVolumeTcl_h

#include "vtkTclClassBinding.h"

VTK_TCL_DECLARE_CLASS_COMMANDS(vtkXDOCScalarVolumeNode);
VTK_TCL_DECLARE_CLASS_COMMANDS(vtkXDOCScalarVolumeDisplayNode);
VTK_TCL_DECLARE_CLASS_COMMANDS(vtkXDOCVolumeStorageNode);

/** Registers the classes above in @a interp. */
void vtkXDOCVolumeTclRegister(Tcl_Interp* interp);

#endif
