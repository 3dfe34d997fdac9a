#include "vtkOstrelPythonBridge.h"

#include <cstdio>
#include <dlfcn.h>

namespace
{
using PythonMainFunction = int (*)(Tcl_Interp*, int, char**);
}

int vtkOstrelPythonBridge::Run(const std::string& libDir, Tcl_Interp* interp, int argc, char** argv)
{
  std::string file = libDir + "/" + LibraryName();
  // The bridge stays loaded until the process ends: Python is finalised by
  // vtkOstrelPythonMain, but its extension modules cannot be unloaded.
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_GLOBAL);
  if (!handle)
  {
    const char* error = dlerror();
    std::fprintf(stderr, "ostrel: cannot load the Python bridge: %s\n", error ? error : file.c_str());
    return 2;
  }
  auto pythonMain = reinterpret_cast<PythonMainFunction>(dlsym(handle, "vtkOstrelPythonMain"));
  if (!pythonMain)
  {
    std::fprintf(stderr, "ostrel: cannot load the Python bridge: %s has no vtkOstrelPythonMain\n",
      file.c_str());
    return 2;
  }
  return pythonMain(interp, argc, argv);
}
