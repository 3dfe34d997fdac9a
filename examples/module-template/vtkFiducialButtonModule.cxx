// What the host looks up in the plug-in by name: the two factories (one
// macro line) and the Tcl initialiser named in FiducialButton.xml. The
// description text and GetLoadableModuleDescription are generated from the
// XML file by ostrel_add_module.
#include "vtkFiducialButtonGUI.h"
#include "vtkFiducialButtonLogic.h"

#include "vtkKWPushButton.h"
#include "vtkOstrelBaseGUITcl.h"
#include "vtkOstrelBaseLogicTcl.h"
#include "vtkOstrelLoadableModule.h"
#include "vtkTclClassBinding.h"

using R = vtkTclResult;

// Scripts reach the classes through Tcl: every call the tables do not know
// goes on to the host's dispatchers of the base classes.
static vtkTclClassBinding vtkFiducialButtonLogicBinding()
{
  using T = vtkFiducialButtonLogic;
  return vtkTclBind<T>("vtkFiducialButtonLogic", "vtkOstrelModuleLogic",
    vtkOstrelModuleLogicCppCommand,
    {
      { "AddFiducialAtProbeTip", {}, "int AddFiducialAtProbeTip ();",
        [](vtkTclCall& c) { return R::Int(c.This<T>()->AddFiducialAtProbeTip()); } },
    });
}
VTK_TCL_CLASS_COMMANDS(vtkFiducialButtonLogic, vtkFiducialButtonLogicBinding)

static vtkTclClassBinding vtkFiducialButtonGUIBinding()
{
  using T = vtkFiducialButtonGUI;
  return vtkTclBind<T>("vtkFiducialButtonGUI", "vtkOstrelModuleGUI",
    vtkOstrelModuleGUICppCommand,
    {
      { "GetLogic", {}, "vtkFiducialButtonLogic *GetLogic ();",
        [](vtkTclCall& c) { return R::Object(c.This<T>()->GetLogic(), "vtkFiducialButtonLogic"); } },
      { "GetAddButton", {}, "vtkKWPushButton *GetAddButton ();",
        [](vtkTclCall& c) { return R::Object(c.This<T>()->GetAddButton(), "vtkKWPushButton"); } },
    });
}
VTK_TCL_CLASS_COMMANDS(vtkFiducialButtonGUI, vtkFiducialButtonGUIBinding)

VTK_OSTREL_LOADABLE_MODULE_FACTORIES(vtkFiducialButtonGUI, vtkFiducialButtonLogic)

extern "C"
{
  int Fiducialbutton_Init(Tcl_Interp* interp)
  {
    vtkTclCreateNew(interp, "vtkFiducialButtonLogic", vtkTclNewInstance<vtkFiducialButtonLogic>,
      vtkFiducialButtonLogicCommand);
    vtkTclCreateNew(interp, "vtkFiducialButtonGUI", vtkTclNewInstance<vtkFiducialButtonGUI>,
      vtkFiducialButtonGUICommand);
    Tcl_PkgProvide(interp, "FiducialButton", "1.0");
    return TCL_OK;
  }

  int Fiducialbutton_SafeInit(Tcl_Interp* interp)
  {
    return Fiducialbutton_Init(interp);
  }
}
