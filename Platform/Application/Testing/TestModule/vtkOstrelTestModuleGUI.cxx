/*
 * Shows a small panel with a node selector, an entry, a button and a table, and records the host's
 * calls in a trace that tests can read. Most overrides write their entry first and then hand over
 * to the base class, so the trace shows the order in which the host drives a module. The logic and
 * the panel have to be set before BuildGUI, which creates the widgets, and AddGUIObservers can
 * only connect widgets that exist. A button press then travels through ProcessGUIEvents to
 * FillTable. TearDownGUI disconnects the widgets, and the destructor releases them.
 */
#include "vtkOstrelTestModuleGUI.h"

#include "vtkKWEntry.h"
#include "vtkKWEntryWithLabel.h"
#include "vtkKWFrame.h"
#include "vtkKWFrameWithLabel.h"
#include "vtkKWLabel.h"
#include "vtkKWMultiColumnList.h"
#include "vtkKWMultiColumnListWithScrollbars.h"
#include "vtkKWPushButton.h"
#include "vtkKWUserInterfacePanel.h"
#include "vtkKWWindow.h"
#include "vtkOstrelApplicationGUI.h"
#include "vtkOstrelBaseAcknowledgementLogoIcons.h"
#include "vtkOstrelModuleCollapsibleFrame.h"
#include "vtkOstrelNodeSelectorWidget.h"
#include "vtkOstrelTestModuleLogic.h"
#include "vtkOstrelTestModuleTrace.h"
#include "vtkXDOCScene.h"

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkIntArray.h>
#include <vtkObjectFactory.h>

#include <cstdlib>

vtkStandardNewMacro(vtkOstrelTestModuleGUI);

namespace
{
// The "gui " prefix sets this object's entries apart from those written by the module's exported
// functions.
void Trace(const std::string& what)
{
  vtkOstrelTestModuleTrace("gui " + what);
}

// VTK answers "NoEvent" for an id it has no name for, as with ids a class defines itself; those
// are written as numbers, so different events stay distinguishable in the trace.
std::string EventName(unsigned long event)
{
  const char* name = vtkCommand::GetStringFromEventId(event);
  return (name && std::string(name) != "NoEvent") ? name : std::to_string(event);
}

// Takes the widget out of its parent before giving up the reference held here. The pointer is
// passed by reference so that the caller's variable becomes null; a null widget, from a panel that
// was never built, is skipped.
void Release(vtkKWWidget*& w)
{
  if (w)
  {
    w->SetParent(nullptr);
    w->Delete();
    w = nullptr;
  }
}
}

vtkOstrelTestModuleGUI::vtkOstrelTestModuleGUI() = default;

vtkOstrelTestModuleGUI::~vtkOstrelTestModuleGUI()
{
  Trace("destroyed");
  // Has to come before the release, because it calls into the button and the selector.
  this->RemoveGUIObservers();
  // The array holds copies of the member pointers, so Release sets the array's elements to null
  // and not the members. Nothing after the loop may use those members.
  vtkKWWidget* widgets[] = { this->Selector, this->Button, this->Entry, this->Table };
  for (vtkKWWidget*& w : widgets)
  {
    Release(w);
  }
  this->SetLogic(&this->Logic, nullptr);
}

void vtkOstrelTestModuleGUI::CollectRevisions(ostream& os)
{
  this->Superclass::CollectRevisions(os);
  os << "vtkOstrelTestModuleGUI $Revision: 1.0 $\n";
}

const char* vtkOstrelTestModuleGUI::GetCategory() const
{
  return "Testing";
}

// Gives the panel its logic, which BuildGUI requires. The trace entry names the logic's class, or
// "null" when the host takes the logic away.
void vtkOstrelTestModuleGUI::SetModuleLogic(vtkOstrelLogic* logic)
{
  Trace(std::string("SetModuleLogic ") + (logic ? logic->GetClassName() : "null"));
  this->SetLogic(&this->Logic, logic);
}

// The entry gets " null" appended when the host clears the value, so setting and clearing can be
// told apart. The other setters below do the same.
void vtkOstrelTestModuleGUI::SetApplication(vtkKWApplication* app)
{
  Trace(std::string("SetApplication") + (app ? "" : " null"));
  this->Superclass::SetApplication(app);
}

void vtkOstrelTestModuleGUI::SetApplicationGUI(vtkOstrelApplicationGUI* appGUI)
{
  Trace(std::string("SetApplicationGUI") + (appGUI ? "" : " null"));
  this->Superclass::SetApplicationGUI(appGUI);
}

void vtkOstrelTestModuleGUI::SetUIPanel(vtkKWUserInterfacePanel* panel)
{
  Trace(std::string("SetUIPanel") + (panel ? "" : " null"));
  this->Superclass::SetUIPanel(panel);
}

void vtkOstrelTestModuleGUI::SetAndObserveXDOCScene(vtkXDOCScene* scene)
{
  Trace(std::string("SetAndObserveXDOCScene") + (scene ? "" : " null"));
  this->Superclass::SetAndObserveXDOCScene(scene);
}

void vtkOstrelTestModuleGUI::SetAndObserveXDOCSceneEvents(vtkXDOCScene* scene, vtkIntArray* events)
{
  std::string list;
  // The loop condition tests events first, so a null array gives an entry without numbers. An
  // array with the ids 5 and 7 ends the entry with " 5 7".
  for (vtkIdType i = 0; events && i < events->GetNumberOfValues(); ++i)
  {
    list += " " + std::to_string(events->GetValue(i));
  }
  Trace("SetAndObserveXDOCSceneEvents" + list);
  this->Superclass::SetAndObserveXDOCSceneEvents(scene, events);
}

// The caller receives the reference from New() and has to release it. The two ids ask for news of
// nodes being added and removed.
vtkIntArray* vtkOstrelTestModuleGUI::NewObservableEvents()
{
  Trace("NewObservableEvents");
  vtkIntArray* events = vtkIntArray::New();
  events->InsertNextValue(vtkXDOCScene::NodeAddedEvent);
  events->InsertNextValue(vtkXDOCScene::NodeRemovedEvent);
  return events;
}

// The status text is written without the "gui " prefix, because it describes the host's window and
// not a call on this object. It is skipped while there is no application GUI or no main window.
void vtkOstrelTestModuleGUI::Init()
{
  Trace("Init");
  // What the host shows while it loads this module (its description's message).
  vtkOstrelApplicationGUI* appGUI = this->GetApplicationGUI();
  if (appGUI && appGUI->GetMainOstrelWindow())
  {
    vtkOstrelTestModuleTrace(std::string("status ") + appGUI->GetMainOstrelWindow()->GetStatusText());
  }
}

void vtkOstrelTestModuleGUI::BuildGUI()
{
  Trace("BuildGUI");
  // Does nothing when the panel is already built or when the UI panel or the logic is not yet set.
  // The trace entry above is written even then, so it proves the call and not the building.
  if (this->GetBuilt() || !this->GetUIPanel() || !this->Logic)
  {
    return;
  }
  vtkKWUserInterfacePanel* panel = this->GetUIPanel();
  panel->AddPage("Test Module", "The test module's widgets", nullptr);
  vtkKWWidget* page = panel->GetPageWidget("Test Module");

  this->BuildHelpAndAboutFrame(page,
    "**Test Module** shows one widget of each kind and records what the host calls. "
    "See <a>https://ostrel.example/testing</a> for the host's test conventions.",
    "Written for the host's tests. See <a href=\"https://ostrel.example\">the project site</a> for details.\n");
  vtkOstrelBaseAcknowledgementLogoIcons* icons = this->GetAcknowledgementIcons();
  vtkKWIcon* logos[] = { icons->GetCommunityLogo(), icons->GetImagingCenterLogo(),
    icons->GetResearchNetworkLogo(), icons->GetTherapyCenterLogo(), icons->GetHostLogo() };
  // Three logos to a row: i / 3 is the row and i % 3 the column. The fourth (i = 3) starts row 1
  // at column 0, and the fifth lands in row 1, column 1.
  for (int i = 0; i < 5; ++i)
  {
    // vtkNew gives up this scope's reference at the end of each pass. The label is not kept in a
    // member, so the destructor has nothing to release for it.
    vtkNew<vtkKWLabel> logo;
    logo->SetParent(this->GetLogoFrame());
    logo->Create();
    logo->SetImageToIcon(logos[i]);
    this->Script("grid %s -row %d -column %d -padx 2 -pady 2 -sticky w", logo->GetWidgetName(), i / 3, i % 3);
  }

  vtkNew<vtkOstrelModuleCollapsibleFrame> section;
  section->SetParent(page);
  section->Create();
  section->SetLabelText("Test Widgets");
  this->Script("pack %s -side top -anchor nw -fill x -padx 2 -pady 2 -in %s", section->GetWidgetName(),
    page->GetWidgetName());
  vtkNew<vtkKWFrameWithLabel> frame;
  frame->SetParent(section->GetFrame());
  frame->SetLabelText("Inputs");
  frame->Create();
  this->Script("pack %s -side top -fill x -expand y -anchor w -padx 2 -pady 2", frame->GetWidgetName());

  // Selector, Entry, Button and Table are kept with the reference from New(), which the destructor
  // releases. Other methods use them and test Selector and Button for null.
  this->Selector = vtkOstrelNodeSelectorWidget::New();
  this->Selector->SetNodeClass("vtkXDOCModelNode", nullptr, nullptr, "TestModel");
  this->Selector->SetNewNodeEnabled(1);
  this->Selector->SetParent(frame->GetFrame());
  this->Selector->Create();
  // The scene is the one set on this object at build time, and the menu is refreshed once it is in
  // place.
  this->Selector->SetXDOCScene(this->GetXDOCScene());
  this->Selector->UpdateMenu();
  this->Selector->SetBorderWidth(2);
  this->Selector->SetLabelText("Model: ");
  this->Selector->SetBalloonHelpString("Select or create a model.");
  this->Script("pack %s -side top -anchor e -fill x -padx 20 -pady 4", this->Selector->GetWidgetName());

  this->Entry = vtkKWEntryWithLabel::New();
  this->Entry->SetParent(frame->GetFrame());
  this->Entry->Create();
  this->Entry->GetWidget()->SetWidth(10);
  this->Entry->SetLabelWidth(12);
  this->Entry->SetLabelText("Rows:");
  // The starting value, so a press without any typing fills three rows.
  this->Entry->GetWidget()->SetValue("3");
  this->Script("pack %s -side top -anchor e -padx 2 -pady 2", this->Entry->GetWidgetName());

  this->Button = vtkKWPushButton::New();
  this->Button->SetParent(frame->GetFrame());
  this->Button->Create();
  this->Button->SetText("Fill Table");
  this->Button->SetWidth(20);
  this->Button->SetBalloonHelpString("Fill the table with the number of rows above.");
  this->Script("pack %s -side top -anchor e -padx 2 -pady 2", this->Button->GetWidgetName());

  this->Table = vtkKWMultiColumnListWithScrollbars::New();
  this->Table->SetParent(frame->GetFrame());
  this->Table->Create();
  this->Table->SetHeight(4);
  vtkKWMultiColumnList* list = this->Table->GetWidget();
  for (const char* title : { "X", "Y", "Z" })
  {
    // AddColumn returns the new column's index, which is passed straight on to set its width.
    // FillTable relies on this order: X is 0, Y is 1 and Z is 2.
    list->SetColumnWidth(list->AddColumn(title), 10);
  }
  this->Script("pack %s -fill x -expand true -side top -anchor e", this->Table->GetWidgetName());

  // Set last, so that a further BuildGUI call returns early instead of creating the widgets twice.
  this->SetBuilt(true);
}

// Cuts the links to the outside, namely the observers and the selector's scene. The widgets
// themselves stay until the destructor, and the built flag is not changed here.
void vtkOstrelTestModuleGUI::TearDownGUI()
{
  Trace("TearDownGUI");
  this->RemoveGUIObservers();
  if (this->Selector)
  {
    this->Selector->SetXDOCScene(nullptr);
  }
}

void vtkOstrelTestModuleGUI::AddGUIObservers()
{
  Trace("AddGUIObservers");
  // Removing first makes repeated calls harmless: without it, a second call would attach the
  // command twice and one press would fill the table twice.
  this->RemoveGUIObservers();
  if (this->Button)
  {
    this->Button->AddObserver(vtkKWPushButton::InvokedEvent, this->GUICallbackCommand);
  }
  if (this->Selector)
  {
    this->Selector->AddObserver(vtkOstrelNodeSelectorWidget::NodeSelectedEvent, this->GUICallbackCommand);
  }
}

// Leaves no trace entry of its own. It also runs from AddGUIObservers, TearDownGUI and the
// destructor, and does nothing for widgets that were never built. Only this object's command is
// removed, so other observers of the same events stay.
void vtkOstrelTestModuleGUI::RemoveGUIObservers()
{
  if (this->Button)
  {
    this->Button->RemoveObservers(vtkKWPushButton::InvokedEvent, this->GUICallbackCommand);
  }
  if (this->Selector)
  {
    this->Selector->RemoveObservers(vtkOstrelNodeSelectorWidget::NodeSelectedEvent, this->GUICallbackCommand);
  }
}

// Only records the sender's class and the event; the panel does not react to its logic.
void vtkOstrelTestModuleGUI::ProcessLogicEvents(vtkObject* caller, unsigned long event, void*)
{
  Trace(std::string("ProcessLogicEvents ") + caller->GetClassName() + " " + EventName(event));
}

void vtkOstrelTestModuleGUI::ProcessGUIEvents(vtkObject* caller, unsigned long event, void*)
{
  Trace(std::string("ProcessGUIEvents ") + caller->GetClassName() + " " + EventName(event));
  // The press is the one event that leads to work. A selection in the node selector arrives here
  // too, but is only recorded.
  if (caller == this->Button && event == vtkKWPushButton::InvokedEvent)
  {
    this->FillTable();
  }
}

void vtkOstrelTestModuleGUI::ProcessXDOCEvents(vtkObject* caller, unsigned long event, void*)
{
  Trace(std::string("ProcessXDOCEvents ") + caller->GetClassName() + " " + EventName(event));
}

void vtkOstrelTestModuleGUI::Enter()
{
  // Recorded before the base class runs, so whatever the base class sets off appears after it in
  // the trace.
  Trace("Enter");
  this->Superclass::Enter();
}

void vtkOstrelTestModuleGUI::Exit()
{
  Trace("Exit");
  this->Superclass::Exit();
}

// Replaces the table's content with as many rows as the entry asks for. It uses Table and Entry
// without a null test, so BuildGUI must have run; the button that leads here is created in that
// same build.
void vtkOstrelTestModuleGUI::FillTable()
{
  vtkKWMultiColumnList* list = this->Table->GetWidget();
  list->DeleteAllRows();
  // Text that does not start with a number gives 0, and like a negative number it leaves the table
  // without rows.
  int rows = std::atoi(this->Entry->GetWidget()->GetValue());
  for (int i = 0; i < rows; ++i)
  {
    int r = list->AddRow();
    list->SetCellTextAsDouble(r, 0, i);
    // Dividing by 2.0 keeps the fraction: row 3 reads 3, 1.5 and -3, where an integer division
    // would give 1.
    list->SetCellTextAsDouble(r, 1, i / 2.0);
    list->SetCellTextAsDouble(r, 2, -i);
  }
  list->SelectSingleRow(0);
}
