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

using R = vtkTclResult;
using A = vtkTclArg;

namespace
{
// Entries for widget getters go through here so that a pointer of any widget class can be passed
// on. Nothing ties className to T: the name is a literal beside each getter, so a getter that
// changes its return type needs its literal changed too.
template <class T>
vtkTclResult Widget(T* w, const char* className)
{
  return R::Object(w, className);
}
}

// Each entry holds the method's name, the kinds of its arguments, its signature as text and a
// lambda that makes the call. The index given to c.String or c.Int is the position in the argument
// list, so StartRecording, with its one A::String(), reads c.String(0). The signature text is
// separate from the C++ declaration and has to be kept in step by hand.
static vtkTclClassBinding vtkTrackerGUIBinding()
{
  using T = vtkTrackerGUI;
  // The parent class is given twice, as a name and as a command function. The two have to stand
  // for the same class.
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
  // Connect hands back a string object although its signature text says const char *, so c_str()
  // turns it into what R::String takes. Its port is passed on as text too, and no number is parsed
  // here.
  return vtkTclBind<T>("vtkTrackerLogic", "vtkOstrelModuleLogic", vtkOstrelModuleLogicCppCommand,
    {
      { "GetStream", {}, "vtkTRKIGTLinkStream *GetStream ();",
        [](vtkTclCall& c) { return R::Object(c.This<T>()->GetStream(), "vtkTRKIGTLinkStream"); } },
      { "Connect", { A::String(), A::String() }, "const char *Connect (const char *host, const char *port);",
        [](vtkTclCall& c) { return R::String(c.This<T>()->Connect(c.String(0), c.String(1)).c_str()); } },
      { "Disconnect", {}, "void Disconnect ();",
        [](vtkTclCall& c) {
          // The call has no value to give, so it stands as its own statement and R::None() is
          // returned in its place.
          c.This<T>()->Disconnect();
          return R::None();
        } },
      { "SetShowLocator", { A::Int() }, "void SetShowLocator (int on);",
        [](vtkTclCall& c) {
          // The integer goes to the logic as Tcl gave it. Any limit on its range has to be kept by
          // SetShowLocator.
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
          // The value goes on as given, with no check here that it is one of those GetValues
          // lists.
          c.This<T>()->Select(c.String(0));
          return R::None();
        } },
      { "GetValue", {}, "const char *GetValue ();",
        [](vtkTclCall& c) { return R::String(c.This<T>()->GetValue().c_str()); } },
      { "GetValues", {}, "const char *GetValues ();",
        [](vtkTclCall& c) {
          // A Tcl list object keeps each value one element whatever characters it holds: the
          // values Probe and Needle 1 give a list of two, where text joined with spaces would read
          // as three words. An empty set of values gives an empty list, not an error.
          Tcl_Obj* list = Tcl_NewListObj(0, nullptr);
          for (const std::string& v : c.This<T>()->GetValues())
          {
            // The null interpreter means that no error text would be left behind. The append
            // cannot fail for want of a list, because the object was made as one just above and
            // nothing else shares it yet.
            Tcl_ListObjAppendElement(nullptr, list, Tcl_NewStringObj(v.c_str(), static_cast<int>(v.size())));
          }
          // The new list has no reference of its own until the interpreter takes it as its result.
          // R::Raw() is then returned instead of a value, since the result is already in place.
          Tcl_SetObjResult(c.Interp, list);
          return R::Raw();
        } },
    });
}
VTK_TCL_CLASS_COMMANDS(vtkTrackerDeviceMenu, vtkTrackerDeviceMenuBinding)


VTK_OSTREL_LOADABLE_MODULE_FACTORIES(vtkTrackerGUI, vtkTrackerLogic)

extern "C"
{
  // Runs once per interpreter that loads the package. The requirement comes first, so a failure
  // leaves none of the three classes registered, and the package is provided only after all of
  // them are. The C linkage keeps the plain symbol name by which the function is looked up.
  int Tracker_Init(Tcl_Interp* interp)
  {
    // The logic hands out its stream, whose class command TRKIGTLink brings.
    if (!Tcl_PkgRequire(interp, "TRKIGTLink", "1.0", 0))
    {
      // Tcl_PkgRequire has already left its message in the interpreter, so the error code is
      // enough. The 0 in that call asks for a compatible version, not an exact one: 1.2 would do
      // for 1.0, 2.0 would not.
      return TCL_ERROR;
    }
    // The panel is made by the same factory the host uses, so both ways of creating it share one
    // path. The other two classes use the generic vtkTclNewInstance.
    vtkTclCreateNew(interp, "vtkTrackerGUI", GetLoadableModuleGUI, vtkTrackerGUICommand);
    vtkTclCreateNew(interp, "vtkTrackerLogic", vtkTclNewInstance<vtkTrackerLogic>, vtkTrackerLogicCommand);
    vtkTclCreateNew(
      interp, "vtkTrackerDeviceMenu", vtkTclNewInstance<vtkTrackerDeviceMenu>, vtkTrackerDeviceMenuCommand);
    // A later package require of Tracker in this interpreter is met by this line without loading
    // again.
    Tcl_PkgProvide(interp, "Tracker", "5.6");
    return TCL_OK;
  }

  // Tcl's load calls this name instead when the target interpreter is a safe one. It forwards
  // everything, so a class registered in Tracker_Init becomes available in safe interpreters as
  // well.
  int Tracker_SafeInit(Tcl_Interp* interp)
  {
    return Tracker_Init(interp);
  }
}
