// Method tables of the Fiducials module's classes and the package initialiser.
#include "vtkFiducialsTcl.h"

#include "vtkFiducialsGUI.h"
#include "vtkFiducialsLogic.h"
#include "vtkFiducialsPointTable.h"
#include "vtkKWWidgetsTcl.h"
#include "vtkOstrelBaseGUITcl.h"
#include "vtkOstrelBaseLogicTcl.h"
#include "vtkOstrelLoadableModule.h"
#include "vtkOstrelNodeSelectorWidget.h"
#include "vtkXDOCFiducialListNode.h"

using R = vtkTclResult;
using A = vtkTclArg;

// Builds the table through which Tcl scripts call the logic. An entry holds the method name, the
// argument types, the C++ signature as text and a lambda that makes the call. The lambda reads its
// arguments by zero-based position, so the type list, the signature and the indices must be
// changed together. A refused edit reaches the script as an ordinary result, 0 or -1, and the
// script has to ask GetErrorText for the reason before it starts another operation.
static vtkTclClassBinding vtkFiducialsLogicBinding()
{
  using T = vtkFiducialsLogic;
  return vtkTclBind<T>("vtkFiducialsLogic", "vtkOstrelModuleLogic", vtkOstrelModuleLogicCppCommand,
    {
      { "CreateList", { A::String() }, "const char *CreateList (const char *name);",
        [](vtkTclCall& c) { return R::String(c.This<T>()->CreateList(c.String(0))); } },
      { "DeleteList", { A::String() }, "int DeleteList (const char *listID);",
        [](vtkTclCall& c) { return R::Int(c.This<T>()->DeleteList(c.String(0))); } },
      { "RenameList", { A::String(), A::String() }, "int RenameList (const char *listID, const char *name);",
        [](vtkTclCall& c) { return R::Int(c.This<T>()->RenameList(c.String(0), c.String(1))); } },
      { "AddFiducial", { A::String(), A::String(), A::Double(), A::Double(), A::Double() },
        "int AddFiducial (const char *listID, const char *label, double x, double y, double z);",
        [](vtkTclCall& c) {
          // The result is the new point's index, so a script must test for -1; 0 means the first
          // point was added.
          return R::Int(c.This<T>()->AddFiducial(
            c.String(0), c.String(1), c.Double(2), c.Double(3), c.Double(4)));
        } },
      { "SetFiducial",
        { A::String(), A::Int(), A::String(), A::Double(), A::Double(), A::Double(), A::Int(), A::Int() },
        "int SetFiducial (const char *listID, int n, const char *label, double x, double y, double z, "
        "int selected, int visible);",
        [](vtkTclCall& c) {
          // Position 1 is the point's index and position 2 its label, so the coordinates start at
          // 3 and the flags at 6, unlike AddFiducial, where the coordinates start at 2.
          return R::Int(c.This<T>()->SetFiducial(c.String(0), c.Int(1), c.String(2), c.Double(3),
            c.Double(4), c.Double(5), c.Int(6), c.Int(7)));
        } },
      { "RemoveFiducial", { A::String(), A::Int() }, "int RemoveFiducial (const char *listID, int n);",
        [](vtkTclCall& c) { return R::Int(c.This<T>()->RemoveFiducial(c.String(0), c.Int(1))); } },
      { "ReorderFiducial", { A::String(), A::Int(), A::Int() },
        "int ReorderFiducial (const char *listID, int n, int to);",
        [](vtkTclCall& c) {
          // Both indices count from zero and both refer to positions in the same list, the second
          // being where the point ends up.
          return R::Int(c.This<T>()->ReorderFiducial(c.String(0), c.Int(1), c.Int(2)));
        } },
      { "MoveFiducialToList", { A::String(), A::Int(), A::String() },
        "int MoveFiducialToList (const char *listID, int n, const char *otherListID);",
        [](vtkTclCall& c) {
          // The list IDs stand at positions 0 and 2, with the point's index between them.
          return R::Int(c.This<T>()->MoveFiducialToList(c.String(0), c.Int(1), c.String(2)));
        } },
      { "GetErrorText", {}, "const char *GetErrorText ();",
        [](vtkTclCall& c) { return R::String(c.This<T>()->GetErrorText()); } },
    });
}
// Defines the command functions declared in the header, among them vtkFiducialsLogicCommand, which
// Fiducials_Init registers.
VTK_TCL_CLASS_COMMANDS(vtkFiducialsLogic, vtkFiducialsLogicBinding)

static vtkTclClassBinding vtkFiducialsGUIBinding()
{
  using T = vtkFiducialsGUI;
  // Lists what scripts may drive or inspect on the panel itself: its logic, building and tearing
  // down, the shown list, the message and two of its widgets. Results that are objects are
  // returned with their class name as a string, which has to agree with the pointer's type.
  return vtkTclBind<T>("vtkFiducialsGUI", "vtkOstrelModuleGUI", vtkOstrelModuleGUICppCommand,
    {
      { "GetLogic", {}, "vtkFiducialsLogic *GetLogic ();",
        [](vtkTclCall& c) { return R::Object(c.This<T>()->GetLogic(), "vtkFiducialsLogic"); } },
      { "SetModuleLogic", { A::Object("vtkOstrelLogic") }, "void SetModuleLogic (vtkOstrelLogic *logic);",
        [](vtkTclCall& c) {
          // The argument is declared as the base class vtkOstrelLogic, as in the method's own
          // signature, so a script is not held to vtkFiducialsLogic at this point.
          c.This<T>()->SetModuleLogic(c.Object<vtkOstrelLogic>(0));
          return R::None();
        } },
      { "GetCategory", {}, "const char *GetCategory () const;",
        [](vtkTclCall& c) { return R::String(c.This<T>()->GetCategory()); } },
      { "BuildGUI", {}, "void BuildGUI ();",
        [](vtkTclCall& c) {
          c.This<T>()->BuildGUI();
          return R::None();
        } },
      { "TearDownGUI", {}, "void TearDownGUI ();",
        [](vtkTclCall& c) {
          c.This<T>()->TearDownGUI();
          return R::None();
        } },
      { "GetShownList", {}, "vtkXDOCFiducialListNode *GetShownList ();",
        [](vtkTclCall& c) { return R::Object(c.This<T>()->GetShownList(), "vtkXDOCFiducialListNode"); } },
      { "GetMessageText", {}, "const char *GetMessageText ();",
        [](vtkTclCall& c) { return R::String(c.This<T>()->GetMessageText()); } },
      { "GetListSelector", {}, "vtkOstrelNodeSelectorWidget *GetListSelector ();",
        [](vtkTclCall& c) {
          return R::Object(c.This<T>()->GetListSelector(), "vtkOstrelNodeSelectorWidget");
        } },
      { "GetPointTable", {}, "vtkFiducialsPointTable *GetPointTable ();",
        [](vtkTclCall& c) { return R::Object(c.This<T>()->GetPointTable(), "vtkFiducialsPointTable"); } },
    });
}
VTK_TCL_CLASS_COMMANDS(vtkFiducialsGUI, vtkFiducialsGUIBinding)

static vtkTclClassBinding vtkFiducialsPointTableBinding()
{
  // The method table is empty: ShowList has no entry, and the class is bound with just its name,
  // its parent's name and the parent's command.
  return vtkTclBind<vtkFiducialsPointTable>(
    "vtkFiducialsPointTable", "vtkKWMultiColumnList", vtkKWMultiColumnListCppCommand, {});
}
VTK_TCL_CLASS_COMMANDS(vtkFiducialsPointTable, vtkFiducialsPointTableBinding)

VTK_OSTREL_LOADABLE_MODULE_FACTORIES(vtkFiducialsGUI, vtkFiducialsLogic)

extern "C"
{
  // Tcl's load command finds this function by its name, made of the package prefix and _Init, so
  // renaming it breaks loading. Each class is registered with a function that creates an instance
  // and the command function that serves its methods.
  int Fiducials_Init(Tcl_Interp* interp)
  {
    vtkTclCreateNew(
      interp, "vtkFiducialsLogic", vtkTclNewInstance<vtkFiducialsLogic>, vtkFiducialsLogicCommand);
    vtkTclCreateNew(interp, "vtkFiducialsGUI", vtkTclNewInstance<vtkFiducialsGUI>, vtkFiducialsGUICommand);
    vtkTclCreateNew(interp, "vtkFiducialsPointTable", vtkTclNewInstance<vtkFiducialsPointTable>,
      vtkFiducialsPointTableCommand);
    // Provided after the classes are registered, so a script that gets past "package require
    // Fiducials" can create them at once. The name and version must match what scripts ask for.
    Tcl_PkgProvide(interp, "Fiducials", "1.0");
    return TCL_OK;
  }

  int Fiducials_SafeInit(Tcl_Interp* interp)
  {
    // Tcl calls the _SafeInit entry point when the library is loaded into a safe interpreter; the
    // same three classes are registered there.
    return Fiducials_Init(interp);
  }
}
