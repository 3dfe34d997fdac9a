/**
 * @file vtkXDOCStorageTcl.h
 * @brief Tcl binding of the XDOC file classes: the fiducial list and linear
 * transform storage nodes and the scene file writer and reader.
 *
 * Part of the package "XDOC" 1.0: Xdoc_Init calls
 * vtkXDOCStorageTclRegister, which registers these classes with
 * vtkTclCreateNew.
 */
#ifndef vtkXDOCStorageTcl_h
#define vtkXDOCStorageTcl_h

#include "vtkTclClassBinding.h"

VTK_TCL_DECLARE_CLASS_COMMANDS(vtkXDOCFiducialListStorageNode);
VTK_TCL_DECLARE_CLASS_COMMANDS(vtkXDOCLinearTransformStorageNode);
VTK_TCL_DECLARE_CLASS_COMMANDS(vtkXDOCSceneXMLWriter);
VTK_TCL_DECLARE_CLASS_COMMANDS(vtkXDOCSceneXMLReader);

/** Registers the classes above in @a interp. */
void vtkXDOCStorageTclRegister(Tcl_Interp* interp);

#endif
