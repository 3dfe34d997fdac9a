/*
 * Builds a page with a help frame and one button, and turns a press into a call to the logic and a
 * status text. AddButton ties the methods together: it is null until BuildGUI succeeds, and until
 * then the observer methods and the teardown do nothing. BuildGUI therefore has to run before
 * AddGUIObservers, or no press is heard.
 */
#include "vtkFiducialButtonGUI.h"

#include "vtkFiducialButtonLogic.h"
#include "vtkKWPushButton.h"
#include "vtkKWUserInterfacePanel.h"
#include "vtkOstrelApplicationGUI.h"

#include <vtkCallbackCommand.h>
#include <vtkObjectFactory.h>

#include <string>

vtkStandardNewMacro(vtkFiducialButtonGUI);

vtkFiducialButtonGUI::~vtkFiducialButtonGUI()
{
  this->TearDownGUI();
}

vtkFiducialButtonLogic* vtkFiducialButtonGUI::GetLogic()
{
  return vtkFiducialButtonLogic::SafeDownCast(this->GetModuleLogic());
}

void vtkFiducialButtonGUI::BuildGUI()
{
  vtkKWUserInterfacePanel* panel = this->GetUIPanel();
  // Built stops a second call from adding another page and losing the first button.
  if (this->Built || !panel)
  {
    return;
  }
  const int pageId = panel->AddPage("FiducialButton", "FiducialButton", nullptr);
  vtkKWWidget* page = pageId < 0 ? nullptr : panel->GetPageWidget(pageId);
  if (!page)
  {
    return;
  }
  this->BuildHelpAndAboutFrame(page,
    "Press **Add fiducial at probe tip** to append the tracked probe's position to the "
    "fiducial list ProbeTipFiducials.",
    "A template for modules built against an installed Ostrel.");

  this->AddButton = vtkKWPushButton::New();
  // The parent must be set before Create, because the widget's Tk path is formed under it.
  this->AddButton->SetParent(page);
  this->AddButton->SetText("Add fiducial at probe tip");
  this->AddButton->Create();
  this->Script("pack %s -side top -anchor w -padx 4 -pady 4", this->AddButton->GetWidgetName());
  this->Built = true;
}

void vtkFiducialButtonGUI::TearDownGUI()
{
  if (!this->AddButton)
  {
    return;
  }
  // Has to come while AddButton is still set, since RemoveGUIObservers does nothing once it is
  // null.
  this->RemoveGUIObservers();
  this->AddButton->SetParent(nullptr);
  this->AddButton->Delete();
  // Makes a second teardown, such as the one from the destructor, return at once.
  this->AddButton = nullptr;
  this->Built = false;
}

void vtkFiducialButtonGUI::AddGUIObservers()
{
  if (this->AddButton)
  {
    this->AddButton->AddObserver(vtkKWPushButton::InvokedEvent, this->GetGUICallbackCommand());
  }
}

void vtkFiducialButtonGUI::RemoveGUIObservers()
{
  if (this->AddButton)
  {
    this->AddButton->RemoveObservers(vtkKWPushButton::InvokedEvent, this->GetGUICallbackCommand());
  }
}

void vtkFiducialButtonGUI::ProcessGUIEvents(vtkObject* caller, unsigned long event, void*)
{
  if (caller != this->AddButton || event != vtkKWPushButton::InvokedEvent)
  {
    return;
  }
  vtkFiducialButtonLogic* logic = this->GetLogic();
  // A missing logic and a failed add both give -1 and so share one message.
  int count = logic ? logic->AddFiducialAtProbeTip() : -1;
  if (vtkOstrelApplicationGUI* appGUI = this->GetApplicationGUI())
  {
    std::string text = count < 0 ? std::string("No probe tip to add.")
                                 : std::to_string(count) + " fiducials at the probe tip.";
    appGUI->SetStatusText(text.c_str());
  }
}
