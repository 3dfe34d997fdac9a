// A plain Tcl shell built with the project's flags, so Tcl test files run
// under the same sanitizers as the libraries they load.
#include <tcl.h>

namespace
{
int AppInit(Tcl_Interp* interp)
{
  return Tcl_Init(interp);
}
}

int main(int argc, char** argv)
{
  Tcl_Main(argc, argv, AppInit);
  return 0;
}
