/**
 * @file vtkOstrelLoadableModule.h
 * @brief The functions the host looks up by name in a module plug-in, and
 * the macro that defines the two factories.
 *
 * The host reads the description through GetLoadableModuleDescription
 * (ostrel_add_module generates it from the module's DESCRIPTION file, or
 * the module defines it), runs the Tcl initialiser the description names,
 * and takes one new object from each factory, which it then owns.
 *
 * One line in a source of the module defines both factories:
 * @code
 * VTK_OSTREL_LOADABLE_MODULE_FACTORIES(vtkTrackerGUI, vtkTrackerLogic)
 * @endcode
 * The pointers go out as vtkObjectBase*, what the Tcl runtime reads back
 * from a factory, so GetLoadableModuleGUI also serves as the factory of the
 * GUI's Tcl class command.
 */
#ifndef vtkOstrelLoadableModule_h
#define vtkOstrelLoadableModule_h

#include "vtkTclClassBinding.h"

extern "C"
{
  /** The module's XML description; static, the caller must not free it. */
  const char* GetLoadableModuleDescription();
  /** A new module GUI (as vtkObjectBase*); the caller owns the reference. */
  void* GetLoadableModuleGUI();
  /** A new module logic (as vtkObjectBase*); the caller owns the reference. */
  void* GetLoadableModuleLogic();
}

/** Defines GetLoadableModuleGUI and GetLoadableModuleLogic: fresh objects on every call. */
#define VTK_OSTREL_LOADABLE_MODULE_FACTORIES(guiClass, logicClass)                                 \
  extern "C" __attribute__((visibility("default"))) void* GetLoadableModuleGUI()                   \
  {                                                                                                \
    return vtkTclNewInstance<guiClass>();                                                          \
  }                                                                                                \
  extern "C" __attribute__((visibility("default"))) void* GetLoadableModuleLogic()                 \
  {                                                                                                \
    return vtkTclNewInstance<logicClass>();                                                        \
  }

#endif
