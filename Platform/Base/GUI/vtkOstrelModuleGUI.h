/**
 * @class vtkOstrelModuleGUI
 * @brief Base class of a loadable module's GUI, driven by the host.
 *
 * The host (Platform/Application) creates the module's GUI and logic with
 * the plug-in's factories and, before use, calls in this order:
 * SetModuleLogic(logic), SetApplication(app), SetApplicationGUI(appGUI),
 * SetUIPanel(panel), SetAndObserveXDOCScene(scene) (plus
 * SetAndObserveXDOCSceneEvents when NewObservableEvents() gives a list),
 * Init(), BuildGUI(), AddGUIObservers(). Choosing the module in the host's
 * menu calls Exit() on the module shown before and Enter() on this one. On
 * shutdown the host calls Exit() (when shown), TearDownGUI() and releases
 * the GUI and the logic.
 *
 * What the base gives a module:
 * - GetUIPanel(): the module's panel; AddPage() then build in
 *   GetPageWidget(title);
 * - BuildHelpAndAboutFrame(page, help, about): a collapsible "Help & About"
 *   section packed at the top of the page showing both texts (with their
 *   "**bold**" and "<a>...</a>" marks rendered), above the logo frame
 *   (GetLogoFrame(), empty until the module fills it);
 * - GetAcknowledgementIcons(): the host's five acknowledgement logos;
 * - CreateModuleEventBindings()/ReleaseModuleEventBindings(): while on, the
 *   main view's mouse and key events (vtkOstrelInteractorStyle:
 *   LeftButtonPressEvent, ...) reach ProcessGUIEvents with the interactor
 *   style as caller;
 * - the flags Built and Visited (false at first; the base's Enter() sets
 *   Visited), GetApplicationGUI().
 *
 * The virtual operations continue those of vtkOstrelComponentGUI in the
 * order subclasses override them: Enter, Exit, GetCategory, SetModuleLogic,
 * Init, NewObservableEvents.
 */
#ifndef vtkOstrelModuleGUI_h
#define vtkOstrelModuleGUI_h

#include "vtkOstrelComponentGUI.h"

#include <vector>

class vtkKWFrame;
class vtkKWText;
class vtkKWUserInterfacePanel;
class vtkKWWidget;
class vtkOstrelApplicationGUI;
class vtkOstrelBaseAcknowledgementLogoIcons;
class vtkOstrelLogic;
class vtkOstrelModuleCollapsibleFrame;
class vtkOstrelModuleLogic;

class vtkOstrelModuleGUI : public vtkOstrelComponentGUI
{
public:
  static vtkOstrelModuleGUI* New();
  vtkTypeMacro(vtkOstrelModuleGUI, vtkOstrelComponentGUI);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /** Base lines, then "vtkOstrelModuleGUI $Revision: 1.0 $\n". */
  void CollectRevisions(ostream& os) override;

  /** The module is shown. Here: sets Visited and creates the module event bindings. */
  virtual void Enter();
  /** The module is left. Here: releases the module event bindings. */
  virtual void Exit();
  /** The module's category in the host's menu; null (here): none. */
  virtual const char* GetCategory() const;
  /** Hands the module logic to the GUI. Here: held as GetModuleLogic(). */
  virtual void SetModuleLogic(vtkOstrelLogic* logic);
  /** Called once after the wiring, before BuildGUI. Does nothing here. */
  virtual void Init();
  /**
   * Scene events the module wants routed to ProcessXDOCEvents, as a new
   * list the caller releases; null (here): none beyond ModifiedEvent.
   */
  virtual vtkIntArray* NewObservableEvents();

  /** The logic given to the base's SetModuleLogic (subclasses keep their own). */
  vtkOstrelModuleLogic* GetModuleLogic() { return this->ModuleLogic; }

  /** The module's panel (counted reference). */
  virtual void SetUIPanel(vtkKWUserInterfacePanel* panel);
  vtkKWUserInterfacePanel* GetUIPanel() { return this->UIPanel; }

  /** The host's application GUI (plain pointer: it outlives its modules). */
  virtual void SetApplicationGUI(vtkOstrelApplicationGUI* appGUI);
  vtkOstrelApplicationGUI* GetApplicationGUI() { return this->ApplicationGUI; }

  /**
   * Builds the "Help & About" section at the top of @a page (a page widget
   * of the panel): the help text, then the about text and the logo frame.
   * Null texts show as empty. Calling it again replaces the section.
   */
  void BuildHelpAndAboutFrame(vtkKWWidget* page, const char* help, const char* about);
  /**
   * A new expanded collapsible section titled @a title packed at the bottom
   * of @a page, and the frame inside it to build in (both kept alive by
   * their parents).
   */
  vtkKWFrame* BuildSection(vtkKWWidget* page, const char* title);
  /** The section made by BuildHelpAndAboutFrame, or null. */
  vtkOstrelModuleCollapsibleFrame* GetHelpAndAboutFrame() { return this->HelpAndAboutFrame; }
  vtkKWText* GetHelpText() { return this->HelpText; }
  vtkKWText* GetAboutText() { return this->AboutText; }
  /** The frame for the module's logos (inside the section), or null before it is built. */
  vtkKWFrame* GetLogoFrame() { return this->LogoFrame; }

  /** The host's acknowledgement logos (made on first use, owned by the GUI). */
  vtkOstrelBaseAcknowledgementLogoIcons* GetAcknowledgementIcons();

  /** Mouse and key events of the main view reach ProcessGUIEvents (see class comment). */
  virtual void CreateModuleEventBindings();
  virtual void ReleaseModuleEventBindings();
  /** 1 while the module event bindings are on. */
  int GetModuleEventBindingsActive() { return this->EventBindingTags.empty() ? 0 : 1; }

  vtkGetMacro(Built, bool);
  vtkSetMacro(Built, bool);
  vtkBooleanMacro(Built, bool);
  vtkGetMacro(Visited, bool);
  vtkSetMacro(Visited, bool);
  vtkBooleanMacro(Visited, bool);

protected:
  vtkOstrelModuleGUI();
  ~vtkOstrelModuleGUI() override;

  void ReleaseHelpAndAboutFrame();

  vtkOstrelModuleLogic* ModuleLogic = nullptr;
  vtkKWUserInterfacePanel* UIPanel = nullptr;
  vtkOstrelApplicationGUI* ApplicationGUI = nullptr;
  vtkOstrelModuleCollapsibleFrame* HelpAndAboutFrame = nullptr;
  vtkKWText* HelpText = nullptr;
  vtkKWText* AboutText = nullptr;
  vtkKWFrame* LogoFrame = nullptr;
  vtkOstrelBaseAcknowledgementLogoIcons* AcknowledgementIcons = nullptr;
  vtkObject* EventBindingSource = nullptr; ///< the interactor style observed
  std::vector<unsigned long> EventBindingTags;
  bool Built = false;
  bool Visited = false;

private:
  vtkOstrelModuleGUI(const vtkOstrelModuleGUI&) = delete;
  void operator=(const vtkOstrelModuleGUI&) = delete;
};

#endif
