/*
 * Makes the ShapeShift panel scriptable from Tcl by describing its methods in one binding table
 * and registering the class when the package is loaded. A Tcl call reaches a lambda of the table,
 * which fetches the C++ object and any arguments from the call record, runs the method and wraps
 * what it returns as a Tcl result. The load entry points at the end connect the class command to
 * the GUI factory that the module also offers to the host.
 */
#include "vtkShapeShiftTcl.h"

#include "vtkOstrelBaseGUITcl.h"
#include "vtkOstrelLogic.h"
#include "vtkOstrelNodeSelectorWidget.h"
#include "vtkShapeShiftGUI.h"
#include "vtkShapeShiftLogic.h"
#include "vtkShapeShiftModule.h"

#include <vtkIntArray.h>

namespace
{
// These three texts are the optional last field of a table entry, the description of the method;
// entries without one simply end after the lambda.
const char* const StartupComment = " Describe behavior at module startup and exit.\n";
const char* const AddObserversComment = " Add obsereves to GUI widgets\n";
const char* const RemoveObserversComment = " Remove obsereves to GUI widgets\n";

vtkShapeShiftGUI* Self(vtkTclCall& c)
{
  return c.This<vtkShapeShiftGUI>();
}

// The accessors yield null before the panel is built, so a null selector can be passed on here
// with the same class name.
vtkTclResult Selector(vtkOstrelNodeSelectorWidget* selector)
{
  return vtkTclResult::Object(selector, "vtkOstrelNodeSelectorWidget");
}
}

// Each entry holds the Tcl method name, the expected argument types, the C++ signature as text,
// the lambda and perhaps a description. The argument list and the lambda must agree: an index
// given to c.Object counts from 0 within that list.
static vtkTclClassBinding vtkShapeShiftGUIBinding()
{
  return vtkTclBind<vtkShapeShiftGUI>("vtkShapeShiftGUI", "vtkOstrelModuleGUI",
    vtkOstrelModuleGUICppCommand,
    {
      { "GetParameterSelector", {}, "virtual vtkOstrelNodeSelectorWidget *GetParameterSelector ();",
        [](vtkTclCall& c) { return Selector(Self(c)->GetParameterSelector()); } },
      { "GetModelSelector", {}, "virtual vtkOstrelNodeSelectorWidget *GetModelSelector ();",
        [](vtkTclCall& c) { return Selector(Self(c)->GetModelSelector()); } },
      { "GetTransformSelector", {}, "virtual vtkOstrelNodeSelectorWidget *GetTransformSelector ();",
        [](vtkTclCall& c) { return Selector(Self(c)->GetTransformSelector()); } },
      { "GetModelOutSelector", {}, "virtual vtkOstrelNodeSelectorWidget *GetModelOutSelector ();",
        [](vtkTclCall& c) { return Selector(Self(c)->GetModelOutSelector()); } },
      { "SetModuleLogic", { vtkTclArg::Object("vtkOstrelLogic") },
        "virtual void SetModuleLogic (vtkOstrelLogic *logic);",
        [](vtkTclCall& c) {
          // The class named in the entry's argument list and the template type here must stay the
          // same, as the lambda does no check of its own.
          Self(c)->SetModuleLogic(c.Object<vtkOstrelLogic>(0));
          return vtkTclResult::None();
        } },
      { "GetLogic", {}, "virtual vtkShapeShiftLogic *GetLogic ();",
        [](vtkTclCall& c) { return vtkTclResult::Object(Self(c)->GetLogic(), "vtkShapeShiftLogic"); } },
      { "SetLogic", { vtkTclArg::Object("vtkShapeShiftLogic") },
        "virtual void SetLogic (vtkShapeShiftLogic *logic);",
        [](vtkTclCall& c) {
          Self(c)->SetLogic(c.Object<vtkShapeShiftLogic>(0));
          return vtkTclResult::None();
        } },
      { "BuildGUI", {}, "virtual void BuildGUI ();",
        [](vtkTclCall& c) {
          Self(c)->BuildGUI();
          return vtkTclResult::None();
        } },
      { "TearDownGUI", {}, "virtual void TearDownGUI ();",
        [](vtkTclCall& c) {
          Self(c)->TearDownGUI();
          return vtkTclResult::None();
        } },
      { "NewObservableEvents", {}, "virtual vtkIntArray *NewObservableEvents ();",
        // A new list: the Tcl name takes over the caller's reference.
        [](vtkTclCall& c) {
          return vtkTclResult::OwnedObject(Self(c)->NewObservableEvents(), "vtkIntArray");
        } },
      { "AddGUIObservers", {}, "virtual void AddGUIObservers ();",
        [](vtkTclCall& c) {
          Self(c)->AddGUIObservers();
          return vtkTclResult::None();
        },
        AddObserversComment },
      { "RemoveGUIObservers", {}, "virtual void RemoveGUIObservers ();",
        [](vtkTclCall& c) {
          Self(c)->RemoveGUIObservers();
          return vtkTclResult::None();
        },
        RemoveObserversComment },
      { "RemoveXDOCNodeObservers", {}, "virtual void RemoveXDOCNodeObservers ();",
        [](vtkTclCall& c) {
          Self(c)->RemoveXDOCNodeObservers();
          return vtkTclResult::None();
        },
        RemoveObserversComment },
      { "Enter", {}, "virtual void Enter ();",
        [](vtkTclCall& c) {
          Self(c)->Enter();
          return vtkTclResult::None();
        },
        StartupComment },
      { "Exit", {}, "virtual void Exit ();",
        [](vtkTclCall& c) {
          Self(c)->Exit();
          return vtkTclResult::None();
        },
        StartupComment },
      { "Init", {}, "virtual void Init ();",
        [](vtkTclCall& c) {
          Self(c)->Init();
          return vtkTclResult::None();
        },
        StartupComment },
      { "GetCategory", {}, "virtual const char *GetCategory () const;",
        [](vtkTclCall& c) { return vtkTclResult::String(Self(c)->GetCategory()); } },
    });
}

VTK_TCL_CLASS_COMMANDS(vtkShapeShiftGUI, vtkShapeShiftGUIBinding)

extern "C"
{
  // This name has to match the tclinitname element of the module description, so rename both
  // together.
  int Shapeshift_Init(Tcl_Interp* interp)
  {
    vtkTclCreateNew(interp, "vtkShapeShiftGUI", GetLoadableModuleGUI, vtkShapeShiftGUICommand);
    Tcl_PkgProvide(interp, "ShapeShift", "5.6");
    return TCL_OK;
  }

  // Tcl looks for this entry when the package is loaded into a safe interpreter; such an
  // interpreter gets the same class command as any other.
  int Shapeshift_SafeInit(Tcl_Interp* interp)
  {
    return Shapeshift_Init(interp);
  }
}
