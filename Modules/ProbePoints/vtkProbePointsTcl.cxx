// Method tables of the ProbePoints classes and the package initialiser.
// Dispatch, conversions and the built-in sub-commands come from the shared
// binding; calls these tables do not know go on to the host's dispatchers.
#include "vtkProbePointsTcl.h"

#include "vtkProbePointsGUI.h"
#include "vtkProbePointsLogic.h"

#include "vtkOstrelBaseGUITcl.h"
#include "vtkOstrelBaseLogicTcl.h"
#include "vtkOstrelInteractorStyle.h"
#include "vtkOstrelLogic.h"

using R = vtkTclResult;
using A = vtkTclArg;

// Scripts can empty a list and append points through this table. The logic's
// GetNewFiducialMeasure, which answers through three float pointers, has no entry; the sub-command
// of that name belongs to the GUI table further down.
static vtkTclClassBinding vtkProbePointsLogicBinding()
{
  using T = vtkProbePointsLogic;
  // An entry gives the sub-command name, the argument kinds, the signature text and the call. The
  // indices used in the call count through the kinds from 0, so for AddFiducial 0 is the list ID,
  // 1 the label and 2 to 4 are x, y and z. A changed kind list needs the same change in its
  // lambda.
  return vtkTclBind<T>("vtkProbePointsLogic", "vtkOstrelModuleLogic",
    vtkOstrelModuleLogicCppCommand,
    {
      { "ResetAllFiducials", { A::String() }, "void ResetAllFiducials (const char *ID);",
        [](vtkTclCall& c) {
          c.This<T>()->ResetAllFiducials(c.String(0));
          return R::None();
        } },
      { "AddFiducial", { A::String(), A::String(), A::Float(), A::Float(), A::Float() },
        "void AddFiducial (const char *ID, char *name, float x, float y, float z);",
        [](vtkTclCall& c) {
          // The label is only read; the logic's signature is not const.
          c.This<T>()->AddFiducial(c.String(0), const_cast<char*>(c.String(1)), c.Float(2),
            c.Float(3), c.Float(4));
          return R::None();
        } },
    });
}
// The macro takes the binding function by name and has to stand after it;
// vtkProbePointsLogicCommand, which Probepoints_Init registers, comes from here.
VTK_TCL_CLASS_COMMANDS(vtkProbePointsLogic, vtkProbePointsLogicBinding)

// A method of the GUI without arguments or result.
#define PROBEPOINTS_GUI_VOID(name, signature)                                                      \
  {                                                                                                \
    #name, {}, signature, [](vtkTclCall& c) {                                                      \
      c.This<vtkProbePointsGUI>()->name();                                                         \
      return R::None();                                                                            \
    }                                                                                              \
  }

static vtkTclClassBinding vtkProbePointsGUIBinding()
{
  using T = vtkProbePointsGUI;
  // PROBEPOINTS_GUI_VOID uses one token both as the sub-command name and as the method it calls,
  // so renaming such a method in C++ also renames the command that scripts use.
  return vtkTclBind<T>("vtkProbePointsGUI", "vtkOstrelModuleGUI", vtkOstrelModuleGUICppCommand,
    {
      { "GetLogic", {}, "vtkProbePointsLogic *GetLogic ();",
        [](vtkTclCall& c) { return R::Object(c.This<T>()->GetLogic(), "vtkProbePointsLogic"); } },
      { "SetModuleLogic", { A::Object("vtkOstrelLogic") },
        "void SetModuleLogic (vtkOstrelLogic *logic);this SetLogic vtkObjectPointer this Logic "
        "logic ",
        [](vtkTclCall& c) {
          // The class named in A::Object and the template argument of c.Object must stay the same
          // class, because the first describes the argument and the second decides the pointer
          // type handed on.
          c.This<T>()->SetModuleLogic(c.Object<vtkOstrelLogic>(0));
          return R::None();
        } },
      { "GetCategory", {}, "const char *GetCategory () const;return ",
        [](vtkTclCall& c) { return R::String(c.This<T>()->GetCategory()); } },
      PROBEPOINTS_GUI_VOID(Init, "void Init ();"),
      PROBEPOINTS_GUI_VOID(Enter, "virtual void Enter ();"),
      PROBEPOINTS_GUI_VOID(Exit, "virtual void Exit ();"),
      PROBEPOINTS_GUI_VOID(AddGUIObservers, "virtual void AddGUIObservers ();"),
      PROBEPOINTS_GUI_VOID(RemoveGUIObservers, "virtual void RemoveGUIObservers ();"),
      PROBEPOINTS_GUI_VOID(AddLogicObservers, "void AddLogicObservers ();"),
      PROBEPOINTS_GUI_VOID(RemoveLogicObservers, "void RemoveLogicObservers ();"),
      PROBEPOINTS_GUI_VOID(ProcessTimerEvents, "void ProcessTimerEvents ();"),
      { "HandleMouseEvent", { A::Object("vtkOstrelInteractorStyle") },
        "void HandleMouseEvent (vtkOstrelInteractorStyle *style);",
        [](vtkTclCall& c) {
          c.This<T>()->HandleMouseEvent(c.Object<vtkOstrelInteractorStyle>(0));
          return R::None();
        } },
      PROBEPOINTS_GUI_VOID(BuildGUI, "virtual void BuildGUI ();"),
      PROBEPOINTS_GUI_VOID(BuildGUIForHelpFrame, "void BuildGUIForHelpFrame ();"),
      PROBEPOINTS_GUI_VOID(BuildGUIForFiducialListNode, "void BuildGUIForFiducialListNode ();"),
      PROBEPOINTS_GUI_VOID(BuildGUIForTrackerInfo, "void BuildGUIForTrackerInfo ();"),
      PROBEPOINTS_GUI_VOID(UpdateAll, "void UpdateAll ();"),
      PROBEPOINTS_GUI_VOID(ResetFiducialList, "void ResetFiducialList ();"),
      PROBEPOINTS_GUI_VOID(GetNewFiducialMeasure, "void GetNewFiducialMeasure ();"),
      PROBEPOINTS_GUI_VOID(SaveFiducialList, "void SaveFiducialList ();"),
    },
    /*newAfter*/ "GetCategory");
}
VTK_TCL_CLASS_COMMANDS(vtkProbePointsGUI, vtkProbePointsGUIBinding)

extern "C" int Probepoints_Init(Tcl_Interp* interp)
{
  // Ties the class name to a function that makes an instance and to the command function that
  // serves it. Both classes must be registered before scripts can create either by name.
  vtkTclCreateNew(interp, "vtkProbePointsLogic", vtkTclNewInstance<vtkProbePointsLogic>,
    vtkProbePointsLogicCommand);
  vtkTclCreateNew(
    interp, "vtkProbePointsGUI", vtkTclNewInstance<vtkProbePointsGUI>, vtkProbePointsGUICommand);
  // From here on "package require ProbePoints" in this interpreter is met without another load.
  // The version is repeated in the header's documentation, so change both together.
  Tcl_PkgProvide(interp, "ProbePoints", "5.6");
  return TCL_OK;
}

// Tcl's load calls this entry point instead of Probepoints_Init when the target is a safe
// interpreter, and refuses the load if the library has none. Both kinds of interpreter get the
// same commands.
extern "C" int Probepoints_SafeInit(Tcl_Interp* interp)
{
  return Probepoints_Init(interp);
}
