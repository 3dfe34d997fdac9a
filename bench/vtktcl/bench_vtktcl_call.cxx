// Cost of one wrapped method call (m SetElement 0 0 1) against a no-op C
// command that takes the same words, both evaluated the same way.
#include "vtkTclUtil.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace
{
int NoOp(ClientData, Tcl_Interp* interp, int, const char*[])
{
  Tcl_ResetResult(interp);
  return TCL_OK;
}

double Seconds(Tcl_Interp* interp, const char* cmd, int n)
{
  Tcl_Obj* words[5];
  const char* text[5] = { cmd, "SetElement", "0", "0", "1" };
  for (int i = 0; i < 5; ++i)
  {
    words[i] = Tcl_NewStringObj(text[i], -1);
    Tcl_IncrRefCount(words[i]);
  }
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < n; ++i)
  {
    if (Tcl_EvalObjv(interp, 5, words, 0) != TCL_OK)
    {
      std::fprintf(stderr, "call failed: %s\n", Tcl_GetStringResult(interp));
      std::exit(1);
    }
  }
  double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  for (Tcl_Obj* w : words)
  {
    Tcl_DecrRefCount(w);
  }
  return s;
}
}

int main(int argc, char** argv)
{
  const int n = argc > 1 ? std::atoi(argv[1]) : 1000000;
  Tcl_Interp* interp = Tcl_CreateInterp();
  Vtktcl_Init(interp);
  Tcl_Eval(interp, "vtkMatrix4x4 m");
  Tcl_CreateCommand(interp, "noop", reinterpret_cast<Tcl_CmdProc*>(NoOp), nullptr, nullptr);
  // Warm up both paths, then take the best of three rounds each.
  Seconds(interp, "noop", n / 10);
  Seconds(interp, "m", n / 10);
  double base = 1e9, wrapped = 1e9;
  for (int round = 0; round < 3; ++round)
  {
    double b = Seconds(interp, "noop", n);
    double w = Seconds(interp, "m", n);
    base = b < base ? b : base;
    wrapped = w < wrapped ? w : wrapped;
  }
  std::printf("calls per round:          %d\n", n);
  std::printf("no-op C command:          %.1f ns/call\n", base * 1e9 / n);
  std::printf("m SetElement 0 0 1:       %.1f ns/call\n", wrapped * 1e9 / n);
  std::printf("ratio wrapped / no-op:    %.2f\n", wrapped / base);
  Tcl_DeleteInterp(interp);
  return 0;
}
