// Method tables of the Registration module's classes and the package initialiser.
#include "vtkRegistrationTcl.h"

#include "vtkKWCheckButton.h"
#include "vtkKWEntryWithLabel.h"
#include "vtkKWPushButton.h"
#include "vtkKWWidgetsTcl.h"
#include "vtkOstrelBaseGUITcl.h"
#include "vtkOstrelBaseLogicTcl.h"
#include "vtkOstrelLoadableModule.h"
#include "vtkOstrelNodeSelectorWidget.h"
#include "vtkRegistrationGUI.h"
#include "vtkRegistrationLogic.h"
#include "vtkRegistrationPairTable.h"
#include "vtkXDOCFiducialListNode.h"
#include "vtkXDOCLinearTransformNode.h"

#include <vtkMatrix4x4.h>

using R = vtkTclResult;
using A = vtkTclArg;

// Builds the script method table for the logic. An entry holds the Tcl name, the argument types,
// the C++ signature as text and a lambda that makes the call. The argument list, the signature and
// the indices used in the lambda are kept in step by hand, so a change to one needs the others
// changed too.
static vtkTclClassBinding vtkRegistrationLogicBinding()
{
  using T = vtkRegistrationLogic;
  // The second and third arguments name the base class and give its command, so they have to
  // change together if the C++ base class does.
  return vtkTclBind<T>("vtkRegistrationLogic", "vtkOstrelModuleLogic",
    vtkOstrelModuleLogicCppCommand,
    {
      { "SetFiducialLists",
        { A::Object("vtkXDOCFiducialListNode"), A::Object("vtkXDOCFiducialListNode") },
        "int SetFiducialLists (vtkXDOCFiducialListNode *image, vtkXDOCFiducialListNode *patient);",
        [](vtkTclCall& c) {
          // Index 0 is the image list and index 1 the patient list. Both have the same type, so a
          // swap here would compile and pass any type check unnoticed.
          return R::Int(c.This<T>()->SetFiducialLists(
            c.Object<vtkXDOCFiducialListNode>(0), c.Object<vtkXDOCFiducialListNode>(1)));
        } },
      { "GetPairingMode", {}, "int GetPairingMode ();",
        [](vtkTclCall& c) { return R::Int(c.This<T>()->GetPairingMode()); } },
      { "GetPairingDescription", {}, "const char *GetPairingDescription ();",
        [](vtkTclCall& c) { return R::String(c.This<T>()->GetPairingDescription()); } },
      { "GetNumberOfPairs", {}, "int GetNumberOfPairs ();",
        [](vtkTclCall& c) { return R::Int(c.This<T>()->GetNumberOfPairs()); } },
      { "GetNumberOfUsedPairs", {}, "int GetNumberOfUsedPairs ();",
        [](vtkTclCall& c) { return R::Int(c.This<T>()->GetNumberOfUsedPairs()); } },
      { "GetPairLabel", { A::Int() }, "const char *GetPairLabel (int i);",
        [](vtkTclCall& c) { return R::String(c.This<T>()->GetPairLabel(c.Int(0))); } },
      { "SetPairExcluded", { A::Int(), A::Int() }, "void SetPairExcluded (int i, int excluded);",
        [](vtkTclCall& c) {
          // Index 0 is the pair and index 1 the flag: "SetPairExcluded 2 1" calls
          // SetPairExcluded(2, 1).
          c.This<T>()->SetPairExcluded(c.Int(0), c.Int(1));
          // A void method still has to hand back a result object, and None stands for no value.
          return R::None();
        } },
      { "GetPairExcluded", { A::Int() }, "int GetPairExcluded (int i);",
        [](vtkTclCall& c) { return R::Int(c.This<T>()->GetPairExcluded(c.Int(0))); } },
      { "Fit", {}, "int Fit ();", [](vtkTclCall& c) { return R::Int(c.This<T>()->Fit()); } },
      { "GetFitted", {}, "int GetFitted ();",
        [](vtkTclCall& c) { return R::Int(c.This<T>()->GetFitted()); } },
      { "GetResidual", { A::Int() }, "double GetResidual (int i);",
        [](vtkTclCall& c) { return R::Double(c.This<T>()->GetResidual(c.Int(0))); } },
      { "GetLeaveOneOutError", { A::Int() }, "double GetLeaveOneOutError (int i);",
        [](vtkTclCall& c) { return R::Double(c.This<T>()->GetLeaveOneOutError(c.Int(0))); } },
      { "GetFRE", {}, "double GetFRE ();",
        [](vtkTclCall& c) { return R::Double(c.This<T>()->GetFRE()); } },
      { "GetSuspiciousThreshold", {}, "double GetSuspiciousThreshold ();",
        [](vtkTclCall& c) { return R::Double(c.This<T>()->GetSuspiciousThreshold()); } },
      { "IsPairSuspicious", { A::Int() }, "int IsPairSuspicious (int i);",
        [](vtkTclCall& c) { return R::Int(c.This<T>()->IsPairSuspicious(c.Int(0))); } },
      { "GetPredictedTRE", { A::Double(), A::Double(), A::Double(), A::Double() },
        "double GetPredictedTRE (double x, double y, double z, double fle);",
        [](vtkTclCall& c) {
          // Four plain doubles are told apart by position only: "GetPredictedTRE 10 20 30 0.5"
          // gives x = 10, y = 20, z = 30 and fle = 0.5.
          return R::Double(
            c.This<T>()->GetPredictedTRE(c.Double(0), c.Double(1), c.Double(2), c.Double(3)));
        } },
      { "GetResultMatrix", {}, "vtkMatrix4x4 *GetResultMatrix ();",
        [](vtkTclCall& c) { return R::Object(c.This<T>()->GetResultMatrix(), "vtkMatrix4x4"); } },
      { "WriteTransform", { A::Object("vtkXDOCLinearTransformNode"), A::Int() },
        "int WriteTransform (vtkXDOCLinearTransformNode *node, int inverse);",
        [](vtkTclCall& c) {
          // The int result goes back to the script as a value, so a script has to look at it to
          // learn how the write went. Index 1 is the inverse flag.
          return R::Int(
            c.This<T>()->WriteTransform(c.Object<vtkXDOCLinearTransformNode>(0), c.Int(1)));
        } },
      { "GetErrorText", {}, "const char *GetErrorText ();",
        [](vtkTclCall& c) { return R::String(c.This<T>()->GetErrorText()); } },
    });
}
// Ties the table function to the class's command functions declared in the header;
// Registration_Init passes vtkRegistrationLogicCommand on by name.
VTK_TCL_CLASS_COMMANDS(vtkRegistrationLogic, vtkRegistrationLogicBinding)

static vtkTclClassBinding vtkRegistrationGUIBinding()
{
  using T = vtkRegistrationGUI;
  // The panel's table follows the same layout, on top of the module GUI base class.
  // GetPredictedTRE takes no arguments here, unlike the logic's method of that name, which wants a
  // point and an fle.
  return vtkTclBind<T>("vtkRegistrationGUI", "vtkOstrelModuleGUI", vtkOstrelModuleGUICppCommand,
    {
      { "GetLogic", {}, "vtkRegistrationLogic *GetLogic ();",
        [](vtkTclCall& c) {
          // The type name is a string the compiler does not compare with the pointer's type, so it
          // must be edited by hand if the return type changes. The same holds for the other object
          // getters in these tables.
          return R::Object(c.This<T>()->GetLogic(), "vtkRegistrationLogic");
        } },
      { "SetModuleLogic", { A::Object("vtkOstrelLogic") },
        "void SetModuleLogic (vtkOstrelLogic *logic);",
        [](vtkTclCall& c) {
          // The argument is the general vtkOstrelLogic, as in the C++ signature. The name in the
          // argument list and the template type here have to agree.
          c.This<T>()->SetModuleLogic(c.Object<vtkOstrelLogic>(0));
          return R::None();
        } },
      { "GetCategory", {}, "const char *GetCategory () const;",
        [](vtkTclCall& c) { return R::String(c.This<T>()->GetCategory()); } },
      { "BuildGUI", {}, "void BuildGUI ();",
        [](vtkTclCall& c) {
          // Building, tearing down, adding observers and removing them are four separate commands.
          // Nothing in this table puts them in order, so that is up to the calling script.
          c.This<T>()->BuildGUI();
          return R::None();
        } },
      { "TearDownGUI", {}, "void TearDownGUI ();",
        [](vtkTclCall& c) {
          c.This<T>()->TearDownGUI();
          return R::None();
        } },
      { "AddGUIObservers", {}, "void AddGUIObservers ();",
        [](vtkTclCall& c) {
          c.This<T>()->AddGUIObservers();
          return R::None();
        } },
      { "RemoveGUIObservers", {}, "void RemoveGUIObservers ();",
        [](vtkTclCall& c) {
          c.This<T>()->RemoveGUIObservers();
          return R::None();
        } },
      { "Register", {}, "void Register ();",
        [](vtkTclCall& c) {
          // This is the panel's own Register without arguments, not VTK's reference-counting
          // Register, which takes the owner as an argument. It leaves the object's reference count
          // to the other method.
          c.This<T>()->Register();
          return R::None();
        } },
      { "Refit", {}, "void Refit ();",
        [](vtkTclCall& c) {
          // Neither Refit nor Register returns a status, unlike Fit on the logic, which gives an
          // int. A script has to query the panel or its logic afterwards.
          c.This<T>()->Refit();
          return R::None();
        } },
      { "GetImageListSelector", {}, "vtkOstrelNodeSelectorWidget *GetImageListSelector ();",
        [](vtkTclCall& c) {
          // The image, patient and output selectors share one widget type, so only the method name
          // tells a script which of them it holds.
          return R::Object(c.This<T>()->GetImageListSelector(), "vtkOstrelNodeSelectorWidget");
        } },
      { "GetPatientListSelector", {}, "vtkOstrelNodeSelectorWidget *GetPatientListSelector ();",
        [](vtkTclCall& c) {
          return R::Object(c.This<T>()->GetPatientListSelector(), "vtkOstrelNodeSelectorWidget");
        } },
      { "GetOutputTransformSelector", {},
        "vtkOstrelNodeSelectorWidget *GetOutputTransformSelector ();",
        [](vtkTclCall& c) {
          return R::Object(
            c.This<T>()->GetOutputTransformSelector(), "vtkOstrelNodeSelectorWidget");
        } },
      { "GetInverseCheck", {}, "vtkKWCheckButton *GetInverseCheck ();",
        [](vtkTclCall& c) {
          return R::Object(c.This<T>()->GetInverseCheck(), "vtkKWCheckButton");
        } },
      { "GetTargetEntry", {}, "vtkKWEntryWithLabel *GetTargetEntry ();",
        [](vtkTclCall& c) {
          return R::Object(c.This<T>()->GetTargetEntry(), "vtkKWEntryWithLabel");
        } },
      { "GetFLEEntry", {}, "vtkKWEntryWithLabel *GetFLEEntry ();",
        [](vtkTclCall& c) { return R::Object(c.This<T>()->GetFLEEntry(), "vtkKWEntryWithLabel"); } },
      { "GetRegisterButton", {}, "vtkKWPushButton *GetRegisterButton ();",
        [](vtkTclCall& c) {
          return R::Object(c.This<T>()->GetRegisterButton(), "vtkKWPushButton");
        } },
      { "GetPairTable", {}, "vtkRegistrationPairTable *GetPairTable ();",
        [](vtkTclCall& c) {
          // The table returned here has its own method table below, so a script can go on to call
          // GetCellText or ToggleRow on it.
          return R::Object(c.This<T>()->GetPairTable(), "vtkRegistrationPairTable");
        } },
      { "GetPairingText", {}, "const char *GetPairingText ();",
        [](vtkTclCall& c) { return R::String(c.This<T>()->GetPairingText()); } },
      { "GetFiguresText", {}, "const char *GetFiguresText ();",
        [](vtkTclCall& c) { return R::String(c.This<T>()->GetFiguresText()); } },
      { "GetThresholdText", {}, "const char *GetThresholdText ();",
        [](vtkTclCall& c) { return R::String(c.This<T>()->GetThresholdText()); } },
      { "GetMessageText", {}, "const char *GetMessageText ();",
        [](vtkTclCall& c) { return R::String(c.This<T>()->GetMessageText()); } },
      { "GetPredictedTRE", {}, "double GetPredictedTRE ();",
        [](vtkTclCall& c) { return R::Double(c.This<T>()->GetPredictedTRE()); } },
    });
}
// The class name given here must match the one in the header's declaration and in
// Registration_Init.
VTK_TCL_CLASS_COMMANDS(vtkRegistrationGUI, vtkRegistrationGUIBinding)

static vtkTclClassBinding vtkRegistrationPairTableBinding()
{
  using T = vtkRegistrationPairTable;
  // The pair table derives from a KWWidgets widget, so its base command comes from that library's
  // binding and not from a module base class.
  return vtkTclBind<T>("vtkRegistrationPairTable", "vtkKWWidget", vtkKWWidgetCppCommand,
    {
      { "GetNumberOfRows", {}, "int GetNumberOfRows ();",
        [](vtkTclCall& c) { return R::Int(c.This<T>()->GetNumberOfRows()); } },
      { "GetCellText", { A::Int(), A::Int() }, "const char *GetCellText (int row, int col);",
        [](vtkTclCall& c) { return R::String(c.This<T>()->GetCellText(c.Int(0), c.Int(1))); } },
      { "GetRowFlagged", { A::Int() }, "int GetRowFlagged (int row);",
        [](vtkTclCall& c) { return R::Int(c.This<T>()->GetRowFlagged(c.Int(0))); } },
      { "GetRowUsed", { A::Int() }, "int GetRowUsed (int row);",
        [](vtkTclCall& c) { return R::Int(c.This<T>()->GetRowUsed(c.Int(0))); } },
      { "ToggleRow", { A::Int() }, "void ToggleRow (int row);",
        [](vtkTclCall& c) {
          // Gives back no new state; the row methods that return an int are separate calls.
          c.This<T>()->ToggleRow(c.Int(0));
          return R::None();
        } },
      { "GetCheckName", { A::Int() }, "std::string GetCheckName (int row);",
        [](vtkTclCall& c) { return R::String(c.This<T>()->GetCheckName(c.Int(0)).c_str()); } },
      { "ScrollToRow", { A::Int() }, "void ScrollToRow (int row);",
        [](vtkTclCall& c) {
          c.This<T>()->ScrollToRow(c.Int(0));
          return R::None();
        } },
      { "GetFirstVisibleRow", {}, "int GetFirstVisibleRow ();",
        [](vtkTclCall& c) { return R::Int(c.This<T>()->GetFirstVisibleRow()); } },
      { "GetMaximumVisibleRows", {}, "int GetMaximumVisibleRows ();",
        [](vtkTclCall& c) { return R::Int(c.This<T>()->GetMaximumVisibleRows()); } },
    });
}
// Like the two above, this needs its table function defined earlier in the file.
VTK_TCL_CLASS_COMMANDS(vtkRegistrationPairTable, vtkRegistrationPairTableBinding)


VTK_OSTREL_LOADABLE_MODULE_FACTORIES(vtkRegistrationGUI, vtkRegistrationLogic)

extern "C"
{
  // C linkage keeps the symbol name unmangled, which Tcl's load needs because it looks the
  // function up by name.
  int Registration_Init(Tcl_Interp* interp)
  {
    // A class needs both parts here: the function that makes an instance and the command that
    // serves calls on it. A class left out of this function cannot be created from a script by its
    // name.
    vtkTclCreateNew(interp, "vtkRegistrationLogic", vtkTclNewInstance<vtkRegistrationLogic>,
      vtkRegistrationLogicCommand);
    vtkTclCreateNew(
      interp, "vtkRegistrationGUI", vtkTclNewInstance<vtkRegistrationGUI>, vtkRegistrationGUICommand);
    vtkTclCreateNew(interp, "vtkRegistrationPairTable", vtkTclNewInstance<vtkRegistrationPairTable>,
      vtkRegistrationPairTableCommand);
    // Comes after the three classes are registered. The name and version are what "package require
    // Registration" is matched against, so scripts depend on both.
    Tcl_PkgProvide(interp, "Registration", "1.0");
    // Tcl's load treats a result other than TCL_OK as a failed load.
    return TCL_OK;
  }

  int Registration_SafeInit(Tcl_Interp* interp)
  {
    // Tcl calls this entry point when the library is loaded into a safe interpreter, which
    // therefore gets the same classes and package as an ordinary one.
    return Registration_Init(interp);
  }
}
