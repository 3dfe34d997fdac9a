/*
 * Builds and runs a panel for editing the fiducial lists of a scene. Button clicks and table
 * events arrive in ProcessGUIEvents and mostly end in Do, which checks the list, row and typed
 * text, asks the logic for the edit and reports the outcome. Do never refills the table itself:
 * changes come back as ModifiedEvent through ProcessXDOCEvents, which redraws from the scene, so
 * undo and edits made elsewhere take the same path. The list selector decides which list is shown,
 * and ObservedList must follow it. Widgets exist only after Enter has had BuildGUI succeed.
 */
#include "vtkFiducialsGUI.h"

#include "vtkFiducialsLogic.h"
#include "vtkFiducialsPointTable.h"
#include "vtkKWCheckButton.h"
#include "vtkKWEntry.h"
#include "vtkKWEntryWithLabel.h"
#include "vtkKWFrame.h"
#include "vtkKWLabel.h"
#include "vtkKWPushButton.h"
#include "vtkKWUserInterfacePanel.h"
#include "vtkObserverManager.h"
#include "vtkOstrelApplicationGUI.h"
#include "vtkOstrelNodeSelectorWidget.h"
#include "vtkXDOCFiducialListNode.h"
#include "vtkXDOCScene.h"

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>

#include <cmath>
#include <cstdlib>

vtkObjectFactoryNewMacro(vtkFiducialsGUI);
// The generated SetLogic takes a reference on the new logic and drops the one on the old, which is
// why the destructor ends with SetLogic(nullptr).
vtkCxxSetObjectMacro(vtkFiducialsGUI, Logic, vtkFiducialsLogic);

namespace
{
const char* const Revision = "$Revision: 1.0 $";
const char* const PageTitle = "Fiducials";
// Given to the list that Enter makes when the scene has none.
const char* const DefaultListName = "Image Fiducials";

const char* const FiducialsHelp =
  "Every fiducial list of the scene and its points. Type a label and a position (x y z in mm) and "
  "press Add (or Return) to add a point; click a row to change it with Apply, remove it with "
  "Delete, or move it with Up, Down or Move. Every change can be undone with Edit > Undo.";
const char* const FiducialsAbout =
  "This module was developed by the Ostrel image-guided therapy group of the Ostrel project "
  "(<a>https://www.ostrel.example</a>).";

// Text and balloon help of one button.
struct ButtonSetup
{
  const char* Text;
  const char* Balloon;
};
// Indexed by the action number in BuildGUI, so the order here must match the numbering of the
// actions. A new action needs its entry at the same position, or buttons get each other's texts.
const ButtonSetup ButtonSetups[] = {
  { "New List", "A new empty fiducial list with the name typed beside." },
  { "Rename", "Gives the shown list the name typed beside." },
  { "Delete List", "Removes the shown list from the scene." },
  { "Add", "Appends the point typed above to the shown list." },
  { "Apply", "Writes the entries above into the point chosen in the table." },
  { "Delete", "Removes the point chosen in the table." },
  { "Up", "Moves the chosen point one row up." },
  { "Down", "Moves the chosen point one row down." },
  { "Move", "Moves the chosen point to the end of the list chosen beside." },
};

// Exactly three finite numbers separated by blanks or commas.
bool ReadThreeNumbers(const char* text, double* out)
{
  // Works on a copy because commas are overwritten with blanks, which strtod skips by itself.
  // "12.5, -40, 3" is therefore read as 12.5, -40 and 3.
  std::string s = text ? text : "";
  for (char& c : s)
  {
    if (c == ',')
    {
      c = ' ';
    }
  }
  const char* p = s.c_str();
  for (int i = 0; i < 3; ++i)
  {
    char* end = nullptr;
    out[i] = std::strtod(p, &end);
    // An unmoved end pointer means there was no number to read, as with "1 2". The finite test
    // refuses "nan", "inf" and values too large for a double, such as 1e999. On failure, out may
    // already hold the earlier numbers.
    if (end == p || !std::isfinite(out[i]))
    {
      return false;
    }
    p = end;
  }
  // Only blanks and tabs may follow the third number, so "1 2 3 4" and "1 2 3mm" are refused.
  while (*p == ' ' || *p == '\t')
  {
    ++p;
  }
  return *p == '\0';
}

// Strips blanks and tabs from both ends and keeps inner ones: "  Tip 1 " has its first kept
// character at 2 and its last at 6, giving the 5 characters "Tip 1". Null and all-blank text both
// give an empty string, which callers test for.
std::string Trimmed(const char* text)
{
  std::string s = text ? text : "";
  const size_t first = s.find_first_not_of(" \t");
  const size_t last = s.find_last_not_of(" \t");
  return first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
}
}

vtkFiducialsGUI::vtkFiducialsGUI() = default;

vtkFiducialsGUI::~vtkFiducialsGUI()
{
  // Observers go first, while the widgets they are attached to still exist. This and the release
  // of the observed list repeat what TearDownGUI does, so the object can also be destroyed without
  // that call.
  this->RemoveGUIObservers();
  if (this->GetXDOCObserverManager())
  {
    this->GetXDOCObserverManager()->SetAndObserveObject(&this->ObservedList, nullptr);
  }
  // Widgets that BuildGUI never made are null and skipped, as happens when the panel was never
  // opened. A widget member added to the class must be added here too.
  std::vector<vtkKWWidget*> widgets = { this->ListSelector, this->TargetListSelector,
    this->ListNameEntry, this->LabelEntry, this->PositionEntry, this->SelectedCheck,
    this->VisibleCheck, this->PointTable, this->MessageLabel };
  widgets.insert(widgets.end(), std::begin(this->Buttons), std::end(this->Buttons));
  for (vtkKWWidget* widget : widgets)
  {
    if (widget)
    {
      // Detaches the widget from its parent before this object's own reference is given up.
      widget->SetParent(nullptr);
      widget->Delete();
    }
  }
  this->SetLogic(nullptr);
}

void vtkFiducialsGUI::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Logic: " << this->Logic << "\n";
}

void vtkFiducialsGUI::CollectRevisions(ostream& os)
{
  this->Superclass::CollectRevisions(os);
  os << "vtkFiducialsGUI " << Revision << "\n";
}

// Null is accepted quietly and clears the logic. A logic of another class is reported and also
// stored as null, after which BuildGUI and ProcessGUIEvents refuse to work.
void vtkFiducialsGUI::SetModuleLogic(vtkOstrelLogic* logic)
{
  vtkFiducialsLogic* own = vtkFiducialsLogic::SafeDownCast(logic);
  if (logic && !own)
  {
    vtkErrorMacro("SetModuleLogic: " << logic->GetClassName() << " is not a vtkFiducialsLogic");
  }
  this->SetLogic(own);
}

vtkKWFrame* vtkFiducialsGUI::NewRow(vtkKWFrame* parent)
{
  vtkKWFrame* row = vtkKWFrame::New();
  row->SetParent(parent);
  row->Create();
  this->Script("pack %s -side top -anchor nw -fill x -padx 2 -pady 2", row->GetWidgetName());
  // The parent keeps the row alive from here on, so the caller gets a borrowed pointer and must
  // not delete it.
  row->Delete();
  return row;
}

void vtkFiducialsGUI::BuildGUI()
{
  // Does nothing before the panel is marked as visited, and nothing again once built, so repeated
  // calls can't make a second set of widgets.
  if (!this->Visited || this->Built)
  {
    return;
  }
  vtkKWUserInterfacePanel* panel = this->GetUIPanel();
  vtkXDOCScene* scene = this->GetXDOCScene();
  // These exits come before any widget member is created and leave Built false, so the next Enter
  // can simply try again.
  if (!panel || !scene || !this->Logic)
  {
    vtkErrorMacro("BuildGUI: the panel needs a user interface panel, a scene and its logic");
    return;
  }
  const int pageId = panel->AddPage(PageTitle, PageTitle, nullptr);
  vtkKWWidget* page = pageId < 0 ? nullptr : panel->GetPageWidget(pageId);
  if (!page)
  {
    return;
  }
  this->BuildHelpAndAboutFrame(page, FiducialsHelp, FiducialsAbout);

  // Makes a selector restricted to fiducial lists, used for both the shown list and the target of
  // Move. It doesn't pack the widget, unlike the two helpers below, because the callers place it
  // differently: one fills a row, the other sits left of a button.
  auto newSelector = [&](vtkKWFrame* parent, const char* label, const char* balloon) {
    vtkOstrelNodeSelectorWidget* selector = vtkOstrelNodeSelectorWidget::New();
    selector->SetParent(parent);
    selector->AddNodeClass("vtkXDOCFiducialListNode", nullptr, nullptr, nullptr);
    selector->ShowHiddenOff();
    selector->Create();
    selector->SetXDOCScene(scene);
    selector->UpdateMenu();
    selector->SetMenuButtonWidth(22);
    selector->SetLabelText(label);
    selector->SetLabelWidth(12);
    selector->SetBalloonHelpString(balloon);
    return selector;
  };
  auto newEntry = [&](vtkKWFrame* parent, const char* label, int width, const char* balloon) {
    vtkKWEntryWithLabel* entry = vtkKWEntryWithLabel::New();
    entry->SetParent(parent);
    entry->Create();
    entry->SetLabelText(label);
    entry->SetLabelWidth(12);
    entry->GetWidget()->SetWidth(width);
    entry->SetBalloonHelpString(balloon);
    this->Script("pack %s -side left -anchor w -padx 2", entry->GetWidgetName());
    return entry;
  };
  // Stores the button under its action number. ProcessGUIEvents later finds the action by
  // comparing the caller with this array.
  auto newButton = [&](vtkKWFrame* parent, int action) {
    vtkKWPushButton* button = vtkKWPushButton::New();
    button->SetParent(parent);
    button->SetText(ButtonSetups[action].Text);
    button->Create();
    button->SetBalloonHelpString(ButtonSetups[action].Balloon);
    this->Script("pack %s -side left -padx 2", button->GetWidgetName());
    this->Buttons[action] = button;
  };

  vtkKWFrame* lists = this->BuildSection(page, "Fiducial Lists");
  this->ListSelector = newSelector(lists, "List: ", "The fiducial list shown and edited below.");
  this->Script("pack %s -side top -anchor nw -fill x -padx 2 -pady 2",
    this->ListSelector->GetWidgetName());
  vtkKWFrame* names = this->NewRow(lists);
  this->ListNameEntry = newEntry(names, "Name: ", 18, "The name for New List and Rename.");
  for (int action : { NewList, RenameList, DeleteList })
  {
    newButton(names, action);
  }

  vtkKWFrame* points = this->BuildSection(page, "Points");
  this->PointTable = vtkFiducialsPointTable::New();
  this->PointTable->SetParent(points);
  this->PointTable->Create();
  this->Script("pack %s -side top -anchor nw -fill x -padx 2 -pady 2", this->PointTable->GetWidgetName());
  vtkKWFrame* typed = this->NewRow(points);
  this->LabelEntry = newEntry(typed, "Label: ", 14, "The point's label, unique in its list.");
  this->PositionEntry = newEntry(typed, "Position: ", 22, "x y z in mm, e.g. 12.5 -40 3");
  vtkKWFrame* flags = this->NewRow(points);
  // Apply is the only action that reads these two boxes. Add passes on just the label and
  // position, so their state has no effect on a new point.
  for (vtkKWCheckButton** check : { &this->SelectedCheck, &this->VisibleCheck })
  {
    *check = vtkKWCheckButton::New();
    (*check)->SetParent(flags);
    (*check)->SetText(check == &this->SelectedCheck ? "Selected" : "Visible");
    (*check)->Create();
    this->Script("pack %s -side left -padx 4", (*check)->GetWidgetName());
  }
  this->VisibleCheck->SetSelectedState(1);
  vtkKWFrame* edits = this->NewRow(points);
  for (int action : { AddPoint, ApplyPoint, DeletePoint, MoveUp, MoveDown })
  {
    newButton(edits, action);
  }
  vtkKWFrame* move = this->NewRow(points);
  this->TargetListSelector =
    newSelector(move, "Move to: ", "The list that Move puts the chosen point into.");
  this->Script("pack %s -side left -anchor w -padx 2", this->TargetListSelector->GetWidgetName());
  newButton(move, MoveToList);
  this->MessageLabel = vtkKWLabel::New();
  this->MessageLabel->SetParent(points);
  this->MessageLabel->Create();
  this->Script("%s configure -justify left -wraplength 420", this->MessageLabel->GetWidgetName());
  this->Script("pack %s -side top -anchor w -padx 4 -pady 2", this->MessageLabel->GetWidgetName());

  // Return in the typed entries adds the point: typing a list needs no mouse.
  const std::string add = std::string(this->Buttons[AddPoint]->GetWidgetName()) + " invoke";
  for (vtkKWEntryWithLabel* entry : { this->LabelEntry, this->PositionEntry })
  {
    // Tk's "invoke" runs the button as a click would, so Return goes through the same event and
    // the same checks in Do as Add.
    this->Script("bind %s <Return> {%s}", entry->GetWidget()->GetWidgetName(), add.c_str());
  }
  // Set last, because the event handlers take Built to mean that the widgets they use exist.
  this->Built = true;
}

// Lets go of the scene but keeps the widgets, which the destructor frees. Callbacks are cut first
// so that emptying the selectors can't call back into a panel that is half detached.
void vtkFiducialsGUI::TearDownGUI()
{
  this->RemoveGUIObservers();
  for (vtkOstrelNodeSelectorWidget* selector : { this->ListSelector, this->TargetListSelector })
  {
    if (selector)
    {
      selector->SetXDOCScene(nullptr);
    }
  }
  this->GetXDOCObserverManager()->SetAndObserveObject(&this->ObservedList, nullptr);
  this->SetAndObserveXDOCScene(nullptr);
}

void vtkFiducialsGUI::Enter()
{
  this->Superclass::Enter();
  if (!this->Built)
  {
    this->BuildGUI();
  }
  // BuildGUI may have refused, and everything below uses its widgets.
  if (!this->Built)
  {
    return;
  }
  this->AddGUIObservers();
  vtkXDOCScene* scene = this->GetXDOCScene();
  // A scene without lists gets one, so the first point can be typed at once. If lists exist but
  // none is selected, the first one is taken, and an existing choice is left alone.
  if (scene && scene->GetNumberOfNodesByClass("vtkXDOCFiducialListNode") == 0)
  {
    // Made for the operator, not by them: no step to undo, nothing unsaved.
    vtkNew<vtkXDOCFiducialListNode> list;
    list->SetName(DefaultListName);
    scene->AddNode(list);
    this->ListSelector->UpdateMenu();
    this->ListSelector->SetSelected(list);
  }
  else if (!this->ListSelector->GetSelected() && scene)
  {
    this->ListSelector->SetSelected(scene->GetNthNodeByClass(0, "vtkXDOCFiducialListNode"));
  }
  // Must follow the selection made above, since both calls ask the selector which list is shown.
  this->ObserveShownList();
  this->ShowList();
}

void vtkFiducialsGUI::AddGUIObservers()
{
  // Enter runs on every visit. Without this removal the observers would pile up, and after a
  // second visit one click on Add would run the action twice.
  this->RemoveGUIObservers();
  vtkCommand* command = this->GetGUICallbackCommand();
  for (vtkKWPushButton* button : this->Buttons)
  {
    if (button)
    {
      button->AddObserver(vtkKWPushButton::InvokedEvent, command);
    }
  }
  if (this->ListSelector)
  {
    this->ListSelector->AddObserver(vtkOstrelNodeSelectorWidget::NodeSelectedEvent, command);
  }
  if (this->PointTable)
  {
    this->PointTable->AddObserver(vtkFiducialsPointTable::SelectionChangedEvent, command);
    this->PointTable->AddObserver(vtkFiducialsPointTable::DeleteKeyEvent, command);
  }
}

void vtkFiducialsGUI::RemoveGUIObservers()
{
  vtkCommand* command = this->GetGUICallbackCommand();
  // Without the callback command there is nothing that could have been attached.
  if (!command)
  {
    return;
  }
  std::vector<vtkObject*> widgets = { this->ListSelector, this->PointTable };
  widgets.insert(widgets.end(), std::begin(this->Buttons), std::end(this->Buttons));
  for (vtkObject* widget : widgets)
  {
    if (widget)
    {
      widget->RemoveObserver(command);
    }
  }
}

void vtkFiducialsGUI::ProcessGUIEvents(vtkObject* caller, unsigned long event, void* callData)
{
  if (!this->Built || !caller || !this->Logic)
  {
    return;
  }
  // The position of the caller in Buttons is the action number. Null entries can't match, since a
  // null caller was turned away above.
  for (int action = 0; action < NumberOfActions; ++action)
  {
    if (caller == this->Buttons[action] && event == vtkKWPushButton::InvokedEvent)
    {
      this->Do(action);
      return;
    }
  }
  if (caller == this->ListSelector && event == vtkOstrelNodeSelectorWidget::NodeSelectedEvent)
  {
    // The newly chosen list is observed before it is drawn. The table selection is cleared as
    // well, because a row number chosen in the old list would otherwise point at an unrelated
    // point in the new one.
    this->ObserveShownList();
    this->PointTable->ClearSelection();
    this->ShowList();
    vtkXDOCFiducialListNode* list = this->GetShownList();
    // Puts the current name in the entry as a starting point for Rename. New List therefore treats
    // an entry equal to the shown name as not typed.
    this->ListNameEntry->GetWidget()->SetValue(list && list->GetName() ? list->GetName() : "");
  }
  else if (caller == this->PointTable && event == vtkFiducialsPointTable::SelectionChangedEvent &&
    callData)
  {
    // The event data is a pointer to the row number. ShowPoint ignores numbers outside the list.
    this->ShowPoint(*static_cast<int*>(callData));
  }
  else if (caller == this->PointTable && event == vtkFiducialsPointTable::DeleteKeyEvent)
  {
    // The Delete key takes the same route as the button, including the check for a chosen row.
    this->Do(DeletePoint);
  }
}

void vtkFiducialsGUI::ProcessXDOCEvents(vtkObject* caller, unsigned long event, void* callData)
{
  this->Superclass::ProcessXDOCEvents(caller, event, callData);
  if (!this->Built || !caller || event != vtkCommand::ModifiedEvent)
  {
    return;
  }
  if (caller == this->GetXDOCScene())
  {
    // Lists came or went (an edit, an undo, another module): the menus and
    // the table follow the scene.
    this->ListSelector->UpdateMenu();
    this->TargetListSelector->UpdateMenu();
    // Comes after the menus are refreshed. If the shown list has left the scene, GetShownList
    // gives null, so the old list is released and the table is drawn empty.
    this->ObserveShownList();
    this->ShowList();
  }
  else if (caller == this->ObservedList)
  {
    this->ShowList();
  }
}

// Keeps ObservedList equal to the shown list, or null when there is none. The observer manager
// receives the member's address and updates it, so don't assign ObservedList directly. Call this
// after anything that may change the selection.
void vtkFiducialsGUI::ObserveShownList()
{
  vtkXDOCFiducialListNode* list = this->GetShownList();
  if (list != this->ObservedList)
  {
    this->GetXDOCObserverManager()->SetAndObserveObject(&this->ObservedList, list);
  }
}

// Null before the panel is built, without a scene, or with nothing selected. Callers ask again
// each time instead of keeping the pointer.
vtkXDOCFiducialListNode* vtkFiducialsGUI::GetShownList()
{
  if (!this->ListSelector)
  {
    return nullptr;
  }
  vtkXDOCFiducialListNode* list = vtkXDOCFiducialListNode::SafeDownCast(this->ListSelector->GetSelected());
  vtkXDOCScene* scene = this->GetXDOCScene();
  // A list taken out of the scene (deleted, or undone) is no longer shown.
  return list && scene && scene->IsNodePresent(list) ? list : nullptr;
}

// Gives an empty string until the panel is built.
const char* vtkFiducialsGUI::GetMessageText()
{
  return this->MessageLabel ? this->MessageLabel->GetText() : "";
}

void vtkFiducialsGUI::ShowList()
{
  if (this->PointTable)
  {
    this->PointTable->ShowList(this->GetShownList());
  }
}

void vtkFiducialsGUI::ShowPoint(int row)
{
  vtkXDOCFiducialListNode* list = this->GetShownList();
  // The row can be out of range when the selection was cleared or the list has shrunk, and the
  // entries then keep their text.
  if (!list || row < 0 || row >= list->GetNumberOfFiducials())
  {
    return;
  }
  this->LabelEntry->GetWidget()->SetValue(list->GetNthFiducialLabelText(row));
  std::string position;
  for (int k = 1; k <= 3; ++k)
  {
    // Joins table columns 1 to 3 with blanks, for example "12.5 -40 3", a form ReadThreeNumbers
    // accepts. The digits are those the table displays, not the node's stored values, and Apply
    // reads them back from the entry.
    position += (k > 1 ? " " : "") + std::string(this->PointTable->GetCellText(row, k));
  }
  this->PositionEntry->GetWidget()->SetValue(position.c_str());
  this->SelectedCheck->SetSelectedState(list->GetNthFiducialSelected(row));
  this->VisibleCheck->SetSelectedState(list->GetNthFiducialVisibility(row));
}

// Shows the text under the table, in red for a mistake, and repeats it in the application's status
// line if there is an application GUI. Needs a built panel, since the label isn't tested for null.
void vtkFiducialsGUI::Say(const std::string& text, bool mistake)
{
  this->MessageLabel->SetText(text.c_str());
  this->Script("%s configure -foreground %s", this->MessageLabel->GetWidgetName(),
    mistake ? "red3" : "black");
  if (vtkOstrelApplicationGUI* appGUI = this->GetApplicationGUI())
  {
    appGUI->SetStatusText(text.c_str());
  }
}

// Checks the label first, then the position, and reports just the first problem. When it returns
// false, label and xyz may already have been changed, so callers must not use them.
bool vtkFiducialsGUI::ReadPoint(std::string& label, double xyz[3])
{
  label = Trimmed(this->LabelEntry->GetWidget()->GetValue());
  if (label.empty())
  {
    this->Say("Type a label for the point.", true);
    return false;
  }
  if (!ReadThreeNumbers(this->PositionEntry->GetWidget()->GetValue(), xyz))
  {
    this->Say("The position must be three numbers (x y z in mm).", true);
    return false;
  }
  return true;
}

// Carries out one action in three steps: take stock of the list and row, refuse what can't work,
// then hand the edit to the logic. The logic is addressed by list ID and row number, not by node
// pointer.
void vtkFiducialsGUI::Do(int action)
{
  vtkXDOCScene* scene = this->GetXDOCScene();
  vtkXDOCFiducialListNode* list = this->GetShownList();
  // ID and name are copied up front because the messages need them after the edit: Rename reports
  // the old name, and Delete List names a list that has left the scene.
  const std::string listID = list ? list->GetID() : "";
  const std::string listName = list && list->GetName() ? list->GetName() : "";
  const int row = this->PointTable->GetIndexOfFirstSelectedRow();
  const int count = list ? list->GetNumberOfFiducials() : 0;
  // Reads the logic's error text when called, so use it directly after the refused edit and before
  // any other call to the logic.
  auto failed = [this](const char* what) {
    this->Say(std::string(what) + ": " + this->Logic->GetErrorText() + ".", true);
  };
  if (!scene)
  {
    return;
  }
  // New List is the one action that works without a shown list. Past this point the other cases
  // may use list without a test.
  if (action != NewList && !list)
  {
    this->Say("Choose or make a fiducial list first.", true);
    return;
  }
  const bool needsRow = action == ApplyPoint || action == DeletePoint || action == MoveUp ||
    action == MoveDown || action == MoveToList;
  // Compared with the present count too, since the table's selection could lie beyond the end of
  // the list.
  if (needsRow && (row < 0 || row >= count))
  {
    this->Say("Click the point in the table first.", true);
    return;
  }
  std::string label;
  double xyz[3];
  switch (action)
  {
    case NewList:
    {
      std::string name = Trimmed(this->ListNameEntry->GetWidget()->GetValue());
      // An empty entry, or one still holding the shown list's name, gets a numbered name instead:
      // with two lists in the scene the new one is called "Fiducials 3".
      if (name.empty() || (list && name == listName))
      {
        name = "Fiducials " + std::to_string(scene->GetNumberOfNodesByClass("vtkXDOCFiducialListNode") + 1);
      }
      const char* id = this->Logic->CreateList(name.c_str());
      if (!id)
      {
        failed("New list");
        return;
      }
      // The menu is refreshed before the selection so that the new list is already among its
      // entries.
      this->ListSelector->UpdateMenu();
      this->ListSelector->SetSelected(scene->GetNodeByID(id));
      this->Say("Made the fiducial list \"" + name + "\".", false);
      return;
    }
    case RenameList:
    {
      const std::string name = Trimmed(this->ListNameEntry->GetWidget()->GetValue());
      // An empty name isn't replaced here as it is for New List. It goes to the logic, and a
      // refusal is shown with the logic's own reason.
      if (!this->Logic->RenameList(listID.c_str(), name.c_str()))
      {
        failed("Rename");
        return;
      }
      this->ListSelector->UpdateMenu();
      this->TargetListSelector->UpdateMenu();
      this->Say("Renamed \"" + listName + "\" to \"" + name + "\".", false);
      return;
    }
    case DeleteList:
      if (!this->Logic->DeleteList(listID.c_str()))
      {
        failed("Delete list");
        return;
      }
      this->ListSelector->UpdateMenu();
      this->TargetListSelector->UpdateMenu();
      // The deleted list was the selected one, so the selection moves to the first list in the
      // scene.
      this->ListSelector->SetSelected(scene->GetNthNodeByClass(0, "vtkXDOCFiducialListNode"));
      this->Say("Deleted the fiducial list \"" + listName + "\" (Edit > Undo brings it back).", false);
      return;
    case AddPoint:
    {
      if (!this->ReadPoint(label, xyz))
      {
        return;
      }
      const int n = this->Logic->AddFiducial(listID.c_str(), label.c_str(), xyz[0], xyz[1], xyz[2]);
      // The logic returns the new point's row, or a negative number if it refused. On refusal the
      // entries keep their text, so the operator can correct it and press Add again.
      if (n < 0)
      {
        failed("Add");
        return;
      }
      // The entries stay empty for the next point: the new row is shown,
      // not chosen (choosing it would fill them again).
      this->PointTable->ClearSelection();
      this->Script("%s see %s", this->PointTable->GetWidgetName(),
        vtkKWMultiColumnList::RowItem(n).c_str());
      this->LabelEntry->GetWidget()->SetValue("");
      this->PositionEntry->GetWidget()->SetValue("");
      // Puts the cursor back in the label entry, so the next point can be typed straight away
      // after Return.
      this->Script("focus %s", this->LabelEntry->GetWidget()->GetWidgetName());
      this->Say("Added \"" + label + "\" to \"" + listName + "\".", false);
      return;
    }
    case ApplyPoint:
      if (!this->ReadPoint(label, xyz))
      {
        return;
      }
      // The row is changed in place, with both check boxes written along with the label and
      // position. The entries aren't cleared, so further small changes can follow.
      if (!this->Logic->SetFiducial(listID.c_str(), row, label.c_str(), xyz[0], xyz[1], xyz[2],
            this->SelectedCheck->GetSelectedState(), this->VisibleCheck->GetSelectedState()))
      {
        failed("Apply");
        return;
      }
      this->Say("Changed \"" + label + "\".", false);
      return;
    case DeletePoint:
    {
      // Read before the removal, because afterwards the same row number belongs to the next point
      // or to none.
      label = list->GetNthFiducialLabelText(row);
      this->Logic->RemoveFiducial(listID.c_str(), row);
      const int left = list->GetNumberOfFiducials();
      if (left > 0)
      {
        // Keeps a row chosen so that Delete can be pressed repeatedly. With three points, deleting
        // row 0 leaves two and selects row 0 again, while deleting row 2 selects row 1, the new
        // last one.
        this->PointTable->SelectSingleRow(row < left ? row : left - 1);
      }
      this->Say("Deleted \"" + label + "\".", false);
      return;
    }
    case MoveUp:
    case MoveDown:
    {
      const int to = action == MoveUp ? row - 1 : row + 1;
      // Up on the first row or Down on the last has nowhere to go and is ignored without a
      // message: with three points, row 2 would go to 3.
      if (to < 0 || to >= count)
      {
        return;
      }
      this->Logic->ReorderFiducial(listID.c_str(), row, to);
      // The selection follows the point to its new row, so pressing the button again moves the
      // same point further.
      this->PointTable->SelectSingleRow(to);
      return;
    }
    case MoveToList:
    {
      auto* other = vtkXDOCFiducialListNode::SafeDownCast(this->TargetListSelector->GetSelected());
      // Taken before the move, while the row still refers to this point.
      label = list->GetNthFiducialLabelText(row);
      if (!other)
      {
        this->Say("Choose the list to move the point to.", true);
        return;
      }
      // The target is named by its ID, and whether the move is allowed is left to the logic.
      if (!this->Logic->MoveFiducialToList(listID.c_str(), row, other->GetID()))
      {
        failed("Move");
        return;
      }
      this->Say("Moved \"" + label + "\" to \"" + std::string(other->GetName() ? other->GetName() : "") +
          "\".", false);
      return;
    }
    default:
      return;
  }
}
