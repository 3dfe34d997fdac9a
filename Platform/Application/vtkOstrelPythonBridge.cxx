#include "vtkOstrelPythonBridge.h"

#include "vtkOstrelBaseGUITcl.h"
#include "vtkTclLazyLibrary.h"

#include <cstdio>

#include <dlfcn.h>

namespace
{
using PythonMainFunction = int (*)(Tcl_Interp*, int, char**);
using PythonFinalizeFunction = void (*)();
}

int vtkOstrelPythonBridge::Run(Tcl_Interp* interp, int argc, char** argv)
{
  // Beside the base GUI library, as the host's library folder is. The bridge
  // stays loaded until the process ends: Python is finalised by
  // vtkOstrelPythonMain, but its extension modules cannot be unloaded.
  static vtkTclLazyLibrary bridge(&Ostrelbasegui_Init, LibraryName(), vtkTclLazyLibrary::Global);
  auto pythonMain = reinterpret_cast<PythonMainFunction>(bridge.Symbol("vtkOstrelPythonMain"));
  if (!pythonMain)
  {
    std::fprintf(stderr, "ostrel: cannot load the Python bridge: %s\n", bridge.GetError().c_str());
    return 2;
  }
  return pythonMain(interp, argc, argv);
}

void vtkOstrelPythonBridge::Finalize()
{
  // Found by its soname wherever Tcl's `load` took it from; RTLD_NOLOAD
  // maps nothing when it is not loaded.
  void* handle = dlopen(LibraryName(), RTLD_LAZY | RTLD_NOLOAD);
  if (!handle)
  {
    return;
  }
  if (auto finalize = reinterpret_cast<PythonFinalizeFunction>(dlsym(handle, "vtkOstrelPythonFinalize")))
  {
    finalize();
  }
  dlclose(handle);
}
