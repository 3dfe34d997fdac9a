// Method tables of the base logic classes and the "OstrelBase" package
// initialiser. Only tables live here; dispatch is the shared binding's.
#include "vtkOstrelBaseLogicTcl.h"

#include "vtkOstrelApplicationLogic.h"
#include "vtkOstrelLogic.h"
#include "vtkOstrelModelsLogic.h"
#include "vtkOstrelModuleLogic.h"
#include "vtkXDOCModelNode.h"
#include "vtkXDOCScene.h"
#include "vtkXDOCSceneHistory.h"
#include "vtkXDOCTcl.h"
#include "vtkXDOCTransformNode.h"

#include <sstream>
#include <string>

namespace
{
using A = vtkTclArg;
using R = vtkTclResult;

// Each row gives a method's Tcl name, its argument kinds, its signature text and a lambda that
// makes the call. The lambda's indexes count from 0 in the order of the kinds, so the two must
// change together. Methods not in the table go on to the parent's dispatcher, here
// vtkObjectCppCommand.
vtkTclClassBinding LogicBinding()
{
  using L = vtkOstrelLogic;
  return vtkTclBind<L>("vtkOstrelLogic", "vtkObject", vtkObjectCppCommand, {
    { "GetXDOCScene", {}, "vtkXDOCScene *GetXDOCScene ();",
      [](vtkTclCall& c) { return R::Object(c.This<L>()->GetXDOCScene(), "vtkXDOCScene"); } },
    { "SetXDOCScene", { A::Object("vtkXDOCScene") }, "virtual void SetXDOCScene (vtkXDOCScene *scene);",
      [](vtkTclCall& c) { c.This<L>()->SetXDOCScene(c.Object<vtkXDOCScene>(0)); return R::None(); } },
    { "SetAndObserveXDOCScene", { A::Object("vtkXDOCScene") },
      "virtual void SetAndObserveXDOCScene (vtkXDOCScene *scene);",
      [](vtkTclCall& c) {
        c.This<L>()->SetAndObserveXDOCScene(c.Object<vtkXDOCScene>(0));
        return R::None();
      } },
    { "CollectRevisions", {}, "virtual void CollectRevisions (ostream &os);",
      [](vtkTclCall& c) {
        // The C++ method writes to a stream, so the row takes no Tcl argument and returns the
        // collected text. The call is virtual: on a vtkOstrelModelsLogic it gives three lines, for
        // vtkOstrelLogic, vtkOstrelModuleLogic and vtkOstrelModelsLogic in that order.
        std::ostringstream os;
        c.This<L>()->CollectRevisions(os);
        return R::String(os.str().c_str());
      } },
  });
}

// Asking for the history from Tcl is more than a read: it makes the history on first use and moves
// it to the logic's current scene.
vtkTclClassBinding ApplicationLogicBinding()
{
  using L = vtkOstrelApplicationLogic;
  return vtkTclBind<L>("vtkOstrelApplicationLogic", "vtkOstrelLogic", vtkOstrelLogicCppCommand, {
    { "GetSceneHistory", {}, "vtkXDOCSceneHistory *GetSceneHistory ();",
      [](vtkTclCall& c) { return R::Object(c.This<L>()->GetSceneHistory(), "vtkXDOCSceneHistory"); } },
  });
}

// The text setters come from vtkSetStringMacro, which keeps a copy, so an argument's text needs to
// last only for the call. The fields start as null, so a getter can hand null to R::String before
// a text is set.
vtkTclClassBinding ModuleLogicBinding()
{
  using L = vtkOstrelModuleLogic;
  return vtkTclBind<L>("vtkOstrelModuleLogic", "vtkOstrelLogic", vtkOstrelLogicCppCommand, {
    { "GetApplicationLogic", {}, "vtkOstrelApplicationLogic *GetApplicationLogic ();",
      [](vtkTclCall& c) {
        return R::Object(c.This<L>()->GetApplicationLogic(), "vtkOstrelApplicationLogic");
      } },
    { "SetApplicationLogic", { A::Object("vtkOstrelApplicationLogic") },
      "virtual void SetApplicationLogic (vtkOstrelApplicationLogic *logic);",
      [](vtkTclCall& c) {
        c.This<L>()->SetApplicationLogic(c.Object<vtkOstrelApplicationLogic>(0));
        return R::None();
      } },
    { "SetModuleName", { A::String() }, "void SetModuleName (const char *);",
      [](vtkTclCall& c) { c.This<L>()->SetModuleName(c.String(0)); return R::None(); } },
    { "GetModuleName", {}, "const char *GetModuleName ();",
      [](vtkTclCall& c) { return R::String(c.This<L>()->GetModuleName()); } },
    { "SetModuleShareDirectory", { A::String() }, "void SetModuleShareDirectory (const char *);",
      [](vtkTclCall& c) { c.This<L>()->SetModuleShareDirectory(c.String(0)); return R::None(); } },
    { "GetModuleShareDirectory", {}, "const char *GetModuleShareDirectory ();",
      [](vtkTclCall& c) { return R::String(c.This<L>()->GetModuleShareDirectory()); } },
    { "SetModuleLibDirectory", { A::String() }, "void SetModuleLibDirectory (const char *);",
      [](vtkTclCall& c) { c.This<L>()->SetModuleLibDirectory(c.String(0)); return R::None(); } },
    { "GetModuleLibDirectory", {}, "const char *GetModuleLibDirectory ();",
      [](vtkTclCall& c) { return R::String(c.This<L>()->GetModuleLibDirectory()); } },
  });
}

vtkTclClassBinding ModelsLogicBinding()
{
  using L = vtkOstrelModelsLogic;
  return vtkTclBind<L>("vtkOstrelModelsLogic", "vtkOstrelModuleLogic", vtkOstrelModuleLogicCppCommand, {
    { "TransformModel",
      { A::Object("vtkXDOCTransformNode"), A::Object("vtkXDOCModelNode"), A::Int(),
        A::Object("vtkXDOCModelNode") },
      "static void TransformModel (vtkXDOCTransformNode *transform, vtkXDOCModelNode *model, "
      "int flag, vtkXDOCModelNode *outputModel);",
      [](vtkTclCall& c) {
        // A static method: the logic object the script calls it on takes no part, and a failure is
        // reported on the output model instead.
        L::TransformModel(c.Object<vtkXDOCTransformNode>(0), c.Object<vtkXDOCModelNode>(1), c.Int(2),
          c.Object<vtkXDOCModelNode>(3));
        return R::None();
      } },
    { "AddModel", { A::String() }, "vtkXDOCModelNode *AddModel (const char *fileName);",
      [](vtkTclCall& c) { return R::Object(c.This<L>()->AddModel(c.String(0)), "vtkXDOCModelNode"); } },
    { "SaveModel", { A::String(), A::Object("vtkXDOCModelNode") },
      "int SaveModel (const char *fileName, vtkXDOCModelNode *model);",
      [](vtkTclCall& c) {
        return R::Int(c.This<L>()->SaveModel(c.String(0), c.Object<vtkXDOCModelNode>(1)));
      } },
  });
}
}

// Each line ties the command functions declared in vtkOstrelBaseLogicTcl.h to a class's table. A
// further class needs a table, a line here, a declaration in that header and a vtkTclCreateNew
// call in the initialiser.
VTK_TCL_CLASS_COMMANDS(vtkOstrelLogic, LogicBinding)
VTK_TCL_CLASS_COMMANDS(vtkOstrelApplicationLogic, ApplicationLogicBinding)
VTK_TCL_CLASS_COMMANDS(vtkOstrelModuleLogic, ModuleLogicBinding)
VTK_TCL_CLASS_COMMANDS(vtkOstrelModelsLogic, ModelsLogicBinding)

extern "C" int Ostrelbaselogic_Init(Tcl_Interp* interp)
{
  // Tcl_PkgPresent only looks and loads nothing; with a null version, whichever version is
  // provided counts. A repeated call ends here and does not register the classes again.
  if (Tcl_PkgPresent(interp, "OstrelBase", nullptr, 0))
  {
    return TCL_OK;
  }
  // The lookup that found nothing left its message in the interpreter's result, which must not be
  // taken for the outcome of this call.
  Tcl_ResetResult(interp);
  Xdoc_Init(interp);
  vtkTclCreateNew(interp, "vtkOstrelLogic", vtkTclNewInstance<vtkOstrelLogic>, vtkOstrelLogicCommand);
  vtkTclCreateNew(interp, "vtkOstrelApplicationLogic", vtkTclNewInstance<vtkOstrelApplicationLogic>,
    vtkOstrelApplicationLogicCommand);
  vtkTclCreateNew(
    interp, "vtkOstrelModuleLogic", vtkTclNewInstance<vtkOstrelModuleLogic>, vtkOstrelModuleLogicCommand);
  vtkTclCreateNew(
    interp, "vtkOstrelModelsLogic", vtkTclNewInstance<vtkOstrelModelsLogic>, vtkOstrelModelsLogicCommand);
  // Provided last, so that the check at the top finds the package only once the four classes are
  // registered.
  return Tcl_PkgProvide(interp, "OstrelBase", "1.0");
}

extern "C" int Ostrelbaselogic_SafeInit(Tcl_Interp* interp)
{
  // Tcl's load calls this entry in place of Ostrelbaselogic_Init when the target is a safe
  // interpreter; the same classes are registered there.
  return Ostrelbaselogic_Init(interp);
}
