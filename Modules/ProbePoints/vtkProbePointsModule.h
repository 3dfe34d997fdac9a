/**
 * @file vtkProbePointsModule.h
 * @brief What the host's module loader looks up in libProbePoints.so.
 *
 * The description names the module and its Tcl initialiser; the two
 * factories hand the host one new object each, which the host owns.
 */
#ifndef vtkProbePointsModule_h
#define vtkProbePointsModule_h

extern "C"
{
  /** The module description (XML, LF line ends, ends with two LFs). */
  extern const char ProbePointsModuleDescription[];

  /** The address of ProbePointsModuleDescription (static, never freed). */
  const char* GetLoadableModuleDescription();
  /** A new vtkProbePointsGUI (as vtkObjectBase*); the caller owns the one reference. */
  void* GetLoadableModuleGUI();
  /** A new vtkProbePointsLogic (as vtkObjectBase*); the caller owns the one reference. */
  void* GetLoadableModuleLogic();
}

#endif
