// Method tables of the Tracker module's classes and the package initialiser.
#include "vtkTrackerTcl.h"

#include "vtkKWWidgetsTcl.h"
#include "vtkOstrelBaseGUITcl.h"
#include "vtkOstrelBaseLogicTcl.h"
#include "vtkOstrelLoadableModule.h"
#include "vtkTrackerDeviceMenu.h"
#include "vtkTrackerGUI.h"
#include "vtkTrackerLogic.h"

#include "vtkKWCheckButton.h"
#include "vtkKWEntryWithLabel.h"
#include "vtkKWLabel.h"
#include "vtkKWMultiColumnList.h"
#include "vtkKWPushButton.h"
#include "vtkTRKIGTLinkStream.h"
#include "vtkXDOCTrackerNode.h"

#include <cstdio>

using R = vtkTclResult;
using A = vtkTclArg;

namespace
{
template <class T>
vtkTclResult Widget(T* w, const char* className)
{
  return R::Object(w, className);
}
}

static vtkTclClassBinding vtkTrackerGUIBinding()
{
  using T = vtkTrackerGUI;
  return vtkTclBind<T>("vtkTrackerGUI", "vtkOstrelModuleGUI", vtkOstrelModuleGUICppCommand,
    {
      { "GetLogic", {}, "vtkTrackerLogic *GetLogic ();",
        [](vtkTclCall& c) { return R::Object(c.This<T>()->GetLogic(), "vtkTrackerLogic"); } },
      { "GetHostEntry", {}, "vtkKWEntryWithLabel *GetHostEntry ();",
        [](vtkTclCall& c) { return Widget(c.This<T>()->GetHostEntry(), "vtkKWEntryWithLabel"); } },
      { "GetPortEntry", {}, "vtkKWEntryWithLabel *GetPortEntry ();",
        [](vtkTclCall& c) { return Widget(c.This<T>()->GetPortEntry(), "vtkKWEntryWithLabel"); } },
      { "GetConnectButton", {}, "vtkKWPushButton *GetConnectButton ();",
        [](vtkTclCall& c) { return Widget(c.This<T>()->GetConnectButton(), "vtkKWPushButton"); } },
      { "GetDisconnectButton", {}, "vtkKWPushButton *GetDisconnectButton ();",
        [](vtkTclCall& c) { return Widget(c.This<T>()->GetDisconnectButton(), "vtkKWPushButton"); } },
      { "GetStateLabel", {}, "vtkKWLabel *GetStateLabel ();",
        [](vtkTclCall& c) { return Widget(c.This<T>()->GetStateLabel(), "vtkKWLabel"); } },
      { "GetToolsList", {}, "vtkKWMultiColumnList *GetToolsList ();",
        [](vtkTclCall& c) { return Widget(c.This<T>()->GetToolsList(), "vtkKWMultiColumnList"); } },
      { "GetDeviceMenu", {}, "vtkTrackerDeviceMenu *GetDeviceMenu ();",
        [](vtkTclCall& c) { return Widget(c.This<T>()->GetDeviceMenu(), "vtkTrackerDeviceMenu"); } },
      { "GetShowLocatorButton", {}, "vtkKWCheckButton *GetShowLocatorButton ();",
        [](vtkTclCall& c) { return Widget(c.This<T>()->GetShowLocatorButton(), "vtkKWCheckButton"); } },
      { "GetReferenceMenu", {}, "vtkTrackerDeviceMenu *GetReferenceMenu ();",
        [](vtkTclCall& c) { return Widget(c.This<T>()->GetReferenceMenu(), "vtkTrackerDeviceMenu"); } },
      { "GetRecordButton", {}, "vtkKWPushButton *GetRecordButton ();",
        [](vtkTclCall& c) { return Widget(c.This<T>()->GetRecordButton(), "vtkKWPushButton"); } },
      { "GetRecordingLabel", {}, "vtkKWLabel *GetRecordingLabel ();",
        [](vtkTclCall& c) { return Widget(c.This<T>()->GetRecordingLabel(), "vtkKWLabel"); } },
      { "GetPivotToolMenu", {}, "vtkTrackerDeviceMenu *GetPivotToolMenu ();",
        [](vtkTclCall& c) { return Widget(c.This<T>()->GetPivotToolMenu(), "vtkTrackerDeviceMenu"); } },
      { "GetPivotTimeEntry", {}, "vtkKWEntryWithLabel *GetPivotTimeEntry ();",
        [](vtkTclCall& c) { return Widget(c.This<T>()->GetPivotTimeEntry(), "vtkKWEntryWithLabel"); } },
      { "GetPivotThresholdEntry", {}, "vtkKWEntryWithLabel *GetPivotThresholdEntry ();",
        [](vtkTclCall& c) { return Widget(c.This<T>()->GetPivotThresholdEntry(), "vtkKWEntryWithLabel"); } },
      { "GetPivotStartButton", {}, "vtkKWPushButton *GetPivotStartButton ();",
        [](vtkTclCall& c) { return Widget(c.This<T>()->GetPivotStartButton(), "vtkKWPushButton"); } },
      { "GetPivotApplyButton", {}, "vtkKWPushButton *GetPivotApplyButton ();",
        [](vtkTclCall& c) { return Widget(c.This<T>()->GetPivotApplyButton(), "vtkKWPushButton"); } },
      { "GetPivotStateLabel", {}, "vtkKWLabel *GetPivotStateLabel ();",
        [](vtkTclCall& c) { return Widget(c.This<T>()->GetPivotStateLabel(), "vtkKWLabel"); } },
      { "GetPivotResultLabel", {}, "vtkKWLabel *GetPivotResultLabel ();",
        [](vtkTclCall& c) { return Widget(c.This<T>()->GetPivotResultLabel(), "vtkKWLabel"); } },
      { "GetPivotVerdictLabel", {}, "vtkKWLabel *GetPivotVerdictLabel ();",
        [](vtkTclCall& c) { return Widget(c.This<T>()->GetPivotVerdictLabel(), "vtkKWLabel"); } },
      { "GetPivotSavedLabel", {}, "vtkKWLabel *GetPivotSavedLabel ();",
        [](vtkTclCall& c) { return Widget(c.This<T>()->GetPivotSavedLabel(), "vtkKWLabel"); } },
      { "GetPivotProgressBar", {}, "const char *GetPivotProgressBar ();",
        [](vtkTclCall& c) { return R::String(c.This<T>()->GetPivotProgressBar()); } },
      { "StartRecording", { A::String() }, "int StartRecording (const char *path);",
        [](vtkTclCall& c) { return R::Int(c.This<T>()->StartRecording(c.String(0))); } },
      { "GetCategory", {}, "virtual const char *GetCategory () const;",
        [](vtkTclCall& c) { return R::String(c.This<T>()->GetCategory()); } },
    });
}
VTK_TCL_CLASS_COMMANDS(vtkTrackerGUI, vtkTrackerGUIBinding)

static vtkTclClassBinding vtkTrackerLogicBinding()
{
  using T = vtkTrackerLogic;
  return vtkTclBind<T>("vtkTrackerLogic", "vtkOstrelModuleLogic", vtkOstrelModuleLogicCppCommand,
    {
      { "GetStream", {}, "vtkTRKIGTLinkStream *GetStream ();",
        [](vtkTclCall& c) { return R::Object(c.This<T>()->GetStream(), "vtkTRKIGTLinkStream"); } },
      { "Connect", { A::String(), A::String() }, "const char *Connect (const char *host, const char *port);",
        [](vtkTclCall& c) { return R::String(c.This<T>()->Connect(c.String(0), c.String(1)).c_str()); } },
      { "Disconnect", {}, "void Disconnect ();",
        [](vtkTclCall& c) {
          c.This<T>()->Disconnect();
          return R::None();
        } },
      { "SetShowLocator", { A::Int() }, "void SetShowLocator (int on);",
        [](vtkTclCall& c) {
          c.This<T>()->SetShowLocator(c.Int(0));
          return R::None();
        } },
      { "GetShowLocator", {}, "int GetShowLocator ();",
        [](vtkTclCall& c) { return R::Int(c.This<T>()->GetShowLocator()); } },
      { "GetLocatorModelID", {}, "const char *GetLocatorModelID ();",
        [](vtkTclCall& c) { return R::String(c.This<T>()->GetLocatorModelID()); } },
      { "GetPoseRate", {}, "double GetPoseRate ();",
        [](vtkTclCall& c) { return R::Double(c.This<T>()->GetPoseRate()); } },
      { "GetLocatorGreyed", {}, "int GetLocatorGreyed ();",
        [](vtkTclCall& c) { return R::Int(c.This<T>()->GetLocatorGreyed()); } },
      { "GetNewestPoseAge", {}, "double GetNewestPoseAge ();",
        [](vtkTclCall& c) { return R::Double(c.This<T>()->GetNewestPoseAge()); } },
      { "StartPivotCalibration", { A::String(), A::Double() },
        "const char *StartPivotCalibration (const char *tool, double seconds);",
        [](vtkTclCall& c) {
          return R::String(c.This<T>()->StartPivotCalibration(c.String(0), c.Double(1)).c_str());
        } },
      { "StopPivotCalibration", {}, "void StopPivotCalibration ();",
        [](vtkTclCall& c) {
          c.This<T>()->StopPivotCalibration();
          return R::None();
        } },
      { "GetPivotRunning", {}, "int GetPivotRunning ();",
        [](vtkTclCall& c) { return R::Int(c.This<T>()->GetPivotRunning()); } },
      { "GetPivotNumberOfPoses", {}, "int GetPivotNumberOfPoses ();",
        [](vtkTclCall& c) { return R::Int(c.This<T>()->GetPivotNumberOfPoses()); } },
      { "GetPivotState", {}, "const char *GetPivotState ();",
        [](vtkTclCall& c) { return R::String(c.This<T>()->GetPivotState()); } },
      { "GetPivotResultValid", {}, "int GetPivotResultValid ();",
        [](vtkTclCall& c) { return R::Int(c.This<T>()->GetPivotResultValid()); } },
      { "ApplyPivotCalibration", {}, "const char *ApplyPivotCalibration ();",
        [](vtkTclCall& c) { return R::String(c.This<T>()->ApplyPivotCalibration().c_str()); } },
      { "GetTipNodeID", {}, "const char *GetTipNodeID ();",
        [](vtkTclCall& c) { return R::String(c.This<T>()->GetTipNodeID()); } },
      // {tip offset} {pivot point} rms poses of the calibration of the tool
      // kept in the parameter node; empty when it has none.
      { "GetSavedCalibration", { A::String() }, "const char *GetSavedCalibration (const char *tool);",
        [](vtkTclCall& c) {
          vtkXDOCTrackerNode* node = c.This<T>()->GetParameterNode();
          vtkXDOCTrackerNode::Calibration k;
          std::string out;
          if (node && node->GetCalibration(c.String(0), k))
          {
            char text[512];
            std::snprintf(text, sizeof(text), "{%.17g %.17g %.17g} {%.17g %.17g %.17g} %.17g %d",
              k.TipOffset[0], k.TipOffset[1], k.TipOffset[2], k.PivotPoint[0], k.PivotPoint[1],
              k.PivotPoint[2], k.RMSError, k.NumberOfPoses);
            out = text;
          }
          return R::String(out.c_str());
        } },
    });
}
VTK_TCL_CLASS_COMMANDS(vtkTrackerLogic, vtkTrackerLogicBinding)

static vtkTclClassBinding vtkTrackerDeviceMenuBinding()
{
  using T = vtkTrackerDeviceMenu;
  return vtkTclBind<T>("vtkTrackerDeviceMenu", "vtkKWWidget", vtkKWWidgetCppCommand,
    {
      { "Select", { A::String() }, "void Select (const char *value);",
        [](vtkTclCall& c) {
          c.This<T>()->Select(c.String(0));
          return R::None();
        } },
      { "GetValue", {}, "const char *GetValue ();",
        [](vtkTclCall& c) { return R::String(c.This<T>()->GetValue().c_str()); } },
      { "GetValues", {}, "const char *GetValues ();",
        [](vtkTclCall& c) {
          Tcl_Obj* list = Tcl_NewListObj(0, nullptr);
          for (const std::string& v : c.This<T>()->GetValues())
          {
            Tcl_ListObjAppendElement(nullptr, list, Tcl_NewStringObj(v.c_str(), static_cast<int>(v.size())));
          }
          Tcl_SetObjResult(c.Interp, list);
          return R::Raw();
        } },
    });
}
VTK_TCL_CLASS_COMMANDS(vtkTrackerDeviceMenu, vtkTrackerDeviceMenuBinding)


VTK_OSTREL_LOADABLE_MODULE_FACTORIES(vtkTrackerGUI, vtkTrackerLogic)

extern "C"
{
  int Tracker_Init(Tcl_Interp* interp)
  {
    // The logic hands out its stream, whose class command TRKIGTLink brings.
    if (!Tcl_PkgRequire(interp, "TRKIGTLink", "1.0", 0))
    {
      return TCL_ERROR;
    }
    vtkTclCreateNew(interp, "vtkTrackerGUI", GetLoadableModuleGUI, vtkTrackerGUICommand);
    vtkTclCreateNew(interp, "vtkTrackerLogic", vtkTclNewInstance<vtkTrackerLogic>, vtkTrackerLogicCommand);
    vtkTclCreateNew(
      interp, "vtkTrackerDeviceMenu", vtkTclNewInstance<vtkTrackerDeviceMenu>, vtkTrackerDeviceMenuCommand);
    Tcl_PkgProvide(interp, "Tracker", "5.6");
    return TCL_OK;
  }

  int Tracker_SafeInit(Tcl_Interp* interp)
  {
    return Tracker_Init(interp);
  }
}
