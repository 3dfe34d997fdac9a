#include "vtkOstrelPythonBridge.h"

#include "vtkOstrelBaseGUITcl.h"
#include "vtkXDOCLazyLibrary.h"

#include <cstdio>

namespace
{
using PythonMainFunction = int (*)(Tcl_Interp*, int, char**);
}

int vtkOstrelPythonBridge::Run(Tcl_Interp* interp, int argc, char** argv)
{
  // Beside the base GUI library, as the host's library folder is. The bridge
  // stays loaded until the process ends: Python is finalised by
  // vtkOstrelPythonMain, but its extension modules cannot be unloaded.
  static vtkXDOCLazyLibrary bridge(&Ostrelbasegui_Init, LibraryName(), vtkXDOCLazyLibrary::Global);
  auto pythonMain = reinterpret_cast<PythonMainFunction>(bridge.Symbol("vtkOstrelPythonMain"));
  if (!pythonMain)
  {
    std::fprintf(stderr, "ostrel: cannot load the Python bridge: %s\n", bridge.GetError().c_str());
    return 2;
  }
  return pythonMain(interp, argc, argv);
}
