/*
 * Builds the host's main window by sending Tk commands to the main Tcl interpreter, and keeps the
 * list of modules of which at most one is shown. Menu entries, module buttons and canvas bindings
 * run one Tcl command, whose words CallbackProc turns into calls of SelectModule, SetLayout,
 * UpdateFiducialListMenu or HandleViewEvent. Modules and the layout may be set before BuildGUI,
 * which then catches up on both. State shared with Tk lives in global Tcl variables, written back
 * from the C++ members so that menu marks also follow calls made from code.
 */
#include "vtkOstrelApplicationGUI.h"

#include "vtkKWApplication.h"
#include "vtkKWFrame.h"
#include "vtkKWScrolledFrame.h"
#include "vtkKWUserInterfacePanel.h"
#include "vtkKWWindow.h"
#include "vtkOstrelApplication.h"
#include "vtkOstrelApplicationLogic.h"
#include "vtkOstrelInteractorStyle.h"
#include "vtkOstrelModuleGUI.h"
#include "vtkXDOCNode.h"
#include "vtkXDOCScene.h"

#include <vtkCommand.h>
#include <vtkObjectFactory.h>
#include <vtkSmartPointer.h>

#include <map>

vtkStandardNewMacro(vtkOstrelApplicationGUI);
// The generated setter takes a reference on the new logic and drops the one on the old, so the
// destructor releases it by setting null.
vtkCxxSetObjectMacro(vtkOstrelApplicationGUI, ApplicationLogic, vtkOstrelApplicationLogic);

namespace
{
// Names of the per-object Tcl commands; never reused within a process.
unsigned long CommandCounter = 0;

// Evaluates words as one command; returns the result or null (reported by the caller).
const char* Eval(Tcl_Interp* interp, std::initializer_list<std::string> words)
{
  // The words go to Tcl as separate objects and are not parsed again, so spaces, brackets or
  // dollar signs in a label stay literal. Tcl_EvalObjv needs a reference held on each object for
  // the whole call. The returned text belongs to the interpreter and lasts only until its next
  // evaluation, so callers compare or copy it first.
  std::vector<Tcl_Obj*> objv;
  for (const std::string& w : words)
  {
    Tcl_Obj* o = Tcl_NewStringObj(w.data(), static_cast<int>(w.size()));
    Tcl_IncrRefCount(o);
    objv.push_back(o);
  }
  int code = Tcl_EvalObjv(interp, static_cast<int>(objv.size()), objv.data(), TCL_EVAL_GLOBAL);
  for (Tcl_Obj* o : objv)
  {
    Tcl_DecrRefCount(o);
  }
  return code == TCL_OK ? Tcl_GetStringResult(interp) : nullptr;
}

// Quotes words into a script that Tcl can parse again later, as a -command option needs. A label
// such as Two Words becomes {Two Words}, so the callback still gets it as one argument and its
// word count holds.
std::string ListOf(std::initializer_list<std::string> words)
{
  Tcl_Obj* list = Tcl_NewListObj(0, nullptr);
  Tcl_IncrRefCount(list);
  for (const std::string& w : words)
  {
    Tcl_ListObjAppendElement(nullptr, list, Tcl_NewStringObj(w.data(), static_cast<int>(w.size())));
  }
  // The text is copied before the reference is dropped, because that frees the list and its
  // string.
  std::string text = Tcl_GetString(list);
  Tcl_DecrRefCount(list);
  return text;
}
}

vtkOstrelApplicationGUI::vtkOstrelApplicationGUI()
{
  // Made here and not in BuildGUI, so that observers can be attached to the style before a window
  // exists.
  this->InteractorStyle = vtkOstrelInteractorStyle::New();
}

vtkOstrelApplicationGUI::~vtkOstrelApplicationGUI()
{
  this->RemoveAllModules();
  // The area is a child of a frame inside the window, so its reference goes before the window's.
  if (this->ModuleArea)
  {
    this->ModuleArea->Delete();
    this->ModuleArea = nullptr;
  }
  if (this->MainOstrelWindow)
  {
    this->MainOstrelWindow->Delete();
    this->MainOstrelWindow = nullptr;
  }
  // Deleting the command keeps later Tcl scripts from reaching this object through its client
  // data. If the interpreter went first, CallbackDeleted has already cleared the token and Interp
  // is not touched.
  if (this->CallbackToken)
  {
    Tcl_Command token = this->CallbackToken;
    // Cleared first, because the deletion below runs CallbackDeleted before it returns.
    this->CallbackToken = nullptr;
    Tcl_DeleteCommandFromToken(this->Interp, token);
  }
  this->InteractorStyle->Delete();
  this->SetApplicationLogic(nullptr);
}

void vtkOstrelApplicationGUI::CollectRevisions(ostream& os)
{
  this->Superclass::CollectRevisions(os);
  os << "vtkOstrelApplicationGUI $Revision: 1.0 $\n";
}

void vtkOstrelApplicationGUI::BuildGUI()
{
  if (this->MainOstrelWindow)
  {
    return;
  }
  Tcl_Interp* interp = vtkKWApplication::GetMainInterp();
  if (!interp)
  {
    vtkErrorMacro("BuildGUI: no main Tcl interpreter");
    return;
  }
  vtkKWWindow* window = vtkKWWindow::New();
  window->SetApplication(this->GetApplication());
  vtkOstrelApplication* app = vtkOstrelApplication::SafeDownCast(this->GetApplication());
  // The fallback serves an application of another class as well as a null name.
  window->SetTitle(app && app->GetName() ? app->GetName() : "Ostrel");
  window->Create();
  if (!window->IsCreated())
  {
    vtkErrorMacro("BuildGUI: the main window could not be created");
    window->Delete();
    return;
  }
  // Stored only once the window is created, so a failed call can be repeated. Other methods take a
  // non-null MainOstrelWindow as proof that the window and Interp can be used.
  this->MainOstrelWindow = window;
  this->Interp = interp;
  // The counter is raised first, so the first object gets ::kw::appgui1. The name is also the key
  // of this object's element in the ::kw::selectedModule array, which keeps the marks of two such
  // objects apart.
  this->CallbackName = "::kw::appgui" + std::to_string(++CommandCounter);
  this->CallbackToken = Tcl_CreateObjCommand(interp, this->CallbackName.c_str(),
    &vtkOstrelApplicationGUI::CallbackProc, this, &vtkOstrelApplicationGUI::CallbackDeleted);

  std::string menubar = window->GetMenuBarName();
  std::string file = menubar + ".file";
  this->ModuleMenuName = menubar + ".modules";
  window->Call({ "menu", file, "-tearoff", "0" });
  window->Call({ file, "add", "command", "-label", "Exit", "-command", "exit" });
  window->Call({ menubar, "add", "cascade", "-label", "File", "-menu", file });
  window->Call({ "menu", this->ModuleMenuName, "-tearoff", "0" });
  window->Call({ menubar, "add", "cascade", "-label", "Modules", "-menu", this->ModuleMenuName });

  // The module area: a bar of buttons, one per module, above the panels,
  // which scroll when a panel is taller than the room the window has.
  vtkKWFrame* panels = window->GetMainPanelFrame();
  // The bar is packed before the module area because Tk's packer hands out room in packing order:
  // in a low window the area shrinks first and the buttons stay visible.
  this->ModuleBarName = std::string(panels->GetWidgetName()) + ".modulebar";
  window->Call({ "ttk::frame", this->ModuleBarName, "-padding", "2 2 2 0" });
  window->Call({ "pack", this->ModuleBarName, "-side", "top", "-fill", "x" });
  this->ModuleArea = vtkKWScrolledFrame::New();
  this->ModuleArea->SetParent(panels);
  this->ModuleArea->Create();
  window->Call({ "pack", this->ModuleArea->GetWidgetName(), "-side", "top", "-fill", "both",
    "-expand", "1" });
  // It keeps a usable size before any module is shown.
  window->Call({ this->ModuleArea->GetFrame()->GetWidgetName(), "configure", "-width", "420",
    "-height", "480" });

  const std::string viewFrame = window->GetViewFrame()->GetWidgetName();
  this->ViewWidgetName = viewFrame + ".view";
  window->Call({ "canvas", this->ViewWidgetName, "-width", "480", "-height", "480", "-background",
    "#20242c", "-highlightthickness", "0" });
  // The order is the plane index of GetSliceWidgetName and of the cells table in ArrangeViews;
  // change them together.
  static const char* const sliceNames[3] = { ".axial", ".sagittal", ".coronal" };
  for (int p = 0; p < 3; ++p)
  {
    this->SliceWidgetNames[p] = viewFrame + sliceNames[p];
    window->Call({ "canvas", this->SliceWidgetNames[p], "-width", "240", "-height", "240",
      "-background", "black", "-highlightthickness", "0" });
  }
  // Equal weights in one uniform group keep both rows the same height, and likewise both columns
  // the same width. The 3D view alone spans all four cells, so these settings serve both layouts.
  window->Call({ "grid", "rowconfigure", viewFrame, "0", "-weight", "1", "-uniform", "views" });
  window->Call({ "grid", "rowconfigure", viewFrame, "1", "-weight", "1", "-uniform", "views" });
  window->Call({ "grid", "columnconfigure", viewFrame, "0", "-weight", "1", "-uniform", "views" });
  window->Call({ "grid", "columnconfigure", viewFrame, "1", "-weight", "1", "-uniform", "views" });
  std::string cb = this->CallbackName;
  // Tk fills in the % fields when the event happens. A left press at 12,34 arrives as the command
  // name, view, ButtonPress, 1, 12, 34 and an empty key: the seven words CallbackProc asks for.
  // The key binding passes 0 as the button to keep that count.
  window->Call({ "bind", this->ViewWidgetName, "<ButtonPress>", cb + " view ButtonPress %b %x %y {}" });
  window->Call({ "bind", this->ViewWidgetName, "<ButtonRelease>", cb + " view ButtonRelease %b %x %y {}" });
  window->Call({ "bind", this->ViewWidgetName, "<KeyPress>", cb + " view KeyPress 0 %x %y %K" });
  // Tk sends key events to the widget with the focus, and a canvas does not take it by itself.
  window->Call({ "bind", this->ViewWidgetName, "<Enter>", "focus " + this->ViewWidgetName });
  // View menu, after Modules: what it offers the 3D view does on the
  // canvas's virtual events.
  std::string view = menubar + ".view";
  window->Call({ "menu", view, "-tearoff", "0" });
  window->Call({ view, "add", "command", "-label", "Reset view", "-command",
    ListOf({ "event", "generate", this->ViewWidgetName, "<<ResetView>>" }) });
  window->Call({ view, "add", "separator" });
  Tcl_SetVar(interp, "::ostrel::layout", "3D only", TCL_GLOBAL_ONLY);
  for (const char* layout : { "3D only", "Four-up" })
  {
    // Tk writes the entry's value to the variable before it runs the command, so the callback
    // carries no layout name and reads the variable instead.
    window->Call({ view, "add", "radiobutton", "-label", layout, "-variable", "::ostrel::layout",
      "-value", layout, "-command", ListOf({ cb, "layout" }) });
  }
  // What the slice views do with these the host wires to the variables.
  window->Call({ view, "add", "separator" });
  // The variables get values before anything uses them: the toggle script for placing, for one,
  // would fail on an unset variable.
  Tcl_SetVar(interp, "::ostrel::activeFiducialList", "", TCL_GLOBAL_ONLY);
  Tcl_SetVar(interp, "::ostrel::placeFiducial", "0", TCL_GLOBAL_ONLY);
  Tcl_SetVar(interp, "::ostrel::followLocator", "0", TCL_GLOBAL_ONLY);
  Tcl_SetVar(interp, "::ostrel::slicesIn3D", "0", TCL_GLOBAL_ONLY);
  this->FiducialListMenuName = view + ".fiducials";
  // Tk runs the -postcommand just before it shows the menu, so the entries follow the scene
  // without an observer on it.
  window->Call({ "menu", this->FiducialListMenuName, "-tearoff", "0", "-postcommand",
    ListOf({ cb, "fiducials" }) });
  window->Call({ view, "add", "cascade", "-label", "Active fiducial list", "-menu",
    this->FiducialListMenuName });
  this->UpdateFiducialListMenu();
  window->Call({ view, "add", "checkbutton", "-label", "Place fiducial", "-accelerator", "P",
    "-variable", "::ostrel::placeFiducial" });
  window->Call({ view, "add", "checkbutton", "-label", "Follow locator", "-variable",
    "::ostrel::followLocator" });
  window->Call({ view, "add", "checkbutton", "-label", "Slices in 3D view", "-variable",
    "::ostrel::slicesIn3D" });
  window->Call({ menubar, "add", "cascade", "-label", "View", "-menu", view });
  this->ViewMenuName = view;
  // `p` toggles placing in every view.
  const std::string toggle = "set ::ostrel::placeFiducial [expr {!$::ostrel::placeFiducial}]";
  // Within one widget Tk runs only the most specific matching binding, so p on the view runs this
  // toggle and is not passed to the interactor style through the general KeyPress binding.
  window->Call({ "bind", this->ViewWidgetName, "<KeyPress-p>", toggle });
  for (const std::string& slice : this->SliceWidgetNames)
  {
    window->Call({ "bind", slice, "<KeyPress-p>", toggle });
  }
  // Puts the canvases on the grid for the first time, using a layout chosen by SetLayout before
  // the window existed.
  this->ArrangeViews();

  // Modules added before the window existed get their entries here; later ones get them in
  // AddModule.
  for (const Module& m : this->Modules)
  {
    this->AddMenuEntry(m);
  }
}

void vtkOstrelApplicationGUI::TearDownGUI()
{
  // Holds this object until the end of the loop, in case a module's teardown drops the last
  // outside reference.
  vtkSmartPointer<vtkOstrelApplicationGUI> keep(this);
  this->SelectModule(nullptr);
  // The loop runs over a copy, so a change to Modules during a teardown does not upset the
  // iteration. The modules stay registered afterwards; only RemoveAllModules releases them.
  for (const Module& m : std::vector<Module>(this->Modules))
  {
    m.GUI->TearDownGUI();
  }
}

void vtkOstrelApplicationGUI::ProcessGUIEvents(vtkObject*, unsigned long, void*)
{
  // Module GUIs may make this object observe them (event 73300 of the
  // modules); the application has nothing to do on those events.
}

void vtkOstrelApplicationGUI::SetStatusText(const char* text)
{
  if (this->MainOstrelWindow)
  {
    this->MainOstrelWindow->SetStatusText(text);
  }
}

void vtkOstrelApplicationGUI::SetErrorText(const char* text)
{
  if (this->MainOstrelWindow)
  {
    this->MainOstrelWindow->SetErrorText(text);
  }
}

const char* vtkOstrelApplicationGUI::GetSliceWidgetName(int plane)
{
  return plane >= 0 && plane < 3 ? this->SliceWidgetNames[plane].c_str() : "";
}

int vtkOstrelApplicationGUI::SetLayout(const char* name)
{
  // Null becomes an empty name, which is refused like any other unknown one.
  const std::string layout = name ? name : "";
  if (layout != "3D only" && layout != "Four-up")
  {
    vtkErrorMacro("SetLayout: no layout \"" << layout << "\"");
    return 0;
  }
  // Before BuildGUI only the name is kept, since ArrangeViews returns at once without a window.
  if (layout != this->Layout)
  {
    this->Layout = layout;
    this->ArrangeViews();
  }
  return 1;
}

void vtkOstrelApplicationGUI::ArrangeViews()
{
  if (!this->MainOstrelWindow)
  {
    return;
  }
  vtkKWWindow* window = this->MainOstrelWindow;
  // Keeps the View menu's radio mark right when the layout was set from code and not from the
  // menu.
  Tcl_SetVar(this->Interp, "::ostrel::layout", this->Layout.c_str(), TCL_GLOBAL_ONLY);
  const bool four = this->Layout == "Four-up";
  // Four-up: axial and 3D above, sagittal and coronal below; the four
  // together ask for the room the 3D view alone asks for, so the window
  // keeps its size.
  const std::string size = four ? "240" : "480";
  window->Call({ this->ViewWidgetName, "configure", "-width", size, "-height", size });
  if (four)
  {
    // The spans of 1 must be given: grid keeps earlier options of a managed widget, so the span of
    // 2 from the other layout would otherwise remain and cover the slices.
    window->Call({ "grid", this->ViewWidgetName, "-row", "0", "-column", "1", "-rowspan", "1",
      "-columnspan", "1", "-sticky", "nsew", "-padx", "1", "-pady", "1" });
    // Row and column by plane: axial at 0,0, sagittal at 1,0 and coronal at 1,1, which leaves 0,1
    // for the 3D view.
    static const char* const cells[3][2] = { { "0", "0" }, { "1", "0" }, { "1", "1" } };
    for (int p = 0; p < 3; ++p)
    {
      window->Call({ "grid", this->SliceWidgetNames[p], "-row", cells[p][0], "-column", cells[p][1],
        "-sticky", "nsew", "-padx", "1", "-pady", "1" });
    }
  }
  else
  {
    for (const std::string& slice : this->SliceWidgetNames)
    {
      // The slices are only taken off the grid, not destroyed, so their names and bindings stay
      // valid while hidden.
      window->Call({ "grid", "remove", slice });
    }
    window->Call({ "grid", this->ViewWidgetName, "-row", "0", "-column", "0", "-rowspan", "2",
      "-columnspan", "2", "-sticky", "nsew", "-padx", "0", "-pady", "0" });
  }
}

void vtkOstrelApplicationGUI::UpdateFiducialListMenu()
{
  if (!this->MainOstrelWindow)
  {
    return;
  }
  vtkKWWindow* window = this->MainOstrelWindow;
  const std::string menu = this->FiducialListMenuName;
  // The menu is rebuilt from nothing each time. The chosen list survives this because the choice
  // is held in the Tcl variable and not in the entries.
  window->Call({ menu, "delete", "0", "end" });
  // The empty value is the default list, "Image Fiducials", whether or not
  // it exists yet (the slice views make it on the first click).
  window->Call({ menu, "add", "radiobutton", "-label", "Image Fiducials", "-variable",
    "::ostrel::activeFiducialList", "-value", "" });
  vtkXDOCScene* scene = this->GetXDOCScene();
  const int n = scene ? scene->GetNumberOfNodesByClass("vtkXDOCFiducialListNode") : 0;
  bool defaultSeen = false;
  for (int i = 0; i < n; ++i)
  {
    vtkXDOCNode* node = scene->GetNthNodeByClass(i, "vtkXDOCFiducialListNode");
    const std::string name = node->GetName() ? node->GetName() : "";
    // Only the first list of this name is skipped, as the fixed entry stands for it. With lists
    // named Image Fiducials, A and Image Fiducials, the menu shows the fixed entry, A, and the
    // third list under its own ID as value.
    if (name == "Image Fiducials" && !defaultSeen)
    {
      defaultSeen = true;
      continue;
    }
    window->Call({ menu, "add", "radiobutton", "-label", name.empty() ? node->GetID() : name,
      "-variable", "::ostrel::activeFiducialList", "-value", node->GetID() });
  }
}

vtkKWFrame* vtkOstrelApplicationGUI::GetViewFrame()
{
  return this->MainOstrelWindow ? this->MainOstrelWindow->GetViewFrame() : nullptr;
}

vtkKWUserInterfacePanel* vtkOstrelApplicationGUI::CreateModulePanel(const char* name)
{
  if (!this->MainOstrelWindow)
  {
    vtkErrorMacro("CreateModulePanel: the main window is not built");
    return nullptr;
  }
  vtkKWUserInterfacePanel* panel = vtkKWUserInterfacePanel::New();
  panel->SetName(name);
  panel->SetApplication(this->GetApplication());
  panel->SetParent(this->ModuleArea->GetFrame());
  panel->Create();
  return panel;
}

// Compares labels of all modules before any alias, so a label wins even over an alias of an
// earlier module: if module 0 has the alias X and module 1 the label X, the result is 1. Matching
// is exact. AddModule does not check aliases for duplicates; the first module holding one is
// found.
int vtkOstrelApplicationGUI::FindModule(const char* name)
{
  if (!name)
  {
    return -1;
  }
  for (size_t i = 0; i < this->Modules.size(); ++i)
  {
    if (this->Modules[i].Label == name)
    {
      return static_cast<int>(i);
    }
  }
  for (size_t i = 0; i < this->Modules.size(); ++i)
  {
    for (const std::string& alias : this->Modules[i].Aliases)
    {
      if (alias == name)
      {
        return static_cast<int>(i);
      }
    }
  }
  return -1;
}

int vtkOstrelApplicationGUI::AddModule(
  vtkOstrelModuleGUI* gui, const char* menuLabel, const std::vector<std::string>* aliases)
{
  // An empty label could not be told from no module shown, for which GetSelectedModuleLabel
  // returns an empty string.
  if (!gui || !menuLabel || !*menuLabel)
  {
    vtkErrorMacro("AddModule: a module needs a GUI and a menu label");
    return 0;
  }
  for (const Module& m : this->Modules)
  {
    if (m.Label == menuLabel)
    {
      vtkErrorMacro("AddModule: a module named \"" << menuLabel << "\" exists");
      return 0;
    }
  }
  // Module holds a plain pointer, so copying the struct leaves the count alone. This one reference
  // is given back by UnRegister in RemoveAllModules.
  gui->Register(this);
  Module m{ gui, menuLabel, aliases ? *aliases : std::vector<std::string>() };
  this->Modules.push_back(m);
  if (this->MainOstrelWindow)
  {
    this->AddMenuEntry(m);
  }
  this->Modified();
  return 1;
}

void vtkOstrelApplicationGUI::AddMenuEntry(const Module& module)
{
  std::string menu = this->ModuleMenuName;
  const char* category = module.GUI->GetCategory();
  if (category && *category)
  {
    // One cascade per category, made on first use.
    std::string cascade;
    int n = 0;
    // Tk answers with the index of the last entry, or none for an empty menu. An answer of 2 makes
    // n 3, and the search covers entries 0 to 2.
    const char* last = Eval(this->Interp, { menu, "index", "end" });
    if (last && std::string(last) != "none")
    {
      n = std::atoi(last) + 1;
    }
    for (int i = 0; i < n; ++i)
    {
      const char* type = Eval(this->Interp, { menu, "type", std::to_string(i) });
      // The type is tested first because a module without a category sits in the same menu and may
      // have the category's name as its label; only a cascade has a submenu to add to.
      if (type && std::string(type) == "cascade")
      {
        const char* label = Eval(this->Interp, { menu, "entrycget", std::to_string(i), "-label" });
        if (label && category == std::string(label))
        {
          const char* sub = Eval(this->Interp, { menu, "entrycget", std::to_string(i), "-menu" });
          cascade = sub ? sub : "";
          break;
        }
      }
    }
    if (cascade.empty())
    {
      cascade = menu + ".cat" + std::to_string(n);
      this->MainOstrelWindow->Call({ "menu", cascade, "-tearoff", "0" });
      this->MainOstrelWindow->Call({ menu, "add", "cascade", "-label", category, "-menu", cascade });
    }
    menu = cascade;
  }
  // A click sets the shared variable to the label and then runs the callback with select and the
  // label, which leads to SelectModule. UpdateMenuMark writes the same variable after a selection
  // made from code.
  this->MainOstrelWindow->Call({ menu, "add", "radiobutton", "-label", module.Label, "-value",
    module.Label, "-variable", "::kw::selectedModule(" + this->CallbackName + ")", "-command",
    ListOf({ this->CallbackName, "select", module.Label }) });
  // The module bar's button shares the menu's variable, so both show the
  // module shown.
  const int perRow = 4;
  std::string button = this->ModuleBarName + ".m" + std::to_string(this->ModuleButtons);
  // A classic Tk button drawn as a toggle: ttk's Toolbutton style would make
  // its theme's padding literal a pixel value, which Python then reads back.
  this->MainOstrelWindow->Call({ "radiobutton", button, "-indicatoron", "0", "-text",
    module.Label, "-value", module.Label, "-variable",
    "::kw::selectedModule(" + this->CallbackName + ")", "-command",
    ListOf({ this->CallbackName, "select", module.Label }) });
  // Buttons fill rows of four in the order added: the sixth has index 5 and lands in row 5 / 4 =
  // 1, column 5 % 4 = 1.
  this->MainOstrelWindow->Call({ "grid", button, "-row", std::to_string(this->ModuleButtons / perRow),
    "-column", std::to_string(this->ModuleButtons % perRow), "-sticky", "ew", "-padx", "1",
    "-pady", "1" });
  ++this->ModuleButtons;
}

vtkOstrelModuleGUI* vtkOstrelApplicationGUI::GetNthModule(int n)
{
  // The range test also takes the -1 that FindModule and SelectedModule use for none, so GetModule
  // and GetSelectedModule pass their index on unchecked.
  return (n < 0 || n >= this->GetNumberOfModules()) ? nullptr : this->Modules[n].GUI;
}

const char* vtkOstrelApplicationGUI::GetNthModuleLabel(int n)
{
  return (n < 0 || n >= this->GetNumberOfModules()) ? nullptr : this->Modules[n].Label.c_str();
}

vtkOstrelModuleGUI* vtkOstrelApplicationGUI::GetModule(const char* name)
{
  return this->GetNthModule(this->FindModule(name));
}

vtkOstrelModuleGUI* vtkOstrelApplicationGUI::GetSelectedModule()
{
  return this->GetNthModule(this->SelectedModule);
}

const char* vtkOstrelApplicationGUI::GetSelectedModuleLabel()
{
  return this->SelectedModule < 0 ? "" : this->Modules[this->SelectedModule].Label.c_str();
}

void vtkOstrelApplicationGUI::ShowPanel(int index, bool show)
{
  // The index is not checked here; callers pass one they have just found valid.
  vtkKWUserInterfacePanel* panel = this->Modules[index].GUI->GetUIPanel();
  // A module without a created panel can still be selected: nothing is packed, but its Enter and
  // Exit run.
  if (!panel || !panel->IsCreated())
  {
    return;
  }
  if (show)
  {
    panel->Call({ "pack", panel->GetWidgetName(), "-side", "top", "-fill", "both", "-expand", "1",
      "-padx", "2", "-pady", "2" });
  }
  else
  {
    // Forgetting only unmaps the panel; its widgets and what was typed in them are there when it
    // is packed again.
    panel->Call({ "pack", "forget", panel->GetWidgetName() });
  }
}

void vtkOstrelApplicationGUI::UpdateMenuMark()
{
  // A null token means the command has been deleted, possibly along with the interpreter, so
  // Interp must not be used then. With no module shown the variable becomes empty, a value no
  // entry has, and no entry is marked.
  if (this->Interp && this->CallbackToken)
  {
    std::string var = "::kw::selectedModule(" + this->CallbackName + ")";
    Tcl_SetVar(this->Interp, var.c_str(), this->GetSelectedModuleLabel(), TCL_GLOBAL_ONLY);
  }
}

int vtkOstrelApplicationGUI::SelectModule(const char* name)
{
  vtkSmartPointer<vtkOstrelApplicationGUI> keep(this);
  int index = -1;
  if (name)
  {
    index = this->FindModule(name);
    if (index < 0)
    {
      vtkErrorMacro("SelectModule: no module named \"" << name << "\"");
      return 0;
    }
  }
  // Indexes are compared, so an alias of the module shown also counts as no change, and so does
  // null when none is shown. An error text on display stays in that case.
  if (index == this->SelectedModule)
  {
    return 1;
  }
  // An error of the panel left behind is no longer the operator's concern.
  this->SetErrorText(nullptr);
  if (this->SelectedModule >= 0)
  {
    int previous = this->SelectedModule;
    vtkSmartPointer<vtkOstrelModuleGUI> gui = this->Modules[previous].GUI;
    // Cleared before Exit, so that the module leaving is no longer reported as selected and a
    // nested SelectModule(nullptr) returns at once and does not call Exit again. The panel is
    // hidden only after Exit.
    this->SelectedModule = -1;
    gui->Exit();
    this->ShowPanel(previous, false);
  }
  if (index >= 0)
  {
    vtkSmartPointer<vtkOstrelModuleGUI> gui = this->Modules[index].GUI;
    // Set, and the panel packed, before Enter, so the module can find itself selected and its
    // panel in place.
    this->SelectedModule = index;
    this->ShowPanel(index, true);
    gui->Enter();
  }
  // Comes last and reads SelectedModule, so the mark shows the state reached after Exit and Enter.
  this->UpdateMenuMark();
  return 1;
}

void vtkOstrelApplicationGUI::RemoveAllModules()
{
  // The module shown gets its Exit while it is still in the list and registered.
  if (this->SelectedModule >= 0)
  {
    this->SelectModule(nullptr);
  }
  std::vector<Module> modules;
  // The list is emptied before any reference is dropped, so code run by a module's destruction
  // finds no modules here and no pointers to released ones.
  modules.swap(this->Modules);
  if (this->MainOstrelWindow && this->MainOstrelWindow->IsCreated() && !modules.empty())
  {
    this->MainOstrelWindow->Call({ this->ModuleMenuName, "delete", "0", "end" });
    this->MainOstrelWindow->Call(
      { "eval", "destroy", "[winfo children " + this->ModuleBarName + "]" });
  }
  this->ModuleButtons = 0;
  for (Module& m : modules)
  {
    m.GUI->UnRegister(this);
  }
}

void vtkOstrelApplicationGUI::HandleViewEvent(const char* type, int button, int x, int y, const char* key)
{
  if (!type)
  {
    return;
  }
  std::string t = type;
  // NoEvent stands for input with no counterpart, such as a button above 5 or an unknown type, and
  // is dropped at the end.
  unsigned long event = vtkCommand::NoEvent;
  if (t == "KeyPress")
  {
    event = vtkCommand::KeyPressEvent;
  }
  else if (t == "ButtonPress" || t == "ButtonRelease")
  {
    bool press = t == "ButtonPress";
    switch (button)
    {
      case 1:
        event = press ? vtkCommand::LeftButtonPressEvent : vtkCommand::LeftButtonReleaseEvent;
        break;
      case 2:
        event = press ? vtkCommand::MiddleButtonPressEvent : vtkCommand::MiddleButtonReleaseEvent;
        break;
      case 3:
        event = press ? vtkCommand::RightButtonPressEvent : vtkCommand::RightButtonReleaseEvent;
        break;
      // X11 reports a wheel step as a press and a release of button 4 or 5. Only the press is
      // turned into an event, so one step counts once.
      case 4:
        event = press ? vtkCommand::MouseWheelForwardEvent : vtkCommand::NoEvent;
        break;
      case 5:
        event = press ? vtkCommand::MouseWheelBackwardEvent : vtkCommand::NoEvent;
        break;
      default:
        break;
    }
  }
  if (event != vtkCommand::NoEvent)
  {
    this->InteractorStyle->FireEvent(event, x, y, key);
  }
}

int vtkOstrelApplicationGUI::CallbackProc(ClientData cd, Tcl_Interp*, int objc, Tcl_Obj* const objv[])
{
  auto* self = static_cast<vtkOstrelApplicationGUI*>(cd);
  // A module's Enter or Exit, run from here, may drop the last outside reference; this one keeps
  // the object alive until the command returns.
  vtkSmartPointer<vtkOstrelApplicationGUI> keep(self);
  std::string what = objc > 1 ? Tcl_GetString(objv[1]) : "";
  // Each request is taken only with its exact number of words, the command name included; anything
  // else is ignored.
  if (what == "select" && objc == 3)
  {
    self->SelectModule(Tcl_GetString(objv[2]));
  }
  else if (what == "layout" && objc == 2)
  {
    const char* layout = Tcl_GetVar(self->Interp, "::ostrel::layout", TCL_GLOBAL_ONLY);
    self->SetLayout(layout ? layout : "");
  }
  else if (what == "fiducials" && objc == 2)
  {
    self->UpdateFiducialListMenu();
  }
  else if (what == "view" && objc == 7)
  {
    // A field that is not an integer leaves its 0 in place, and with a null interpreter no error
    // message is stored.
    int button = 0, x = 0, y = 0;
    Tcl_GetIntFromObj(nullptr, objv[3], &button);
    Tcl_GetIntFromObj(nullptr, objv[4], &x);
    Tcl_GetIntFromObj(nullptr, objv[5], &y);
    self->HandleViewEvent(Tcl_GetString(objv[2]), button, x, y, Tcl_GetString(objv[6]));
  }
  // Failures are not passed to Tcl: SelectModule and SetLayout report a bad name themselves, and
  // the script that called goes on.
  return TCL_OK;
}

void vtkOstrelApplicationGUI::CallbackDeleted(ClientData cd)
{
  // Tcl calls this whenever the command goes, also when the whole interpreter is deleted. The null
  // token tells the destructor and UpdateMenuMark to leave Interp alone.
  static_cast<vtkOstrelApplicationGUI*>(cd)->CallbackToken = nullptr;
}

void vtkOstrelApplicationGUI::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "MainOstrelWindow: " << this->MainOstrelWindow << "\n";
  os << indent << "ApplicationLogic: " << this->ApplicationLogic << "\n";
  os << indent << "NumberOfModules: " << this->Modules.size() << "\n";
  os << indent << "SelectedModule: " << this->GetSelectedModuleLabel() << "\n";
}
