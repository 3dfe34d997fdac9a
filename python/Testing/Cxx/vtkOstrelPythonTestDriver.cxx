// Stands in for the host while `ostrel` is not built: a Tcl interpreter
// with Tk and a main window of its own, handed to the Python embedding.
#include "vtkOstrelPython.h"

#include <tk.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
  if (argc < 2 || std::strcmp(argv[1], "--python") != 0)
  {
    std::fprintf(stderr, "usage: %s --python ...\n", argv[0]);
    return 2;
  }
  Tcl_FindExecutable(argv[0]);
  Tcl_Interp* interp = Tcl_CreateInterp();
  if (Tcl_Init(interp) != TCL_OK || Tk_Init(interp) != TCL_OK ||
    Tcl_Eval(interp, "wm title . {Host}; label .hostLabel -text {Host window}; pack .hostLabel") !=
      TCL_OK)
  {
    std::fprintf(stderr, "%s\n", Tcl_GetStringResult(interp));
    return 1;
  }
  int status = vtkOstrelPythonMain(interp, argc - 2, argv + 2);
  Tcl_DeleteInterp(interp);
  return status;
}
