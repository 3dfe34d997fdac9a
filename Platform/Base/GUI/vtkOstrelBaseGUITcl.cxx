// Method tables of the base GUI classes and the "OstrelBaseGUI" package.
#include "vtkOstrelBaseGUITcl.h"

#include "vtkKWFrame.h"
#include "vtkKWIcon.h"
#include "vtkKWLabel.h"
#include "vtkKWScrolledFrame.h"
#include "vtkKWText.h"
#include "vtkKWUserInterfacePanel.h"
#include "vtkKWWidgetsPackage.h"
#include "vtkKWWidgetsTcl.h"
#include "vtkKWWindow.h"
#include "vtkOstrelApplication.h"
#include "vtkOstrelApplicationGUI.h"
#include "vtkOstrelApplicationLogic.h"
#include "vtkOstrelBaseAcknowledgementLogoIcons.h"
#include "vtkOstrelBaseLogicTcl.h"
#include "vtkOstrelComponentGUI.h"
#include "vtkOstrelInteractorStyle.h"
#include "vtkOstrelModuleCollapsibleFrame.h"
#include "vtkOstrelModuleGUI.h"
#include "vtkOstrelModuleLogic.h"
#include "vtkOstrelNodeSelectorWidget.h"
#include "vtkXDOCNode.h"
#include "vtkXDOCScene.h"
#include "vtkXDOCTcl.h"

#include <vtkCommand.h>
#include <vtkIntArray.h>

#include <cstdlib>
#include <sstream>

namespace
{
using A = vtkTclArg;
using R = vtkTclResult;

// Tcl has no null object: "" stands for it where a method takes one.
const char* NullOrText(const char* word)
{
  // The pointer is tested before it is dereferenced, so a null word and an empty one both come
  // back as nullptr. Any other word is returned as the same pointer, not a copy, and is valid only
  // as long as the argument it came from. For example "" gives nullptr, while "Volumes" gives back
  // "Volumes".
  return (word && *word) ? word : nullptr;
}

// Builds the error for the string rows of the setters that also have an object row. Those rows
// call it only for a non-empty word, because "" is their way to pass null. With the word "foo" and
// what set to "scene" the script sees: no scene named "foo". Both arguments must be non-null,
// since they are joined into a std::string.
R NotNull(const char* word, const char* what)
{
  return R::Error(std::string("no ") + what + " named \"" + word + "\"");
}

// Each row gives the method name, the argument kinds, the C++ signature as text and a lambda that
// makes the call. The lambdas capture nothing and get the object and the words from the vtkTclCall
// alone. Argument indexes start at 0 and must agree with the kinds listed in the same row. The two
// setters SetXDOCScene and SetAndObserveXDOCScene each have two rows, one for an object and one
// for a string, so that a script can also clear the scene.
vtkTclClassBinding ComponentGUIBinding()
{
  using G = vtkOstrelComponentGUI;
  // The name and command of the base class passed here must be those of the direct C++ base,
  // vtkKWObject, so that methods without a row in this table are looked for there.
  return vtkTclBind<G>("vtkOstrelComponentGUI", "vtkKWObject", vtkKWObjectCppCommand, {
    { "AddGUIObservers", {}, "virtual void AddGUIObservers ();",
      [](vtkTclCall& c) { c.This<G>()->AddGUIObservers(); return R::None(); } },
    { "RemoveGUIObservers", {}, "virtual void RemoveGUIObservers ();",
      [](vtkTclCall& c) { c.This<G>()->RemoveGUIObservers(); return R::None(); } },
    { "BuildGUI", {}, "virtual void BuildGUI ();",
      [](vtkTclCall& c) { c.This<G>()->BuildGUI(); return R::None(); } },
    { "TearDownGUI", {}, "virtual void TearDownGUI ();",
      [](vtkTclCall& c) { c.This<G>()->TearDownGUI(); return R::None(); } },
    { "SetGUIName", { A::String() }, "virtual void SetGUIName (const char *name);",
      [](vtkTclCall& c) { c.This<G>()->SetGUIName(c.String(0)); return R::None(); } },
    { "GetGUIName", {}, "virtual char *GetGUIName ();",
      [](vtkTclCall& c) { return R::String(c.This<G>()->GetGUIName()); } },
    { "GetXDOCScene", {}, "vtkXDOCScene *GetXDOCScene ();",
      [](vtkTclCall& c) { return R::Object(c.This<G>()->GetXDOCScene(), "vtkXDOCScene"); } },
    { "SetXDOCScene", { A::Object("vtkXDOCScene") }, "virtual void SetXDOCScene (vtkXDOCScene *scene);",
      [](vtkTclCall& c) { c.This<G>()->SetXDOCScene(c.Object<vtkXDOCScene>(0)); return R::None(); } },
    { "SetXDOCScene", { A::String() }, "virtual void SetXDOCScene (vtkXDOCScene *scene);",
      [](vtkTclCall& c) {
        // A non-empty word in this row did not name a scene. It is answered with an error before
        // the setter is reached, so a mistyped name leaves the current scene in place instead of
        // clearing it.
        if (*c.String(0))
        {
          return NotNull(c.String(0), "scene");
        }
        // Only the empty word gets here, so SetXDOCScene "" is how a script lets go of the scene.
        c.This<G>()->SetXDOCScene(nullptr);
        return R::None();
      } },
    { "SetAndObserveXDOCScene", { A::Object("vtkXDOCScene") },
      "virtual void SetAndObserveXDOCScene (vtkXDOCScene *scene);",
      [](vtkTclCall& c) { c.This<G>()->SetAndObserveXDOCScene(c.Object<vtkXDOCScene>(0)); return R::None(); } },
    { "SetAndObserveXDOCScene", { A::String() }, "virtual void SetAndObserveXDOCScene (vtkXDOCScene *scene);",
      [](vtkTclCall& c) {
        // The same rule as for SetXDOCScene: a word that names nothing is an error and changes
        // nothing, and only "" goes on to the setter with null.
        if (*c.String(0))
        {
          return NotNull(c.String(0), "scene");
        }
        c.This<G>()->SetAndObserveXDOCScene(nullptr);
        return R::None();
      } },
    { "CollectRevisions", {}, "virtual void CollectRevisions (ostream &os);",
      [](vtkTclCall& c) {
        // A script has no ostream to hand over, so the C++ parameter is left out of the Tcl call
        // and a local stream collects the lines, which become the result of the command.
        std::ostringstream os;
        c.This<G>()->CollectRevisions(os);
        // The string made by os.str() lives until the end of this return expression. The pointer
        // from c_str() must not be used after that, so the two calls cannot be split by keeping
        // only the pointer in a variable.
        return R::String(os.str().c_str());
      } },
  });
}

// Flags cross into Tcl as integers: GetBuilt and GetVisited return 1 or 0, and their setters treat
// every non-zero number as true, so SetBuilt 5 followed by GetBuilt would hand true to the setter
// and not the number 5. SetModuleLogic accepts the wider type vtkOstrelLogic, whereas
// GetModuleLogic reports a vtkOstrelModuleLogic. NewObservableEvents goes through R::OwnedObject
// because a New method hands its caller a reference; the plain getters use R::Object.
vtkTclClassBinding ModuleGUIBinding()
{
  using G = vtkOstrelModuleGUI;
  // The base is vtkOstrelComponentGUI, so scene handling, the GUI name and the build and observer
  // methods are not repeated here. A row added here with the name of a base row should keep the
  // meaning that scripts know from the base.
  return vtkTclBind<G>("vtkOstrelModuleGUI", "vtkOstrelComponentGUI", vtkOstrelComponentGUICppCommand, {
    { "Enter", {}, "virtual void Enter ();",
      [](vtkTclCall& c) { c.This<G>()->Enter(); return R::None(); } },
    { "Exit", {}, "virtual void Exit ();",
      [](vtkTclCall& c) { c.This<G>()->Exit(); return R::None(); } },
    { "GetCategory", {}, "virtual const char *GetCategory () const;",
      [](vtkTclCall& c) { return R::String(c.This<G>()->GetCategory()); } },
    { "SetModuleLogic", { A::Object("vtkOstrelLogic") }, "virtual void SetModuleLogic (vtkOstrelLogic *logic);",
      [](vtkTclCall& c) { c.This<G>()->SetModuleLogic(c.Object<vtkOstrelLogic>(0)); return R::None(); } },
    { "GetModuleLogic", {}, "vtkOstrelModuleLogic *GetModuleLogic ();",
      [](vtkTclCall& c) { return R::Object(c.This<G>()->GetModuleLogic(), "vtkOstrelModuleLogic"); } },
    { "Init", {}, "virtual void Init ();",
      [](vtkTclCall& c) { c.This<G>()->Init(); return R::None(); } },
    { "NewObservableEvents", {}, "virtual vtkIntArray *NewObservableEvents ();",
      [](vtkTclCall& c) { return R::OwnedObject(c.This<G>()->NewObservableEvents(), "vtkIntArray"); } },
    { "GetUIPanel", {}, "vtkKWUserInterfacePanel *GetUIPanel ();",
      [](vtkTclCall& c) { return R::Object(c.This<G>()->GetUIPanel(), "vtkKWUserInterfacePanel"); } },
    { "SetUIPanel", { A::Object("vtkKWUserInterfacePanel") },
      "virtual void SetUIPanel (vtkKWUserInterfacePanel *panel);",
      [](vtkTclCall& c) { c.This<G>()->SetUIPanel(c.Object<vtkKWUserInterfacePanel>(0)); return R::None(); } },
    { "GetApplicationGUI", {}, "vtkOstrelApplicationGUI *GetApplicationGUI ();",
      [](vtkTclCall& c) { return R::Object(c.This<G>()->GetApplicationGUI(), "vtkOstrelApplicationGUI"); } },
    { "SetApplicationGUI", { A::Object("vtkOstrelApplicationGUI") },
      "virtual void SetApplicationGUI (vtkOstrelApplicationGUI *appGUI);",
      [](vtkTclCall& c) {
        // The object row is the only one for this setter, as it is for SetModuleLogic and
        // SetUIPanel. Unlike the scene setters, these have no string row that turns "" into null.
        c.This<G>()->SetApplicationGUI(c.Object<vtkOstrelApplicationGUI>(0));
        return R::None();
      } },
    { "BuildHelpAndAboutFrame", { A::Object("vtkKWWidget"), A::String(), A::String() },
      "void BuildHelpAndAboutFrame (vtkKWWidget *page, const char *help, const char *about);",
      [](vtkTclCall& c) {
        // Word 0 is the page widget, words 1 and 2 are the texts. The texts are passed without
        // NullOrText, so an empty help or about text arrives as "" and not as a null pointer.
        c.This<G>()->BuildHelpAndAboutFrame(c.Object<vtkKWWidget>(0), c.String(1), c.String(2));
        return R::None();
      } },
    { "GetHelpAndAboutFrame", {}, "vtkOstrelModuleCollapsibleFrame *GetHelpAndAboutFrame ();",
      [](vtkTclCall& c) {
        return R::Object(c.This<G>()->GetHelpAndAboutFrame(), "vtkOstrelModuleCollapsibleFrame");
      } },
    { "GetHelpText", {}, "vtkKWText *GetHelpText ();",
      [](vtkTclCall& c) { return R::Object(c.This<G>()->GetHelpText(), "vtkKWText"); } },
    { "GetAboutText", {}, "vtkKWText *GetAboutText ();",
      [](vtkTclCall& c) { return R::Object(c.This<G>()->GetAboutText(), "vtkKWText"); } },
    { "GetLogoFrame", {}, "vtkKWFrame *GetLogoFrame ();",
      [](vtkTclCall& c) { return R::Object(c.This<G>()->GetLogoFrame(), "vtkKWFrame"); } },
    { "GetAcknowledgementIcons", {}, "vtkOstrelBaseAcknowledgementLogoIcons *GetAcknowledgementIcons ();",
      [](vtkTclCall& c) {
        return R::Object(c.This<G>()->GetAcknowledgementIcons(), "vtkOstrelBaseAcknowledgementLogoIcons");
      } },
    { "CreateModuleEventBindings", {}, "virtual void CreateModuleEventBindings ();",
      [](vtkTclCall& c) { c.This<G>()->CreateModuleEventBindings(); return R::None(); } },
    { "ReleaseModuleEventBindings", {}, "virtual void ReleaseModuleEventBindings ();",
      [](vtkTclCall& c) { c.This<G>()->ReleaseModuleEventBindings(); return R::None(); } },
    { "GetModuleEventBindingsActive", {}, "int GetModuleEventBindingsActive ();",
      [](vtkTclCall& c) { return R::Int(c.This<G>()->GetModuleEventBindingsActive()); } },
    { "GetBuilt", {}, "bool GetBuilt ();",
      [](vtkTclCall& c) { return R::Int(c.This<G>()->GetBuilt() ? 1 : 0); } },
    { "SetBuilt", { A::Int() }, "void SetBuilt (bool);",
      [](vtkTclCall& c) { c.This<G>()->SetBuilt(c.Int(0) != 0); return R::None(); } },
    { "GetVisited", {}, "bool GetVisited ();",
      [](vtkTclCall& c) { return R::Int(c.This<G>()->GetVisited() ? 1 : 0); } },
    { "SetVisited", { A::Int() }, "void SetVisited (bool);",
      [](vtkTclCall& c) { c.This<G>()->SetVisited(c.Int(0) != 0); return R::None(); } },
  });
}

// The int results of SetLayout, AddModule and SelectModule are handed to the script as ordinary
// numbers. None of them is turned into a Tcl error here, so a script has to look at the value
// itself. Modules can be reached by index through GetNthModule and GetNthModuleLabel or by name
// through GetModule. SelectModule is the one row in this table that maps "" to null; GetModule,
// SetLayout and SetStatusText pass an empty word on as it is.
vtkTclClassBinding ApplicationGUIBinding()
{
  using G = vtkOstrelApplicationGUI;
  // The base is vtkOstrelComponentGUI and not vtkOstrelModuleGUI: the application GUI shares the
  // scene and observer methods with the modules, but has no Enter, Exit or module logic of its own
  // in this table.
  return vtkTclBind<G>("vtkOstrelApplicationGUI", "vtkOstrelComponentGUI", vtkOstrelComponentGUICppCommand, {
    { "GetMainOstrelWindow", {}, "vtkKWWindow *GetMainOstrelWindow ();",
      [](vtkTclCall& c) { return R::Object(c.This<G>()->GetMainOstrelWindow(), "vtkKWWindow"); } },
    { "SetStatusText", { A::String() }, "void SetStatusText (const char *text);",
      [](vtkTclCall& c) { c.This<G>()->SetStatusText(c.String(0)); return R::None(); } },
    { "GetApplicationLogic", {}, "vtkOstrelApplicationLogic *GetApplicationLogic ();",
      [](vtkTclCall& c) { return R::Object(c.This<G>()->GetApplicationLogic(), "vtkOstrelApplicationLogic"); } },
    { "SetApplicationLogic", { A::Object("vtkOstrelApplicationLogic") },
      "virtual void SetApplicationLogic (vtkOstrelApplicationLogic *logic);",
      [](vtkTclCall& c) {
        // The argument must be a vtkOstrelApplicationLogic, the same type that GetApplicationLogic
        // returns, so a value read with the getter can be passed straight back.
        c.This<G>()->SetApplicationLogic(c.Object<vtkOstrelApplicationLogic>(0));
        return R::None();
      } },
    { "GetInteractorStyle", {}, "vtkOstrelInteractorStyle *GetInteractorStyle ();",
      [](vtkTclCall& c) { return R::Object(c.This<G>()->GetInteractorStyle(), "vtkOstrelInteractorStyle"); } },
    { "GetViewFrame", {}, "vtkKWFrame *GetViewFrame ();",
      [](vtkTclCall& c) { return R::Object(c.This<G>()->GetViewFrame(), "vtkKWFrame"); } },
    { "GetViewWidgetName", {}, "const char *GetViewWidgetName ();",
      [](vtkTclCall& c) { return R::String(c.This<G>()->GetViewWidgetName()); } },
    { "GetSliceWidgetName", { A::Int() }, "const char *GetSliceWidgetName (int plane);",
      [](vtkTclCall& c) { return R::String(c.This<G>()->GetSliceWidgetName(c.Int(0))); } },
    { "GetViewMenuName", {}, "const char *GetViewMenuName ();",
      [](vtkTclCall& c) { return R::String(c.This<G>()->GetViewMenuName()); } },
    { "SetLayout", { A::String() }, "int SetLayout (const char *name);",
      [](vtkTclCall& c) { return R::Int(c.This<G>()->SetLayout(c.String(0))); } },
    { "GetLayout", {}, "const char *GetLayout ();",
      [](vtkTclCall& c) { return R::String(c.This<G>()->GetLayout()); } },
    { "UpdateFiducialListMenu", {}, "void UpdateFiducialListMenu ();",
      [](vtkTclCall& c) { c.This<G>()->UpdateFiducialListMenu(); return R::None(); } },
    { "GetModuleMenuName", {}, "const char *GetModuleMenuName ();",
      [](vtkTclCall& c) { return R::String(c.This<G>()->GetModuleMenuName()); } },
    { "GetModuleBarName", {}, "const char *GetModuleBarName ();",
      [](vtkTclCall& c) { return R::String(c.This<G>()->GetModuleBarName()); } },
    { "GetModuleArea", {}, "vtkKWScrolledFrame *GetModuleArea ();",
      [](vtkTclCall& c) { return R::Object(c.This<G>()->GetModuleArea(), "vtkKWScrolledFrame"); } },
    { "CreateModulePanel", { A::String() }, "vtkKWUserInterfacePanel *CreateModulePanel (const char *name);",
      [](vtkTclCall& c) {
        // The panel is created by this call and not looked up, so it is returned through
        // R::OwnedObject, like the array from NewObservableEvents. GetUIPanel and the other
        // getters use R::Object for things that are held elsewhere. Swapping the two changes who
        // answers for the reference.
        return R::OwnedObject(c.This<G>()->CreateModulePanel(c.String(0)), "vtkKWUserInterfacePanel");
      } },
    { "AddModule", { A::Object("vtkOstrelModuleGUI"), A::String() },
      "int AddModule (vtkOstrelModuleGUI *gui, const char *menuLabel);",
      [](vtkTclCall& c) { return R::Int(c.This<G>()->AddModule(c.Object<vtkOstrelModuleGUI>(0), c.String(1))); } },
    { "GetNumberOfModules", {}, "int GetNumberOfModules ();",
      [](vtkTclCall& c) { return R::Int(c.This<G>()->GetNumberOfModules()); } },
    { "GetNthModule", { A::Int() }, "vtkOstrelModuleGUI *GetNthModule (int n);",
      [](vtkTclCall& c) { return R::Object(c.This<G>()->GetNthModule(c.Int(0)), "vtkOstrelModuleGUI"); } },
    { "GetNthModuleLabel", { A::Int() }, "const char *GetNthModuleLabel (int n);",
      [](vtkTclCall& c) { return R::String(c.This<G>()->GetNthModuleLabel(c.Int(0))); } },
    { "GetModule", { A::String() }, "vtkOstrelModuleGUI *GetModule (const char *name);",
      [](vtkTclCall& c) { return R::Object(c.This<G>()->GetModule(c.String(0)), "vtkOstrelModuleGUI"); } },
    { "SelectModule", { A::String() }, "int SelectModule (const char *name);",
      [](vtkTclCall& c) { return R::Int(c.This<G>()->SelectModule(NullOrText(c.String(0)))); } },
    { "GetSelectedModule", {}, "vtkOstrelModuleGUI *GetSelectedModule ();",
      [](vtkTclCall& c) { return R::Object(c.This<G>()->GetSelectedModule(), "vtkOstrelModuleGUI"); } },
    { "GetSelectedModuleLabel", {}, "const char *GetSelectedModuleLabel ();",
      [](vtkTclCall& c) { return R::String(c.This<G>()->GetSelectedModuleLabel()); } },
  });
}

// Only the name and the version are bound at this level; the rest of the application's methods are
// left to the table of vtkKWApplication. Both setters pass their word on unchanged, so "" is set
// as an empty text and not as null.
vtkTclClassBinding ApplicationBinding()
{
  using P = vtkOstrelApplication;
  return vtkTclBind<P>("vtkOstrelApplication", "vtkKWApplication", vtkKWApplicationCppCommand, {
    { "GetName", {}, "virtual char *GetName ();",
      [](vtkTclCall& c) { return R::String(c.This<P>()->GetName()); } },
    { "SetName", { A::String() }, "virtual void SetName (const char *name);",
      [](vtkTclCall& c) { c.This<P>()->SetName(c.String(0)); return R::None(); } },
    { "GetVersion", {}, "virtual char *GetVersion ();",
      [](vtkTclCall& c) { return R::String(c.This<P>()->GetVersion()); } },
    { "SetVersion", { A::String() }, "virtual void SetVersion (const char *version);",
      [](vtkTclCall& c) { c.This<P>()->SetVersion(c.String(0)); return R::None(); } },
  });
}

// Two setters here, SetXDOCScene and SetSelected, have an object row and a string row, the latter
// for clearing with "". The enable and show options travel as plain ints without being reduced to
// 0 or 1. GetMenuButtonName and GetMenuName return a std::string by value, so their c_str() is
// valid only within the return expression in which it is used.
vtkTclClassBinding NodeSelectorBinding()
{
  using S = vtkOstrelNodeSelectorWidget;
  return vtkTclBind<S>("vtkOstrelNodeSelectorWidget", "vtkKWWidget", vtkKWWidgetCppCommand, {
    { "SetNodeClass", { A::String(), A::String(), A::String(), A::String() },
      "void SetNodeClass (const char *className, const char *attributeName, const char *attributeValue, const char *newNodeName);",
      [](vtkTclCall& c) {
        // There is no shorter row, so all four words have to be given even when no attribute is
        // wanted. The last three turn into nullptr when empty, while the class name is passed as
        // typed. For example SetNodeClass vtkXDOCNode "" "" "" reaches C++ as the class name
        // followed by three null pointers.
        c.This<S>()->SetNodeClass(
          c.String(0), NullOrText(c.String(1)), NullOrText(c.String(2)), NullOrText(c.String(3)));
        return R::None();
      } },
    { "AddNodeClass", { A::String(), A::String(), A::String(), A::String() },
      "void AddNodeClass (const char *className, const char *attributeName, const char *attributeValue, const char *newNodeName);",
      [](vtkTclCall& c) {
        // The conversion has to stay the same as in SetNodeClass, so that a set of words means the
        // same filter whichever of the two methods a script uses.
        c.This<S>()->AddNodeClass(
          c.String(0), NullOrText(c.String(1)), NullOrText(c.String(2)), NullOrText(c.String(3)));
        return R::None();
      } },
    { "GetNumberOfNodeClasses", {}, "int GetNumberOfNodeClasses ();",
      [](vtkTclCall& c) { return R::Int(c.This<S>()->GetNumberOfNodeClasses()); } },
    { "GetNodeClass", { A::Int() }, "const char *GetNodeClass (int n);",
      [](vtkTclCall& c) { return R::String(c.This<S>()->GetNodeClass(c.Int(0))); } },
    { "SetNewNodeEnabled", { A::Int() }, "virtual void SetNewNodeEnabled (int);",
      [](vtkTclCall& c) { c.This<S>()->SetNewNodeEnabled(c.Int(0)); return R::None(); } },
    { "GetNewNodeEnabled", {}, "virtual int GetNewNodeEnabled ();",
      [](vtkTclCall& c) { return R::Int(c.This<S>()->GetNewNodeEnabled()); } },
    { "SetNoneEnabled", { A::Int() }, "virtual void SetNoneEnabled (int);",
      [](vtkTclCall& c) { c.This<S>()->SetNoneEnabled(c.Int(0)); return R::None(); } },
    { "GetNoneEnabled", {}, "virtual int GetNoneEnabled ();",
      [](vtkTclCall& c) { return R::Int(c.This<S>()->GetNoneEnabled()); } },
    { "SetShowHidden", { A::Int() }, "virtual void SetShowHidden (int);",
      [](vtkTclCall& c) { c.This<S>()->SetShowHidden(c.Int(0)); return R::None(); } },
    { "GetShowHidden", {}, "virtual int GetShowHidden ();",
      [](vtkTclCall& c) { return R::Int(c.This<S>()->GetShowHidden()); } },
    { "SetChildClassesEnabled", { A::Int() }, "virtual void SetChildClassesEnabled (int);",
      [](vtkTclCall& c) { c.This<S>()->SetChildClassesEnabled(c.Int(0)); return R::None(); } },
    { "GetChildClassesEnabled", {}, "virtual int GetChildClassesEnabled ();",
      [](vtkTclCall& c) { return R::Int(c.This<S>()->GetChildClassesEnabled()); } },
    { "SetXDOCScene", { A::Object("vtkXDOCScene") }, "virtual void SetXDOCScene (vtkXDOCScene *scene);",
      [](vtkTclCall& c) { c.This<S>()->SetXDOCScene(c.Object<vtkXDOCScene>(0)); return R::None(); } },
    { "SetXDOCScene", { A::String() }, "virtual void SetXDOCScene (vtkXDOCScene *scene);",
      [](vtkTclCall& c) {
        // The selector keeps to the rule of the component GUI: an unknown name is reported and the
        // scene stays as it was; only "" clears it.
        if (*c.String(0))
        {
          return NotNull(c.String(0), "scene");
        }
        c.This<S>()->SetXDOCScene(nullptr);
        return R::None();
      } },
    { "GetXDOCScene", {}, "vtkXDOCScene *GetXDOCScene ();",
      [](vtkTclCall& c) { return R::Object(c.This<S>()->GetXDOCScene(), "vtkXDOCScene"); } },
    { "UpdateMenu", {}, "void UpdateMenu ();",
      [](vtkTclCall& c) { c.This<S>()->UpdateMenu(); return R::None(); } },
    { "GetSelected", {}, "vtkXDOCNode *GetSelected ();",
      [](vtkTclCall& c) { return R::Object(c.This<S>()->GetSelected(), "vtkXDOCNode"); } },
    { "SetSelected", { A::Object("vtkXDOCNode") }, "void SetSelected (vtkXDOCNode *node);",
      [](vtkTclCall& c) { c.This<S>()->SetSelected(c.Object<vtkXDOCNode>(0)); return R::None(); } },
    { "SetSelected", { A::String() }, "void SetSelected (vtkXDOCNode *node);",
      [](vtkTclCall& c) {
        // Here the word stands for a node. A name that matches no node gives an error such as: no
        // node named "foo". The current selection is not touched in that case.
        if (*c.String(0))
        {
          return NotNull(c.String(0), "node");
        }
        // Reached for "" alone. The call asks for no node to be selected, which is a different
        // request from selecting one that cannot be found.
        c.This<S>()->SetSelected(nullptr);
        return R::None();
      } },
    { "SetLabelText", { A::String() }, "virtual void SetLabelText (const char *text);",
      [](vtkTclCall& c) { c.This<S>()->SetLabelText(c.String(0)); return R::None(); } },
    { "GetLabelText", {}, "const char *GetLabelText ();",
      [](vtkTclCall& c) { return R::String(c.This<S>()->GetLabelText()); } },
    { "SetLabelWidth", { A::Int() }, "void SetLabelWidth (int width);",
      [](vtkTclCall& c) { c.This<S>()->SetLabelWidth(c.Int(0)); return R::None(); } },
    { "GetLabel", {}, "vtkKWLabel *GetLabel ();",
      [](vtkTclCall& c) { return R::Object(c.This<S>()->GetLabel(), "vtkKWLabel"); } },
    { "SetMenuButtonWidth", { A::Int() }, "void SetMenuButtonWidth (int width);",
      [](vtkTclCall& c) { c.This<S>()->SetMenuButtonWidth(c.Int(0)); return R::None(); } },
    { "GetMenuButtonWidth", {}, "int GetMenuButtonWidth ();",
      [](vtkTclCall& c) { return R::Int(c.This<S>()->GetMenuButtonWidth()); } },
    { "SetBorderWidth", { A::Int() }, "virtual void SetBorderWidth (int width);",
      [](vtkTclCall& c) { c.This<S>()->SetBorderWidth(c.Int(0)); return R::None(); } },
    { "GetBorderWidth", {}, "int GetBorderWidth ();",
      [](vtkTclCall& c) { return R::Int(c.This<S>()->GetBorderWidth()); } },
    { "SetPadX", { A::Int() }, "virtual void SetPadX (int pad);",
      [](vtkTclCall& c) { c.This<S>()->SetPadX(c.Int(0)); return R::None(); } },
    { "SetPadY", { A::Int() }, "virtual void SetPadY (int pad);",
      [](vtkTclCall& c) { c.This<S>()->SetPadY(c.Int(0)); return R::None(); } },
    { "GetMenuButtonName", {}, "std::string GetMenuButtonName ();",
      [](vtkTclCall& c) { return R::String(c.This<S>()->GetMenuButtonName().c_str()); } },
    { "GetMenuName", {}, "std::string GetMenuName ();",
      [](vtkTclCall& c) { return R::String(c.This<S>()->GetMenuName().c_str()); } },
    { "GetNumberOfMenuEntries", {}, "int GetNumberOfMenuEntries ();",
      [](vtkTclCall& c) { return R::Int(c.This<S>()->GetNumberOfMenuEntries()); } },
    { "GetMenuEntryLabel", { A::Int() }, "const char *GetMenuEntryLabel (int n);",
      [](vtkTclCall& c) { return R::String(c.This<S>()->GetMenuEntryLabel(c.Int(0))); } },
  });
}

// CollapseFrame and ExpandFrame ask for a fixed state and ToggleFrame for the opposite of the
// present one, so a script that needs a known state should use the first two or ask
// IsFrameCollapsed. GetHeaderButtonName returns a temporary std::string, whose text is read inside
// the same return expression. GetFrame returns the inner frame through R::Object, as something the
// collapsible frame keeps.
vtkTclClassBinding CollapsibleFrameBinding()
{
  using F = vtkOstrelModuleCollapsibleFrame;
  return vtkTclBind<F>("vtkOstrelModuleCollapsibleFrame", "vtkKWWidget", vtkKWWidgetCppCommand, {
    { "SetLabelText", { A::String() }, "virtual void SetLabelText (const char *text);",
      [](vtkTclCall& c) { c.This<F>()->SetLabelText(c.String(0)); return R::None(); } },
    { "GetLabelText", {}, "const char *GetLabelText ();",
      [](vtkTclCall& c) { return R::String(c.This<F>()->GetLabelText()); } },
    { "GetFrame", {}, "vtkKWFrame *GetFrame ();",
      [](vtkTclCall& c) { return R::Object(c.This<F>()->GetFrame(), "vtkKWFrame"); } },
    { "CollapseFrame", {}, "void CollapseFrame ();",
      [](vtkTclCall& c) { c.This<F>()->CollapseFrame(); return R::None(); } },
    { "ExpandFrame", {}, "void ExpandFrame ();",
      [](vtkTclCall& c) { c.This<F>()->ExpandFrame(); return R::None(); } },
    { "ToggleFrame", {}, "void ToggleFrame ();",
      [](vtkTclCall& c) { c.This<F>()->ToggleFrame(); return R::None(); } },
    { "IsFrameCollapsed", {}, "int IsFrameCollapsed ();",
      [](vtkTclCall& c) { return R::Int(c.This<F>()->IsFrameCollapsed()); } },
    { "GetHeaderButtonName", {}, "std::string GetHeaderButtonName ();",
      [](vtkTclCall& c) { return R::String(c.This<F>()->GetHeaderButtonName().c_str()); } },
  });
}

// FireEvent lets a script send an event to the style without a real mouse or key, and
// GetEventPosition and GetKeySym read back what the style holds. The position is an int pointer in
// C++, so the count 2 in its row tells R::Ints how many values to read; it must not exceed the
// length of the array.
vtkTclClassBinding InteractorStyleBinding()
{
  using S = vtkOstrelInteractorStyle;
  return vtkTclBind<S>("vtkOstrelInteractorStyle", "vtkObject", vtkObjectCppCommand, {
    { "FireEvent", { A::String(), A::Int(), A::Int(), A::String() },
      "void FireEvent (unsigned long event, int x, int y, const char *key);",
      [](vtkTclCall& c) {
        // The event word may be a number or a VTK event name. It is kept in a variable because it
        // is needed three times: for the parse, for the lookup by name and for the error text.
        const char* word = c.String(0);
        char* end = nullptr;
        unsigned long event = std::strtoul(word, &end, 10);
        // The word counts as a number only if strtoul consumed at least one digit and stopped at
        // the terminating zero. "12" gives 12 and skips the lookup. For "12abc" the end pointer
        // stands at the "a", and for "" or "LeftButtonPressEvent" it never leaves the start, so
        // all three are treated as names and the parsed value is dropped.
        if (end == word || *end)
        {
          // VTK answers a name it does not know with vtkCommand::NoEvent, which is 0, so a
          // misspelt name is not noticed here but goes into the check below like any other id.
          event = vtkCommand::GetEventIdFromString(word);
        }
        // Both ways of naming an event meet here, so a number gets the same check as a name. This
        // includes numbers too large for the type, which strtoul turns into the largest unsigned
        // long.
        if (!vtkOstrelInteractorStyle::IsStyleEvent(event))
        {
          // The message quotes the word as the script wrote it, not the id it was turned into, and
          // nothing has been fired at this point.
          return R::Error(std::string("not an event of the interactor style: \"") + word + "\"");
        }
        // Words 1 and 2 are the x and y position and word 3 is the key. All four words are
        // required, so a mouse event is sent with some key word too, and an empty one arrives as
        // "" and not as null.
        c.This<S>()->FireEvent(event, c.Int(1), c.Int(2), c.String(3));
        return R::None();
      } },
    { "GetEventPosition", {}, "int *GetEventPosition ();",
      [](vtkTclCall& c) { return R::Ints(c.This<S>()->GetEventPosition(), 2); } },
    { "GetKeySym", {}, "const char *GetKeySym ();",
      [](vtkTclCall& c) { return R::String(c.This<S>()->GetKeySym()); } },
  });
}

// The table is read only: the icons are made by the object itself and can be fetched but not
// replaced. They come back through R::Object because they remain in the object's own array. The
// rows follow the order of the accessors in the class, which numbers the logos 1 to 5, so a new
// logo belongs at the end of both.
vtkTclClassBinding LogoIconsBinding()
{
  using L = vtkOstrelBaseAcknowledgementLogoIcons;
  return vtkTclBind<L>("vtkOstrelBaseAcknowledgementLogoIcons", "vtkObject", vtkObjectCppCommand, {
    { "GetCommunityLogo", {}, "vtkKWIcon *GetCommunityLogo ();",
      [](vtkTclCall& c) { return R::Object(c.This<L>()->GetCommunityLogo(), "vtkKWIcon"); } },
    { "GetImagingCenterLogo", {}, "vtkKWIcon *GetImagingCenterLogo ();",
      [](vtkTclCall& c) { return R::Object(c.This<L>()->GetImagingCenterLogo(), "vtkKWIcon"); } },
    { "GetResearchNetworkLogo", {}, "vtkKWIcon *GetResearchNetworkLogo ();",
      [](vtkTclCall& c) { return R::Object(c.This<L>()->GetResearchNetworkLogo(), "vtkKWIcon"); } },
    { "GetTherapyCenterLogo", {}, "vtkKWIcon *GetTherapyCenterLogo ();",
      [](vtkTclCall& c) { return R::Object(c.This<L>()->GetTherapyCenterLogo(), "vtkKWIcon"); } },
    { "GetHostLogo", {}, "vtkKWIcon *GetHostLogo ();",
      [](vtkTclCall& c) { return R::Object(c.This<L>()->GetHostLogo(), "vtkKWIcon"); } },
  });
}

// Tells whether a package is already provided in the interpreter, without loading it. A null
// version accepts any version, and the final 0 says that no exact match is asked for.
bool Present(Tcl_Interp* interp, const char* package)
{
  // Tcl_PkgPresent leaves an error message in the interpreter when the package is absent. Saving
  // the state first and restoring it afterwards keeps that message from showing up as the result
  // of a load that succeeds.
  Tcl_InterpState saved = Tcl_SaveInterpState(interp, TCL_OK);
  // The returned pointer is reduced to a bool at once, so nothing from the query is needed after
  // the state has been put back.
  bool present = Tcl_PkgPresent(interp, package, nullptr, 0) != nullptr;
  // Restoring also frees the saved state, so it must happen exactly once for each save. An early
  // return added between the two calls would leak it and leave the message behind.
  Tcl_RestoreInterpState(interp, saved);
  return present;
}
}

// Each line joins a class to its table function above. They stand outside the unnamed namespace
// because the header declares the same commands for other sources, among them the plug-ins. A new
// class needs three matching entries: a line here, a declaration in the header and a
// vtkTclCreateNew call in Ostrelbasegui_Init.
VTK_TCL_CLASS_COMMANDS(vtkOstrelComponentGUI, ComponentGUIBinding)
VTK_TCL_CLASS_COMMANDS(vtkOstrelModuleGUI, ModuleGUIBinding)
VTK_TCL_CLASS_COMMANDS(vtkOstrelApplicationGUI, ApplicationGUIBinding)
VTK_TCL_CLASS_COMMANDS(vtkOstrelApplication, ApplicationBinding)
VTK_TCL_CLASS_COMMANDS(vtkOstrelNodeSelectorWidget, NodeSelectorBinding)
VTK_TCL_CLASS_COMMANDS(vtkOstrelModuleCollapsibleFrame, CollapsibleFrameBinding)
VTK_TCL_CLASS_COMMANDS(vtkOstrelInteractorStyle, InteractorStyleBinding)
VTK_TCL_CLASS_COMMANDS(vtkOstrelBaseAcknowledgementLogoIcons, LogoIconsBinding)

extern "C" int Ostrelbasegui_Init(Tcl_Interp* interp)
{
  // The packages are brought up from the lowest layer to the highest, since the classes here build
  // on all of them. The && runs an initialiser only when its package is absent. If "vtk" and
  // "KWWidgets" are already there, for example, only the initialisers of "XDOC" and "OstrelBase"
  // are called. Any failure ends the function before a class of this package is registered, though
  // packages initialised earlier in the sequence stay in place.
  if (!Present(interp, "vtk") && Vtktcl_Init(interp) != TCL_OK)
  {
    return TCL_ERROR;
  }
  // The tables above name the commands of vtkKWObject, vtkKWWidget and vtkKWApplication as their
  // bases, so the widget package has to be in place before the classes are registered.
  if (!Present(interp, "KWWidgets") && Kwwidgets_Init(interp) != TCL_OK)
  {
    return TCL_ERROR;
  }
  // This layer supplies the scene and node classes that the GUI methods take and return as
  // objects.
  if (!Present(interp, "XDOC") && Xdoc_Init(interp) != TCL_OK)
  {
    return TCL_ERROR;
  }
  // The package name and the function name differ here: the package is "OstrelBase", while its
  // initialiser is Ostrelbaselogic_Init.
  if (!Present(interp, "OstrelBase") && Ostrelbaselogic_Init(interp) != TCL_OK)
  {
    return TCL_ERROR;
  }
  // From here on the classes become commands of the interpreter. Each call passes the address of a
  // factory function and the command for its instances, so loading the package does not itself
  // create a GUI object. The class name, the factory's type and the instance command must belong
  // together; a mismatch would send an object's methods to the table of another class.
  vtkTclCreateNew(interp, "vtkOstrelComponentGUI", vtkTclNewInstance<vtkOstrelComponentGUI>,
    vtkOstrelComponentGUICommand);
  vtkTclCreateNew(
    interp, "vtkOstrelModuleGUI", vtkTclNewInstance<vtkOstrelModuleGUI>, vtkOstrelModuleGUICommand);
  vtkTclCreateNew(interp, "vtkOstrelApplicationGUI", vtkTclNewInstance<vtkOstrelApplicationGUI>,
    vtkOstrelApplicationGUICommand);
  vtkTclCreateNew(
    interp, "vtkOstrelApplication", vtkTclNewInstance<vtkOstrelApplication>, vtkOstrelApplicationCommand);
  vtkTclCreateNew(interp, "vtkOstrelNodeSelectorWidget", vtkTclNewInstance<vtkOstrelNodeSelectorWidget>,
    vtkOstrelNodeSelectorWidgetCommand);
  vtkTclCreateNew(interp, "vtkOstrelModuleCollapsibleFrame",
    vtkTclNewInstance<vtkOstrelModuleCollapsibleFrame>, vtkOstrelModuleCollapsibleFrameCommand);
  vtkTclCreateNew(interp, "vtkOstrelInteractorStyle", vtkTclNewInstance<vtkOstrelInteractorStyle>,
    vtkOstrelInteractorStyleCommand);
  vtkTclCreateNew(interp, "vtkOstrelBaseAcknowledgementLogoIcons",
    vtkTclNewInstance<vtkOstrelBaseAcknowledgementLogoIcons>, vtkOstrelBaseAcknowledgementLogoIconsCommand);
  // The package is announced last, so that it never counts as present while some of its classes
  // are still unregistered. Tcl refuses with TCL_ERROR if another version of the same package has
  // already been provided, and that status is passed on as the result of the load.
  return Tcl_PkgProvide(interp, "OstrelBaseGUI", "1.0");
}

// Tcl's load command calls this entry point in place of Ostrelbasegui_Init when the target is a
// safe interpreter. Both register the same commands, so a change to the registration has to be
// made in one place only.
extern "C" int Ostrelbasegui_SafeInit(Tcl_Interp* interp)
{
  return Ostrelbasegui_Init(interp);
}
