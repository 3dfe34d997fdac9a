/**
 * @file vtkShapeShiftModule.h
 * @brief What the host looks up in the ShapeShift plug-in by name.
 *
 * The description names the Tcl initialiser (Shapeshift_Init) that the host
 * runs before it creates the module's GUI and logic with the two factories.
 * GetLoadableModuleGUI is also the factory of the Tcl class command
 * "vtkShapeShiftGUI", so it has the factory type of the Tcl runtime.
 */
#ifndef vtkShapeShiftModule_h
#define vtkShapeShiftModule_h

extern "C"
{
  /** The module's XML description (NUL-terminated, ends with two line feeds). */
  extern const char ShapeShiftModuleDescription[];

  /** The address of ShapeShiftModuleDescription; the caller must not free it. */
  const char* GetLoadableModuleDescription();
  /** A new vtkShapeShiftGUI (as vtkObjectBase*); the caller owns the reference. */
  void* GetLoadableModuleGUI();
  /** A new vtkShapeShiftLogic (as vtkObjectBase*); the caller owns the reference. */
  void* GetLoadableModuleLogic();
}

#endif
