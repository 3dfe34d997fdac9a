/**
 * @class vtkOstrelApplicationGUI
 * @brief The host's main window and the module menu.
 *
 * BuildGUI() (application and main interpreter needed) creates the main
 * window (GetMainOstrelWindow): a "File" menu with "Exit" (runs Tcl's
 * `exit`), a "Modules" menu with one entry per module (under a cascade per
 * category), a "View" menu with "Reset view" (the virtual event <<ResetView>>
 * on the view canvas), the layouts (SetLayout), and the navigation entries,
 * which set Tcl variables that the host wires to the slice views:
 * "Active fiducial list" (::ostrel::activeFiducialList, a list's ID, empty
 * for "Image Fiducials"), "Place fiducial" (::ostrel::placeFiducial, also
 * the key `p` in any view), "Follow locator" (::ostrel::followLocator) and
 * "Slices in 3D view" (::ostrel::slicesIn3D); the module bar (one button per module) above the
 * module panel area (which scrolls, GetModuleArea), the view area with the
 * interactor style bound to it, and the status bar.
 *
 * Modules: the host creates each module's panel with CreateModulePanel(),
 * wires the module and adds it with AddModule(); the application GUI then
 * holds a reference to the module GUI until RemoveAllModules(). SelectModule()
 * (also what the Modules menu does) calls Exit() on the module shown, hides
 * its panel, shows the chosen module's panel and calls its Enter().
 *
 * Its own GUI callback command (GetGUICallbackCommand) is what module GUIs
 * may observe themselves with (ProcessGUIEvents ignores their events).
 */
#ifndef vtkOstrelApplicationGUI_h
#define vtkOstrelApplicationGUI_h

#include "vtkOstrelComponentGUI.h"

#include <tcl.h>

#include <string>
#include <vector>

class vtkKWFrame;
class vtkKWScrolledFrame;
class vtkKWUserInterfacePanel;
class vtkKWWindow;
class vtkOstrelApplicationLogic;
class vtkOstrelInteractorStyle;
class vtkOstrelModuleGUI;

class vtkOstrelApplicationGUI : public vtkOstrelComponentGUI
{
public:
  static vtkOstrelApplicationGUI* New();
  vtkTypeMacro(vtkOstrelApplicationGUI, vtkOstrelComponentGUI);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /** Base lines, then "vtkOstrelApplicationGUI $Revision: 1.0 $\n". */
  void CollectRevisions(ostream& os) override;

  /** Creates the main window (see the class comment). Once only. */
  void BuildGUI() override;
  /** Leaves the module shown (Exit) and tears down every module GUI. */
  void TearDownGUI() override;
  void ProcessGUIEvents(vtkObject* caller, unsigned long event, void* callData) override;

  /** The main window, or null before BuildGUI(). */
  vtkKWWindow* GetMainOstrelWindow() { return this->MainOstrelWindow; }
  /** Shows @a text in the main window's status bar (nothing before BuildGUI). */
  void SetStatusText(const char* text);
  /**
   * Shows @a text in the status bar's error field (nothing before BuildGUI);
   * choosing a module empties it.
   */
  void SetErrorText(const char* text);

  /** The application logic (counted reference). */
  virtual void SetApplicationLogic(vtkOstrelApplicationLogic* logic);
  vtkOstrelApplicationLogic* GetApplicationLogic() { return this->ApplicationLogic; }

  /** The main view's interactor style (exists from construction). */
  vtkOstrelInteractorStyle* GetInteractorStyle() { return this->InteractorStyle; }
  /** The frame of the main view (inside the main window), or null. */
  vtkKWFrame* GetViewFrame();

  /**
   * A new panel for a module, created (not shown) in the module panel area;
   * the caller owns the reference. Null before BuildGUI().
   */
  vtkKWUserInterfacePanel* CreateModulePanel(const char* name);

  /**
   * Adds a wired module: its menu label @a menuLabel (copied), further names
   * it answers to in GetModule()/SelectModule() (@a aliases, may be null).
   * Returns 0 for a null GUI or a label already used.
   */
  int AddModule(vtkOstrelModuleGUI* gui, const char* menuLabel, const std::vector<std::string>* aliases = nullptr);
  int GetNumberOfModules() { return static_cast<int>(this->Modules.size()); }
  vtkOstrelModuleGUI* GetNthModule(int n);
  /** The module's menu label, or null. */
  const char* GetNthModuleLabel(int n);
  /** The module answering to @a name (menu label or alias), or null. */
  vtkOstrelModuleGUI* GetModule(const char* name);

  /**
   * Shows the module answering to @a name (see the class comment). Choosing
   * the module shown does nothing. Null leaves the module shown (Exit) and
   * shows none. Returns 0 for an unknown name.
   */
  int SelectModule(const char* name);
  /** The module shown, or null, and its menu label (or ""). */
  vtkOstrelModuleGUI* GetSelectedModule();
  const char* GetSelectedModuleLabel();

  /** Releases every module (after Exit and TearDownGUI by the host). */
  void RemoveAllModules();

  /**
   * The module area below the module bar, where the module panels are; it
   * scrolls when a panel is taller than the room shown. Null before BuildGUI().
   */
  vtkKWScrolledFrame* GetModuleArea() { return this->ModuleArea; }
  /** The Tk name of the module bar: one button per module, above the module area. */
  const char* GetModuleBarName() { return this->ModuleBarName.c_str(); }
  /** The Tk names of the view (a canvas in the view frame) and of the Modules menu. */
  const char* GetViewWidgetName() { return this->ViewWidgetName.c_str(); }
  const char* GetModuleMenuName() { return this->ModuleMenuName.c_str(); }

  /** The Tk names of the slice view canvases (0 axial, 1 sagittal, 2 coronal); "" before BuildGUI(). */
  const char* GetSliceWidgetName(int plane);
  /** The Tk name of the View menu. */
  const char* GetViewMenuName() { return this->ViewMenuName.c_str(); }

  /**
   * The layout of the view area: "3D only" (the default) or "Four-up" (the
   * axial view and the 3D view above, the sagittal and coronal views below).
   * The View menu's radio entries choose it. Returns 0 for another name.
   */
  int SetLayout(const char* name);
  const char* GetLayout() { return this->Layout.c_str(); }
  /** Lists the scene's fiducial lists in the View menu's "Active fiducial list" (also done on posting it). */
  void UpdateFiducialListMenu();

  /**
   * What the operator did in the view, as Tk reports it: @a type is
   * "ButtonPress", "ButtonRelease" or "KeyPress"; @a button 1 to 5 (4 and 5:
   * the wheel); the pointer position; the key's name. Fed to the interactor style.
   */
  void HandleViewEvent(const char* type, int button, int x, int y, const char* key);

protected:
  vtkOstrelApplicationGUI();
  ~vtkOstrelApplicationGUI() override;

  struct Module
  {
    vtkOstrelModuleGUI* GUI;
    std::string Label;
    std::vector<std::string> Aliases;
  };
  int FindModule(const char* name);
  void AddMenuEntry(const Module& module);
  void ShowPanel(int index, bool show);
  void UpdateMenuMark();
  void ArrangeViews();
  static int CallbackProc(ClientData cd, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);
  static void CallbackDeleted(ClientData cd);

  vtkKWWindow* MainOstrelWindow = nullptr;
  std::string ViewWidgetName;
  std::string CallbackName;
  Tcl_Interp* Interp = nullptr;
  Tcl_Command CallbackToken = nullptr;
  vtkOstrelApplicationLogic* ApplicationLogic = nullptr;
  vtkOstrelInteractorStyle* InteractorStyle = nullptr;
  std::vector<Module> Modules;
  int SelectedModule = -1;
  std::string ModuleMenuName;
  std::string ModuleBarName;
  vtkKWScrolledFrame* ModuleArea = nullptr;
  int ModuleButtons = 0;
  std::string SliceWidgetNames[3];
  std::string ViewMenuName;
  std::string FiducialListMenuName;
  std::string Layout = "3D only";

private:
  vtkOstrelApplicationGUI(const vtkOstrelApplicationGUI&) = delete;
  void operator=(const vtkOstrelApplicationGUI&) = delete;
};

#endif
