// Cost of wrapped method calls through their instance commands, each against
// a no-op object command that takes the same words, all evaluated the same
// way (Tcl_EvalObjv on words reused from call to call, as a loop body's
// literals are). Prints one "case" line per call for bench_vtktcl.py and a
// readable table.
//
// The "gen" cases call the same methods through the rows generated from
// VTK's headers (the module libraries' tables, unmerged with the hand rows),
// on objects made by class commands of their own.
#include "vtkTclClassBinding.h"
#include "vtkTclGenerated.h"
#include "vtkTclLazyLibrary.h"
#include "vtkTclUtil.h"

#include <vtkMatrix4x4.h>
#include <vtkPoints.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// Does no work beyond clearing the result, so timing it gives the cost of Tcl's own dispatch.
int NoOp(ClientData, Tcl_Interp* interp, int, Tcl_Obj* const[])
{
  Tcl_ResetResult(interp);
  return TCL_OK;
}

// The generated rows of a class with a hand table, as a class of their own.
using LevelInfo = const vtkTclGeneratedClass* (*)(const char*);
template <int Which>
struct Generated
{
  static const vtkTclClass* Class;
  static int CppCommand(vtkObject* op, Tcl_Interp* interp, int argc, const char* argv[])
  {
    return Class->Dispatch(op, interp, argc, argv);
  }
  static int Command(ClientData cd, Tcl_Interp* interp, int argc, const char* argv[])
  {
    return vtkTclInstanceCommand(cd, interp, argc, argv, CppCommand);
  }
  static bool Register(Tcl_Interp* interp, const char* module, const char* className,
    const char* command, vtkTclNewInstanceFunction factory)
  {
    static vtkTclLazyLibrary lib(&Vtktcl_Init, (std::string("libvtkTcl") + module + ".so").c_str());
    auto info = reinterpret_cast<LevelInfo>(lib.Symbol((std::string("vtkTclGeneratedLevel_") + module).c_str()));
    const vtkTclGeneratedClass* cls = info ? info(className) : nullptr;
    if (!cls)
    {
      std::fprintf(stderr, "no generated table of %s: %s\n", className, lib.GetError().c_str());
      return false;
    }
    Class = new vtkTclClass(vtkTclGeneratedBinding(*cls, nullptr), Command, CppCommand);
    vtkTclCreateNew(interp, command, factory, Command);
    return true;
  }
};
template <int Which>
const vtkTclClass* Generated<Which>::Class = nullptr;

struct Case
{
  const char* Label;
  std::vector<std::string> Words; ///< the object's name first
};

// Puts command in place of words[0], so the wrapped and the no-op call have the same number of
// words and the same arguments. The caller must release each object.
std::vector<Tcl_Obj*> MakeWords(const char* command, const std::vector<std::string>& words)
{
  std::vector<Tcl_Obj*> objv;
  objv.push_back(Tcl_NewStringObj(command, -1));
  for (size_t i = 1; i < words.size(); ++i)
  {
    objv.push_back(Tcl_NewStringObj(words[i].c_str(), -1));
  }
  for (Tcl_Obj* o : objv)
  {
    // New Tcl objects start with a count of 0. Holding a reference keeps them alive from one
    // evaluation to the next.
    Tcl_IncrRefCount(o);
  }
  return objv;
}

// Gives the mean over n calls. A failing call ends the program, so the time of an error path never
// enters a figure.
double NsPerCall(Tcl_Interp* interp, const std::vector<Tcl_Obj*>& objv, int n)
{
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < n; ++i)
  {
    if (Tcl_EvalObjv(interp, static_cast<int>(objv.size()), objv.data(), 0) != TCL_OK)
    {
      std::fprintf(stderr, "call failed: %s\n", Tcl_GetStringResult(interp));
      std::exit(1);
    }
  }
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start)
           .count() /
    n;
}
}

int main(int argc, char** argv)
{
  const int n = argc > 1 ? std::atoi(argv[1]) : 1000000;
  Tcl_Interp* interp = Tcl_CreateInterp();
  Vtktcl_Init(interp);
  if (Tcl_Eval(interp, "vtkMatrix4x4 m; vtkTransform t; vtkPoints p; t GetMatrix") != TCL_OK)
  {
    std::fprintf(stderr, "setup failed: %s\n", Tcl_GetStringResult(interp));
    return 1;
  }
  if (!Generated<0>::Register(interp, "CommonMath", "vtkMatrix4x4", "genMatrix4x4",
        vtkTclNewInstance<vtkMatrix4x4>) ||
    !Generated<1>::Register(interp, "CommonCore", "vtkPoints", "genPoints", vtkTclNewInstance<vtkPoints>) ||
    Tcl_Eval(interp, "genMatrix4x4 gm; genPoints gp") != TCL_OK)
  {
    std::fprintf(stderr, "setup of the generated classes failed: %s\n", Tcl_GetStringResult(interp));
    return 1;
  }
  Tcl_CreateObjCommand(interp, "noop", NoOp, nullptr, nullptr);
  const std::vector<Case> cases = {
    { "SetElement", { "m", "SetElement", "0", "0", "1" } },
    { "GetElement", { "m", "GetElement", "0", "0" } },
    { "Translate", { "t", "Translate", "1", "2", "3" } },
    { "InsertNextPoint", { "p", "InsertNextPoint", "1", "2", "3" } },
    { "GetMatrix", { "t", "GetMatrix" } },
    { "gen:SetElement", { "gm", "SetElement", "0", "0", "1" } },
    { "gen:GetElement", { "gm", "GetElement", "0", "0" } },
    { "gen:InsertNextPoint", { "gp", "InsertNextPoint", "1", "2", "3" } },
  };
  std::printf("calls per round: %d (best of 3 rounds, alternating)\n", n);
  std::printf("%-18s %12s %12s %8s\n", "call", "wrapped ns", "no-op ns", "ratio");
  for (const Case& c : cases)
  {
    std::vector<Tcl_Obj*> wrapped = MakeWords(c.Words[0].c_str(), c.Words);
    std::vector<Tcl_Obj*> noop = MakeWords("noop", c.Words);
    NsPerCall(interp, noop, n / 10);
    NsPerCall(interp, wrapped, n / 10);
    double base = 1e18, call = 1e18;
    for (int round = 0; round < 3; ++round)
    {
      base = std::min(base, NsPerCall(interp, noop, n));
      call = std::min(call, NsPerCall(interp, wrapped, n));
    }
    std::printf("%-18s %12.1f %12.1f %8.2f\n", c.Label, call, base, call / base);
    std::printf("case %s %.2f %.2f\n", c.Label, call, base);
    for (Tcl_Obj* o : wrapped)
    {
      Tcl_DecrRefCount(o);
    }
    for (Tcl_Obj* o : noop)
    {
      Tcl_DecrRefCount(o);
    }
  }
  Tcl_DeleteInterp(interp);
  return 0;
}
