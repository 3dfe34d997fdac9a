// Method tables of the ShapeShift logic classes and the library's Tcl
// initialiser. Only tables live here; dispatch is the shared binding's.
#include "vtkOstrelShapeShiftModuleLogicTcl.h"

#include "vtkOstrelBaseLogicTcl.h"
#include "vtkShapeShiftLogic.h"
#include "vtkXDOCShapeShiftNode.h"
#include "vtkXDOCTcl.h"

namespace
{
using A = vtkTclArg;
using R = vtkTclResult;

// Binding of the logic class, returned by value and handed to the command macro below together
// with the class name. The Tcl name given here must match the one that the initialiser registers.
vtkTclClassBinding ShapeShiftLogicBinding()
{
  // The table is empty because the class only overrides virtual methods. A virtual call made by
  // the parent's command on such an object still reaches the overrides here.
  return vtkTclBind<vtkShapeShiftLogic>(
    "vtkShapeShiftLogic", "vtkOstrelModuleLogic", vtkOstrelModuleLogicCppCommand, {});
}

vtkTclClassBinding ShapeShiftNodeBinding()
{
  using N = vtkXDOCShapeShiftNode;
  // Each row holds the Tcl name, the argument kinds, the signature text and the call. The kinds
  // must agree with what the lambda reads: SetModelID lists one A::String() and reads c.String(0).
  // Setters return R::None(), getters wrap the value by its type. A new node parameter needs its
  // own pair of rows.
  return vtkTclBind<N>("vtkXDOCShapeShiftNode", "vtkXDOCNode", vtkXDOCNodeCppCommand, {
    { "SetModelID", { A::String() }, "void SetModelID (const char *);",
      [](vtkTclCall& c) { c.This<N>()->SetModelID(c.String(0)); return R::None(); } },
    { "GetModelID", {}, "const char *GetModelID ();",
      [](vtkTclCall& c) { return R::String(c.This<N>()->GetModelID()); } },
    { "SetTransformID", { A::String() }, "void SetTransformID (const char *);",
      [](vtkTclCall& c) { c.This<N>()->SetTransformID(c.String(0)); return R::None(); } },
    { "GetTransformID", {}, "const char *GetTransformID ();",
      [](vtkTclCall& c) { return R::String(c.This<N>()->GetTransformID()); } },
    { "SetModelOutID", { A::String() }, "void SetModelOutID (const char *);",
      [](vtkTclCall& c) { c.This<N>()->SetModelOutID(c.String(0)); return R::None(); } },
    { "GetModelOutID", {}, "const char *GetModelOutID ();",
      [](vtkTclCall& c) { return R::String(c.This<N>()->GetModelOutID()); } },
    { "SetTransformFlag", { A::Int() }, "void SetTransformFlag (int );",
      [](vtkTclCall& c) { c.This<N>()->SetTransformFlag(c.Int(0)); return R::None(); } },
    { "GetTransformFlag", {}, "int GetTransformFlag ();",
      [](vtkTclCall& c) { return R::Int(c.This<N>()->GetTransformFlag()); } },
  });
}
}

VTK_TCL_CLASS_COMMANDS(vtkShapeShiftLogic, ShapeShiftLogicBinding)
VTK_TCL_CLASS_COMMANDS(vtkXDOCShapeShiftNode, ShapeShiftNodeBinding)

extern "C" int Vtkostrelshapeshiftmodulelogic_Init(Tcl_Interp* interp)
{
  // The null version accepts whichever version is present, so a repeated call returns here before
  // registering the classes again.
  if (Tcl_PkgPresent(interp, "vtkOstrelShapeShiftModuleLogic", nullptr, 0))
  {
    return TCL_OK;
  }
  // On a miss Tcl_PkgPresent leaves an error message in the interpreter; without this reset it
  // could remain as the result of a successful load.
  Tcl_ResetResult(interp);
  Ostrelbaselogic_Init(interp);
  vtkTclCreateNew(interp, "vtkShapeShiftLogic", vtkTclNewInstance<vtkShapeShiftLogic>,
    vtkShapeShiftLogicCommand);
  vtkTclCreateNew(interp, "vtkXDOCShapeShiftNode", vtkTclNewInstance<vtkXDOCShapeShiftNode>,
    vtkXDOCShapeShiftNodeCommand);
  // Provided last, so the check at the top finds the package only after both classes are
  // registered. The return value is Tcl's own verdict on the package.
  return Tcl_PkgProvide(interp, "vtkOstrelShapeShiftModuleLogic", "1.0");
}

// Entry point that Tcl's load command uses for a safe interpreter; it registers the same two
// classes.
extern "C" int Vtkostrelshapeshiftmodulelogic_SafeInit(Tcl_Interp* interp)
{
  return Vtkostrelshapeshiftmodulelogic_Init(interp);
}
