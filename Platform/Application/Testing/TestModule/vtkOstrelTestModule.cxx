// The test module's loadable-module exports, Tcl package and method tables.
#include "vtkOstrelTestModuleGUI.h"
#include "vtkOstrelTestModuleLogic.h"
#include "vtkOstrelTestModuleTrace.h"

#include "vtkKWEntryWithLabel.h"
#include "vtkKWMultiColumnList.h"
#include "vtkKWMultiColumnListWithScrollbars.h"
#include "vtkKWPushButton.h"
#include "vtkOstrelBaseGUITcl.h"
#include "vtkOstrelBaseLogicTcl.h"
#include "vtkOstrelNodeSelectorWidget.h"
#include "vtkTclClassBinding.h"

#include <tcl.h>

// The command functions are declared here because this module has no Tcl header of its own; the
// macros further down define them.
VTK_TCL_DECLARE_CLASS_COMMANDS(vtkOstrelTestModuleGUI);
VTK_TCL_DECLARE_CLASS_COMMANDS(vtkOstrelTestModuleLogic);

namespace
{
using R = vtkTclResult;

// The tclinitname text has to equal the name of the exported initialiser below. Rename both
// together.
const char TestModuleDescription[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                     "<loadable>\n"
                                     "  <name>Test Module</name>\n"
                                     "  <shortname>TestModule</shortname>\n"
                                     "  <guiname>Test Module</guiname>\n"
                                     "  <tclinitname>Ostreltestmodule_Init</tclinitname>\n"
                                     "  <message>Initializing Test Module...</message>\n"
                                     "</loadable>\n\n";

// Gives scripts the panel's logic and widgets, so a test can press the button or read the table.
// The class name in each row has to match the getter's type.
vtkTclClassBinding TestModuleGUIBinding()
{
  using G = vtkOstrelTestModuleGUI;
  return vtkTclBind<G>("vtkOstrelTestModuleGUI", "vtkOstrelModuleGUI", vtkOstrelModuleGUICppCommand, {
    { "GetLogic", {}, "vtkOstrelTestModuleLogic *GetLogic ();",
      [](vtkTclCall& c) { return R::Object(c.This<G>()->GetLogic(), "vtkOstrelTestModuleLogic"); } },
    { "GetSelector", {}, "vtkOstrelNodeSelectorWidget *GetSelector ();",
      [](vtkTclCall& c) { return R::Object(c.This<G>()->GetSelector(), "vtkOstrelNodeSelectorWidget"); } },
    { "GetButton", {}, "vtkKWPushButton *GetButton ();",
      [](vtkTclCall& c) { return R::Object(c.This<G>()->GetButton(), "vtkKWPushButton"); } },
    { "GetEntry", {}, "vtkKWEntryWithLabel *GetEntry ();",
      [](vtkTclCall& c) { return R::Object(c.This<G>()->GetEntry(), "vtkKWEntryWithLabel"); } },
    { "GetTable", {}, "vtkKWMultiColumnListWithScrollbars *GetTable ();",
      [](vtkTclCall& c) {
        return R::Object(c.This<G>()->GetTable(), "vtkKWMultiColumnListWithScrollbars");
      } },
  });
}

// The row list is empty because this logic adds no Tcl methods. The binding is still needed to
// give the class its own command, with the parent's command function behind it.
vtkTclClassBinding TestModuleLogicBinding()
{
  return vtkTclBind<vtkOstrelTestModuleLogic>(
    "vtkOstrelTestModuleLogic", "vtkOstrelModuleLogic", vtkOstrelModuleLogicCppCommand, {});
}

// Returns the recorded calls as a Tcl list in the order the trace holds them. An entry with a
// space, such as "gui factory", stays one element. Arguments are ignored, and this function itself
// clears nothing.
int TraceCommand(ClientData, Tcl_Interp* interp, int, Tcl_Obj* const[])
{
  Tcl_Obj* list = Tcl_NewListObj(0, nullptr);
  for (const std::string& entry : vtkOstrelTestModuleGetTrace())
  {
    Tcl_ListObjAppendElement(nullptr, list, Tcl_NewStringObj(entry.c_str(), -1));
  }
  Tcl_SetObjResult(interp, list);
  return TCL_OK;
}
}

VTK_TCL_CLASS_COMMANDS(vtkOstrelTestModuleGUI, TestModuleGUIBinding)
VTK_TCL_CLASS_COMMANDS(vtkOstrelTestModuleLogic, TestModuleLogicBinding)

extern "C"
{
  // Recorded on each call, so a test can see when and how often the host reads the description.
  __attribute__((visibility("default"))) const char* GetLoadableModuleDescription()
  {
    vtkOstrelTestModuleTrace("description");
    return TestModuleDescription;
  }

  __attribute__((visibility("default"))) vtkOstrelTestModuleGUI* GetLoadableModuleGUI()
  {
    // Written before the object exists, so the entry precedes anything the new panel records.
    vtkOstrelTestModuleTrace("gui factory");
    return vtkOstrelTestModuleGUI::New();
  }

  __attribute__((visibility("default"))) vtkOstrelTestModuleLogic* GetLoadableModuleLogic()
  {
    vtkOstrelTestModuleTrace("logic factory");
    return vtkOstrelTestModuleLogic::New();
  }

  // The "init" entry shows where the host runs this relative to the two factories.
  __attribute__((visibility("default"))) int Ostreltestmodule_Init(Tcl_Interp* interp)
  {
    vtkOstrelTestModuleTrace("init");
    // Objects that a script creates go through vtkTclNewInstance instead of the exported
    // factories, so "gui factory" and "logic factory" in the trace stand for calls of those
    // exports.
    vtkTclCreateNew(interp, "vtkOstrelTestModuleGUI", vtkTclNewInstance<vtkOstrelTestModuleGUI>,
      vtkOstrelTestModuleGUICommand);
    vtkTclCreateNew(interp, "vtkOstrelTestModuleLogic", vtkTclNewInstance<vtkOstrelTestModuleLogic>,
      vtkOstrelTestModuleLogicCommand);
    // The command needs no client data and no delete procedure, since it keeps no state of its
    // own.
    Tcl_CreateObjCommand(interp, "::ostreltest::trace", TraceCommand, nullptr, nullptr);
    // The return code is passed on: if another, conflicting version of the package is already
    // provided, the initialiser fails.
    return Tcl_PkgProvide(interp, "OstrelTestModule", "1.0");
  }
}
