/**
 * @file vtkRegistrationModule.h
 * @brief What the host looks up in the Registration plug-in by name.
 *
 * The description names the Tcl initialiser (Registration_Init) that the
 * host runs before it creates the module's GUI and logic with the two
 * factories.
 */
#ifndef vtkRegistrationModule_h
#define vtkRegistrationModule_h

extern "C"
{
  /** The module's XML description (NUL-terminated, ends with two line feeds). */
  extern const char RegistrationModuleDescription[];

  /** The address of RegistrationModuleDescription; the caller must not free it. */
  const char* GetLoadableModuleDescription();
  /** A new vtkRegistrationGUI (as vtkObjectBase*); the caller owns the reference. */
  void* GetLoadableModuleGUI();
  /** A new vtkRegistrationLogic (as vtkObjectBase*); the caller owns the reference. */
  void* GetLoadableModuleLogic();
}

#endif
