/**
 * @file vtkTrackerModule.h
 * @brief What the host looks up in the Tracker plug-in by name.
 *
 * The description names the Tcl initialiser (Tracker_Init), which the host
 * runs before it creates the module's GUI and logic with the two factories.
 */
#ifndef vtkTrackerModule_h
#define vtkTrackerModule_h

extern "C"
{
  /** The module's XML description (NUL-terminated, ends with two line feeds). */
  extern const char TrackerModuleDescription[];

  /** The address of TrackerModuleDescription; the caller must not free it. */
  const char* GetLoadableModuleDescription();
  /** A new vtkTrackerGUI (as vtkObjectBase*); the caller owns the reference. */
  void* GetLoadableModuleGUI();
  /** A new vtkTrackerLogic (as vtkObjectBase*); the caller owns the reference. */
  void* GetLoadableModuleLogic();
}

#endif
