/*
 * Builds the panel with which an operator collects probe positions into a three-column table and
 * saves them as fiducials. Presses arrive in ProcessGUIEvents, which hands them to the reset,
 * measure or save method. A measure is taken at once through the logic or by the averager, whose
 * EndEvent leads to StoreAveragedMeasure; the methods share the table and its selected row. The
 * logic has to be set before the panel is built, and the observers added after it, because unbuilt
 * widgets are skipped. A Tcl timer chain runs beside this and does nothing but re-arm itself.
 */
#include "vtkProbePointsGUI.h"

#include "vtkProbePointsAverager.h"
#include "vtkProbePointsLogic.h"

#include "vtkKWApplication.h"
#include "vtkKWEntry.h"
#include "vtkKWEntryWithLabel.h"
#include "vtkKWFrame.h"
#include "vtkKWFrameWithLabel.h"
#include "vtkKWMultiColumnList.h"
#include "vtkKWMultiColumnListWithScrollbars.h"
#include "vtkKWPushButton.h"
#include "vtkKWTkUtilities.h"
#include "vtkKWUserInterfacePanel.h"
#include "vtkOstrelApplicationGUI.h"
#include "vtkXDOCLinearTransformNode.h"
#include "vtkObserverManager.h"
#include "vtkOstrelApplicationGUI.h"
#include "vtkOstrelInteractorStyle.h"
#include "vtkOstrelModuleCollapsibleFrame.h"
#include "vtkOstrelNodeSelectorWidget.h"
#include "vtkOstrelTrackedPose.h"
#include "vtkXDOCNode.h"
#include "vtkXDOCScene.h"

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkIntArray.h>
#include <vtkObjectFactory.h>

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <limits>

vtkObjectFactoryNewMacro(vtkProbePointsGUI);

namespace
{
const char* const ProbePointsGUIRevision = "$Revision: 1.0 $";
const char* const PageTitle = "ProbePoints";
// The same id serves to subscribe and to unsubscribe in the two logic observer methods, so both
// must keep using this constant.
const int LogicEvent = 50001;

const char* const ProbePointsHelpText =
  "This module is used to collect patient fiducial markers using a tracking system. "
  "Details on the module can be found here: "
  "<a>https://docs.ostrel.example/modules/ProbePoints</a>";
const char* const ProbePointsAboutText =
  "This module was developed by the Ostrel image-guided therapy group of the Ostrel project "
  "(<a>https://www.ostrel.example</a>).";

// Detaches a widget from its parent and drops the GUI's reference.
template <class T>
void ReleaseWidget(T*& widget)
{
  // Taking the pointer by reference lets the member itself be cleared. The builders can therefore
  // call this before making a replacement, and the destructor can call it for widgets that were
  // never built.
  if (widget)
  {
    // The parent is detached first, because Delete may drop the last reference and the widget
    // could not be used after that.
    widget->SetParent(nullptr);
    widget->Delete();
    widget = nullptr;
  }
}

// The leading-integer rule of the count entry: leading blanks, an optional
// sign, decimal digits; text without a leading number is 0. False when the
// number does not fit an int (checked digit by digit, so nothing overflows).
bool ParseLeadingInt(const char* text, int* value)
{
  *value = 0;
  // Null counts as a valid 0; ReadNumberOfFiducials passes null while its entry is not built.
  if (!text)
  {
    return true;
  }
  const char* p = text;
  // The cast matters: isspace and isdigit are undefined for negative values, which a plain char
  // can hold for non-ASCII text.
  while (std::isspace(static_cast<unsigned char>(*p)))
  {
    ++p;
  }
  bool negative = false;
  if (*p == '+' || *p == '-')
  {
    negative = (*p == '-');
    ++p;
  }
  // A negative number may be one larger in magnitude. With a 32-bit int the limit is 2147483648
  // after a minus sign and 2147483647 otherwise. INT_MIN is widened before it is negated, as its
  // magnitude does not fit an int.
  const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
  long long n = 0;
  for (; std::isdigit(static_cast<unsigned char>(*p)); ++p)
  {
    // Before each step n is within the limit, so n * 10 + 9 stays far inside a long long. For
    // "2147483648" the first nine digits give 214748364 and the last one gives 2147483648, which
    // is above the limit and fails; with a minus sign the same digits pass. "12abc" stops at the
    // letter and gives 12.
    n = n * 10 + (*p - '0');
    if (n > limit)
    {
      // The output still holds the 0 written at the start, so callers must go by the return value
      // to tell this from a real 0.
      return false;
    }
  }
  *value = static_cast<int>(negative ? -n : n);
  return true;
}
}

vtkProbePointsGUI::vtkProbePointsGUI()
{
  this->DataCallbackCommand = vtkCallbackCommand::New();
  // The command keeps a bare pointer that the static callback casts back, so it holds no reference
  // that would keep the GUI alive.
  this->DataCallbackCommand->SetClientData(this);
  this->DataCallbackCommand->SetCallback(&vtkProbePointsGUI::DataCallback);
  this->Averager = vtkProbePointsAverager::New();
  this->AveragerCallbackCommand = vtkCallbackCommand::New();
  this->AveragerCallbackCommand->SetClientData(this);
  this->AveragerCallbackCommand->SetCallback(&vtkProbePointsGUI::AveragerCallback);
  // Only EndEvent is observed. The ProgressEvent of each sample does not reach the GUI, and a
  // collection given up with Stop() writes no row.
  this->Averager->AddObserver(vtkCommand::EndEvent, this->AveragerCallbackCommand);
}

vtkProbePointsGUI::~vtkProbePointsGUI()
{
  // A pending tick must not outlive the GUI.
  this->CancelTimer();

  if (this->DataCallbackCommand)
  {
    this->DataCallbackCommand->Delete();
    this->DataCallbackCommand = nullptr;
  }
  // This has to come before the widgets are released: it skips null members, and ReleaseWidget
  // sets them to null.
  this->RemoveGUIObservers();

  ReleaseWidget(this->FiducialListNodeSelector);
  ReleaseWidget(this->FiducialListTable);
  ReleaseWidget(this->TrackerTransformNodeSelector);
  ReleaseWidget(this->ResetButton);
  ReleaseWidget(this->GetNewMeasureButton);
  ReleaseWidget(this->SaveFiducialsButton);
  ReleaseWidget(this->NumberOfFiducialsEntry);
  ReleaseWidget(this->SamplesPerMeasureEntry);
  // Stop ends a running collection before its listener goes. The observer is removed explicitly
  // because Delete only drops this reference, and an averager held elsewhere would otherwise call
  // back into a destroyed GUI.
  this->Averager->Stop();
  this->Averager->RemoveObserver(this->AveragerCallbackCommand);
  this->Averager->Delete();
  this->AveragerCallbackCommand->Delete();

  // The logic is let go last, as RemoveGUIObservers above still reaches it through this member.
  this->SetLogic(vtkObjectPointer(&this->Logic), nullptr);
}

void vtkProbePointsGUI::PrintSelf(ostream& os, vtkIndent indent)
{
  this->vtkObject::PrintSelf(os, indent);
  os << indent << "ProbePointsGUI: " << this->GetClassName() << "\n";
  os << indent << "Logic: " << static_cast<void*>(this->Logic) << "\n";
}

void vtkProbePointsGUI::CollectRevisions(ostream& os)
{
  this->Superclass::CollectRevisions(os);
  os << "vtkProbePointsGUI " << ProbePointsGUIRevision << "\n";
}

void vtkProbePointsGUI::DataCallback(vtkObject*, unsigned long, void* clientData, void*)
{
  auto* self = static_cast<vtkProbePointsGUI*>(clientData);
  if (self)
  {
    // The debug macro prints only when the object's debug flag is on.
    vtkDebugWithObjectMacro(self, << "In vtkProbePointsGUI DataCallback");
  }
}

const char* vtkProbePointsGUI::GetCategory() const
{
  return "TRK";
}

void vtkProbePointsGUI::SetModuleLogic(vtkOstrelLogic* logic)
{
  this->SetLogic(vtkObjectPointer(&this->Logic), logic);
}

void vtkProbePointsGUI::Init() {}

void vtkProbePointsGUI::Exit() {}

void vtkProbePointsGUI::UpdateAll() {}

void vtkProbePointsGUI::HandleMouseEvent(vtkOstrelInteractorStyle*) {}

void vtkProbePointsGUI::ProcessLogicEvents(vtkObject*, unsigned long, void*) {}

void vtkProbePointsGUI::ProcessXDOCEvents(vtkObject*, unsigned long, void*) {}

//----------------------------------------------------------------------------
// Wiring

void vtkProbePointsGUI::AddGUIObservers()
{
  // Clearing first makes repeated calls harmless. A button subscribed twice would run its action
  // twice per press, so one press would fill two rows.
  this->RemoveGUIObservers();

  vtkIntArray* events = vtkIntArray::New();
  events->InsertNextValue(vtkXDOCScene::SceneClosedEvent);
  if (this->GetXDOCScene())
  {
    vtkSetAndObserveXDOCNodeEventsMacro(
      this->XDOCObserverManager, this->XDOCScene, this->XDOCScene, events);
  }
  events->Delete();

  vtkCommand* command = this->GetGUICallbackCommand();
  if (this->FiducialListNodeSelector)
  {
    this->FiducialListNodeSelector->AddObserver(
      vtkOstrelNodeSelectorWidget::NodeSelectedEvent, command, 0);
  }
  if (this->TrackerTransformNodeSelector)
  {
    this->TrackerTransformNodeSelector->AddObserver(
      vtkOstrelNodeSelectorWidget::NodeSelectedEvent, command, 0);
  }
  for (vtkKWPushButton* button :
    { this->ResetButton, this->SaveFiducialsButton, this->GetNewMeasureButton })
  {
    if (button)
    {
      button->AddObserver(vtkKWPushButton::InvokedEvent, command, 0);
    }
  }

  this->AddLogicObservers();
}

void vtkProbePointsGUI::RemoveGUIObservers()
{
  vtkCommand* command = this->GetGUICallbackCommand();
  for (vtkOstrelNodeSelectorWidget* selector :
    { this->FiducialListNodeSelector, this->TrackerTransformNodeSelector })
  {
    if (selector)
    {
      selector->RemoveObservers(vtkOstrelNodeSelectorWidget::NodeSelectedEvent, command);
    }
  }
  for (vtkKWPushButton* button :
    { this->ResetButton, this->GetNewMeasureButton, this->SaveFiducialsButton })
  {
    if (button)
    {
      // Unlike the selectors above, a button loses every subscription of this command, whatever
      // the event.
      button->RemoveObserver(command);
    }
  }
  this->RemoveLogicObservers();
}

void vtkProbePointsGUI::AddLogicObservers()
{
  if (this->Logic)
  {
    // This method is public and may be called without AddGUIObservers, so it clears the earlier
    // subscription itself.
    this->RemoveLogicObservers();
    this->Logic->AddObserver(LogicEvent, this->GetLogicCallbackCommand(), 0);
  }
}

void vtkProbePointsGUI::RemoveLogicObservers()
{
  if (this->Logic)
  {
    // The LogicEvent subscription goes too, so wiring again does not pile them up.
    this->Logic->RemoveObservers(vtkCommand::ModifiedEvent, this->GetLogicCallbackCommand());
    this->Logic->RemoveObservers(LogicEvent, this->GetLogicCallbackCommand());
  }
}

void vtkProbePointsGUI::ProcessGUIEvents(vtkObject* caller, unsigned long event, void*)
{
  const char* name = vtkCommand::GetStringFromEventId(event);
  if (name && !std::strcmp(name, "LeftButtonPressEvent"))
  {
    return;
  }
  // A node choice changes nothing at once: selections are read on a press.
  if (event == vtkOstrelNodeSelectorWidget::NodeSelectedEvent &&
    (caller == this->FiducialListNodeSelector || caller == this->TrackerTransformNodeSelector))
  {
    return;
  }
  // Past this point the caller is a non-null push button. The comparisons below go by pointer, so
  // a button member that is still null cannot match.
  if (event != vtkKWPushButton::InvokedEvent || !vtkKWPushButton::SafeDownCast(caller))
  {
    return;
  }
  if (caller == this->ResetButton)
  {
    this->ResetFiducialList();
  }
  else if (caller == this->SaveFiducialsButton)
  {
    this->SaveFiducialList();
  }
  else if (caller == this->GetNewMeasureButton)
  {
    this->GetNewFiducialMeasure();
  }
}

//----------------------------------------------------------------------------
// Timer chain

void vtkProbePointsGUI::Enter()
{
  if (this->TimerFlag)
  {
    return;
  }
  this->TimerFlag = 1;
  this->TimerInterval = 100;
  Tcl_Interp* interp = vtkKWApplication::GetMainInterp();
  if (!interp)
  {
    return;
  }
  // Kept so that the destructor can still ask the interpreter, even a deleted one.
  this->TimerInterp = interp;
  // Tcl_Preserve keeps the interpreter's memory valid until the matching Tcl_Release in
  // CancelTimer, even if the interpreter is deleted meanwhile. The two calls must stay paired.
  Tcl_Preserve(interp);
  // The callback is given by name, so renaming ProcessTimerEvents means changing this string and
  // the one in that method.
  const char* handle =
    vtkKWTkUtilities::CreateTimerHandler(interp, 100, this, "ProcessTimerEvents");
  // A null handle becomes an empty string, which the other timer methods read as "nothing
  // pending"; assigning null to a std::string would be undefined.
  this->TimerHandle = handle ? handle : "";
}

void vtkProbePointsGUI::ProcessTimerEvents()
{
  // Each tick schedules only its successor, so returning here without a new handler ends the
  // chain.
  if (!this->TimerFlag || !this->TimerInterp || Tcl_InterpDeleted(this->TimerInterp))
  {
    return;
  }
  // One chain only, even when a script calls this by hand between ticks.
  if (!this->TimerHandle.empty())
  {
    // On a regular tick the handle names the timer that has just fired; on a call by hand it names
    // one still waiting, which would otherwise go on as a second chain.
    vtkKWTkUtilities::CancelTimerHandler(this->TimerInterp, this->TimerHandle.c_str());
  }
  const char* handle = vtkKWTkUtilities::CreateTimerHandler(
    this->TimerInterp, this->TimerInterval, this, "ProcessTimerEvents");
  this->TimerHandle = handle ? handle : "";
}

void vtkProbePointsGUI::CancelTimer()
{
  // A null interpreter means that no chain was started or that it is already cancelled, so a
  // second call does not release twice.
  if (!this->TimerInterp)
  {
    return;
  }
  if (!this->TimerHandle.empty() && !Tcl_InterpDeleted(this->TimerInterp))
  {
    vtkKWTkUtilities::CancelTimerHandler(this->TimerInterp, this->TimerHandle.c_str());
  }
  this->TimerHandle.clear();
  // The release stands outside the condition above: a deleted interpreter has no timer to cancel,
  // but the hold on its memory must still be given back.
  Tcl_Release(this->TimerInterp);
  this->TimerInterp = nullptr;
}

//----------------------------------------------------------------------------
// Building the panel

vtkKWWidget* vtkProbePointsGUI::GetModulePage()
{
  vtkKWUserInterfacePanel* panel = this->GetUIPanel();
  if (!panel)
  {
    vtkErrorMacro("ProbePointsGUI: no user interface panel to build in.");
    return nullptr;
  }
  if (!panel->GetPageWidget(PageTitle))
  {
    panel->AddPage(PageTitle, PageTitle, nullptr);
  }
  return panel->GetPageWidget(PageTitle);
}

vtkKWFrame* vtkProbePointsGUI::BuildSection(const char* title)
{
  vtkKWWidget* page = this->GetModulePage();
  if (!page)
  {
    // GetModulePage has already reported the error, so the builders just stop on null.
    return nullptr;
  }
  vtkOstrelModuleCollapsibleFrame* section = vtkOstrelModuleCollapsibleFrame::New();
  // The parent has to be set before Create, since a Tk widget's path name is made from its
  // parent's.
  section->SetParent(page);
  section->Create();
  section->SetLabelText(title);
  this->Script("pack %s -side top -anchor nw -fill x -padx 2 -pady 2 -in %s",
    section->GetWidgetName(), page->GetWidgetName());

  vtkKWFrameWithLabel* frame = vtkKWFrameWithLabel::New();
  frame->SetParent(section->GetFrame());
  frame->Create();
  this->Script("pack %s -side top -fill x -expand y -anchor w -padx 2 -pady 2",
    frame->GetWidgetName());

  // The parents hold the two frames from here on.
  vtkKWFrame* inner = frame->GetFrame();
  frame->Delete();
  section->Delete();
  // The caller borrows this pointer and must not Delete it.
  return inner;
}

void vtkProbePointsGUI::BuildGUI()
{
  vtkKWUserInterfacePanel* panel = this->GetUIPanel();
  if (!panel)
  {
    vtkErrorMacro("ProbePointsGUI: no user interface panel to build in.");
    return;
  }
  panel->AddPage(PageTitle, PageTitle, nullptr);
  this->BuildHelpAndAboutFrame(
    panel->GetPageWidget(PageTitle), ProbePointsHelpText, ProbePointsAboutText);
  // The sections are packed from the top, so the order of these calls is their order on the page.
  this->BuildGUIForTrackerInfo();
  this->BuildGUIForFiducialListNode();
  this->BuildGUIForAveraging();
}

void vtkProbePointsGUI::BuildGUIForHelpFrame()
{
  if (vtkKWWidget* page = this->GetModulePage())
  {
    this->BuildHelpAndAboutFrame(page, ProbePointsHelpText, ProbePointsAboutText);
  }
}

void vtkProbePointsGUI::BuildGUIForTrackerInfo()
{
  vtkKWFrame* frame = this->BuildSection("Tracker Information");
  if (!frame)
  {
    return;
  }
  // Without a logic the selector is built with a null scene, hence the need to call SetModuleLogic
  // first.
  vtkXDOCScene* scene = this->Logic ? this->Logic->GetXDOCScene() : nullptr;

  // A rebuild replaces the earlier widget instead of leaking it. The new widget has no observers
  // yet, so AddGUIObservers must run again afterwards.
  ReleaseWidget(this->TrackerTransformNodeSelector);
  this->TrackerTransformNodeSelector = vtkOstrelNodeSelectorWidget::New();
  this->TrackerTransformNodeSelector->SetNodeClass(
    "vtkXDOCLinearTransformNode", nullptr, nullptr, nullptr);
  this->TrackerTransformNodeSelector->SetParent(frame);
  this->TrackerTransformNodeSelector->Create();
  this->TrackerTransformNodeSelector->SetXDOCScene(scene);
  this->TrackerTransformNodeSelector->UpdateMenu();
  this->TrackerTransformNodeSelector->SetBorderWidth(2);
  this->TrackerTransformNodeSelector->SetLabelText("Probe Transform: ");
  this->TrackerTransformNodeSelector->SetBalloonHelpString(
    "Input probe transform with tracker info from TrackNet.");
  this->Script("pack %s -side top -anchor e -fill x -padx 20 -pady 4",
    this->TrackerTransformNodeSelector->GetWidgetName());
}

void vtkProbePointsGUI::BuildGUIForFiducialListNode()
{
  vtkKWFrame* frame = this->BuildSection("Fiducial List Node Selection");
  if (!frame)
  {
    return;
  }
  vtkXDOCScene* scene = this->Logic ? this->Logic->GetXDOCScene() : nullptr;

  ReleaseWidget(this->FiducialListNodeSelector);
  this->FiducialListNodeSelector = vtkOstrelNodeSelectorWidget::New();
  this->FiducialListNodeSelector->SetNodeClass(
    "vtkXDOCFiducialListNode", nullptr, nullptr, nullptr);
  // The output list may be created from this selector; the probe selector has no such option set.
  this->FiducialListNodeSelector->SetNewNodeEnabled(1);
  this->FiducialListNodeSelector->SetParent(frame);
  this->FiducialListNodeSelector->Create();
  this->FiducialListNodeSelector->SetXDOCScene(scene);
  this->FiducialListNodeSelector->UpdateMenu();
  this->FiducialListNodeSelector->SetBorderWidth(2);
  this->FiducialListNodeSelector->SetLabelText("Fiducial List: ");
  this->FiducialListNodeSelector->SetBalloonHelpString(
    "Output patient fiducial list for registration with image.");
  this->Script("pack %s -side top -anchor e -fill x -padx 20 -pady 4",
    this->FiducialListNodeSelector->GetWidgetName());

  ReleaseWidget(this->NumberOfFiducialsEntry);
  this->NumberOfFiducialsEntry = vtkKWEntryWithLabel::New();
  this->NumberOfFiducialsEntry->SetParent(frame);
  this->NumberOfFiducialsEntry->Create();
  this->NumberOfFiducialsEntry->GetWidget()->SetWidth(40);
  this->NumberOfFiducialsEntry->SetLabelWidth(30);
  this->NumberOfFiducialsEntry->SetLabelText("Input Number of Fiducials:");
  // The build adds no rows. Pressing "Initialize/Reset" straight away makes eight, while saving
  // before that finds 8 against 0 rows and is refused.
  this->NumberOfFiducialsEntry->GetWidget()->SetValue("8");
  this->Script("pack %s -side top -anchor e -padx 2 -pady 2",
    this->NumberOfFiducialsEntry->GetWidgetName());

  ReleaseWidget(this->ResetButton);
  this->ResetButton = vtkKWPushButton::New();
  this->ResetButton->SetParent(frame);
  this->ResetButton->Create();
  this->ResetButton->SetText("Initialize/Reset");
  this->ResetButton->SetWidth(30);
  this->Script("pack %s -side top -anchor e -padx 2 -pady 2", this->ResetButton->GetWidgetName());

  ReleaseWidget(this->FiducialListTable);
  this->FiducialListTable = vtkKWMultiColumnListWithScrollbars::New();
  this->FiducialListTable->SetParent(frame);
  this->FiducialListTable->Create();
  this->FiducialListTable->SetHeight(1);
  vtkKWMultiColumnList* list = this->FiducialListTable->GetWidget();
  for (const char* title : { "X", "Y", "Z" })
  {
    // AddColumn returns the new column's index, so X, Y and Z become columns 0, 1 and 2, the
    // indices the measure and save methods use.
    list->SetColumnWidth(list->AddColumn(title), 10);
  }
  this->Script("pack %s -fill x -expand true -side top -anchor e",
    this->FiducialListTable->GetWidgetName());

  ReleaseWidget(this->GetNewMeasureButton);
  this->GetNewMeasureButton = vtkKWPushButton::New();
  this->GetNewMeasureButton->SetParent(frame);
  this->GetNewMeasureButton->Create();
  this->GetNewMeasureButton->SetText("Get New Measure");
  this->GetNewMeasureButton->SetWidth(30);
  this->Script(
    "pack %s -side top -anchor e -padx 2 -pady 2", this->GetNewMeasureButton->GetWidgetName());

  ReleaseWidget(this->SaveFiducialsButton);
  this->SaveFiducialsButton = vtkKWPushButton::New();
  this->SaveFiducialsButton->SetParent(frame);
  this->SaveFiducialsButton->Create();
  this->SaveFiducialsButton->SetText("Save Fiducials");
  this->SaveFiducialsButton->SetWidth(30);
  this->Script(
    "pack %s -side top -anchor e -padx 2 -pady 2", this->SaveFiducialsButton->GetWidgetName());
}

//----------------------------------------------------------------------------
// The three buttons

bool vtkProbePointsGUI::ReadNumberOfFiducials(int* count)
{
  const char* text = this->NumberOfFiducialsEntry
    ? this->NumberOfFiducialsEntry->GetWidget()->GetValue()
    : nullptr;
  // Null parses as 0, so the text is not null when this fails and can go into the message.
  if (!ParseLeadingInt(text, count))
  {
    vtkErrorMacro("ProbePointsGUI: The number of fiducials in the entry box is out of range: "
      << text);
    return false;
  }
  return true;
}

void vtkProbePointsGUI::ResetFiducialList()
{
  if (!this->FiducialListTable)
  {
    return;
  }
  int n = 0;
  if (!this->ReadNumberOfFiducials(&n))
  {
    return;
  }
  vtkKWMultiColumnList* list = this->FiducialListTable->GetWidget();
  // Rows are dropped only once the count has been read, so an out-of-range number leaves the table
  // as it was. With a count of 0 or less the loops do not run and the table stays empty.
  list->DeleteAllRows();
  for (int i = 0; i < n; ++i)
  {
    list->AddRow();
  }
  for (int i = 0; i < n; ++i)
  {
    for (int j = 0; j < 3; ++j)
    {
      list->SetCellTextAsDouble(i, j, 0);
    }
  }
  list->SelectRow(0);
}

void vtkProbePointsGUI::GetNewFiducialMeasure()
{
  std::cerr << "GetNewMeasureButton is pressed." << std::endl;
  vtkXDOCNode* node = this->TrackerTransformNodeSelector
    ? this->TrackerTransformNodeSelector->GetSelected()
    : nullptr;
  if (!node || !this->FiducialListTable)
  {
    // A missing probe is shown to the operator, while a missing table just ends the call.
    if (!node && this->GetApplicationGUI())
    {
      this->GetApplicationGUI()->SetErrorText("Get New Measure: no probe transform is selected.");
    }
    return;
  }
  // A tool the tracker does not see gives no measure, at once or averaged.
  std::string outOfView;
  // On refusal the text goes to the status bar, and neither the cells nor the selection change.
  if (!vtkOstrelTrackedPose::CanMeasure(node, outOfView))
  {
    this->SetStatusText(outOfView);
    return;
  }
  const int samples = this->GetSamplesPerMeasure();
  vtkXDOCLinearTransformNode* probe = vtkXDOCLinearTransformNode::SafeDownCast(node);
  // A node that is not a linear transform cannot go to the averager, so it is measured once
  // through the logic, even when more samples are asked for.
  if (samples > 1 && probe)
  {
    // The row is noted now because the mean arrives some ticks later. The selection does not move
    // until then.
    this->AveragedRow = this->FiducialListTable->GetWidget()->GetIndexOfFirstSelectedRow();
    this->Averager->Start(probe, samples);
    this->SetStatusText("Averaging " + std::to_string(samples) + " ticks of the probe...");
    return;
  }
  // The logic leaves the outputs alone when it has no measurement, so
  // untouched NaNs mean: keep the row as it is.
  const float none = std::numeric_limits<float>::quiet_NaN();
  float x = none, y = none, z = none;
  if (node->GetID() && this->Logic)
  {
    this->Logic->GetNewFiducialMeasure(node->GetID(), &x, &y, &z);
  }
  // A measure counts as missing only when all three values are still NaN, which also covers a node
  // without an ID and a missing logic.
  const bool measured = !(std::isnan(x) && std::isnan(y) && std::isnan(z));

  vtkKWMultiColumnList* list = this->FiducialListTable->GetWidget();
  const int r = list->GetIndexOfFirstSelectedRow();
  if (r >= 0)
  {
    if (measured)
    {
      list->SetCellTextAsDouble(r, 0, static_cast<double>(x));
      list->SetCellTextAsDouble(r, 1, static_cast<double>(y));
      list->SetCellTextAsDouble(r, 2, static_cast<double>(z));
    }
    // The selection moves on even without a measurement; only the cell writes are skipped.
    list->DeselectRow(r);
  }
  const int n = list->GetNumberOfRows();
  if (n != 0)
  {
    // With 8 rows, row 2 leads to row 3 and row 7 wraps to row 0. With nothing selected r is -1,
    // so row 0 is chosen.
    list->SelectRow(r + 1 < n ? r + 1 : 0);
  }
}

void vtkProbePointsGUI::SaveFiducialList()
{
  std::cerr << "Save Fiducials Button is pressed." << std::endl;
  vtkXDOCNode* node =
    this->FiducialListNodeSelector ? this->FiducialListNodeSelector->GetSelected() : nullptr;
  if (!node || !this->FiducialListTable || !this->Logic)
  {
    return;
  }
  // Everything is checked before the list is emptied, so a wrong count
  // never costs the operator the points saved before.
  int n = 0;
  if (!this->ReadNumberOfFiducials(&n))
  {
    return;
  }
  vtkKWMultiColumnList* list = this->FiducialListTable->GetWidget();
  // This catches an entry edited after the last reset, for example 10 typed over a table of 8
  // rows.
  if (n != list->GetNumberOfRows())
  {
    vtkErrorMacro("ProbePointsGUI: The number of nodes in the entry box is different from the "
                  "fiducial list table.");
    return;
  }
  // The old points are gone from here on, so any new check that can refuse the save belongs above
  // this line. A count of 0 with an empty table passes the checks and just empties the list.
  this->Logic->ResetAllFiducials(node->GetID());
  for (int i = 0; i < n; ++i)
  {
    char label[32];
    // Two digits are a minimum: row 0 gives "Probe-01" and row 99 gives "Probe-100". The buffer
    // has room for any int.
    std::snprintf(label, sizeof(label), "Probe-%02d", i + 1);
    // A row that was not measured still holds the zeros of the reset and is saved as a point at
    // the origin.
    const float x = static_cast<float>(list->GetCellTextAsDouble(i, 0));
    const float y = static_cast<float>(list->GetCellTextAsDouble(i, 1));
    const float z = static_cast<float>(list->GetCellTextAsDouble(i, 2));
    // The selection is looked up again for every row, as the scene may change.
    vtkXDOCNode* selected = this->FiducialListNodeSelector->GetSelected();
    this->Logic->AddFiducial(selected ? selected->GetID() : nullptr, label, x, y, z);
  }
}

//----------------------------------------------------------------------------
// Averaging

void vtkProbePointsGUI::BuildGUIForAveraging()
{
  vtkKWUserInterfacePanel* panel = this->GetUIPanel();
  if (!panel)
  {
    // This return is silent because BuildGUI has already reported a missing panel.
    return;
  }
  const char* title = "Averaging";
  if (!panel->GetPageWidget(title))
  {
    panel->AddPage(title, "Averaging of the probe position", nullptr);
  }
  vtkKWWidget* page = panel->GetPageWidget(title);
  if (!page)
  {
    return;
  }
  vtkOstrelModuleCollapsibleFrame* section = vtkOstrelModuleCollapsibleFrame::New();
  section->SetParent(page);
  section->Create();
  section->SetLabelText("Probe Averaging");
  this->Script("pack %s -side top -anchor nw -fill x -padx 2 -pady 2 -in %s",
    section->GetWidgetName(), page->GetWidgetName());

  ReleaseWidget(this->SamplesPerMeasureEntry);
  this->SamplesPerMeasureEntry = vtkKWEntryWithLabel::New();
  this->SamplesPerMeasureEntry->SetParent(section->GetFrame());
  this->SamplesPerMeasureEntry->Create();
  this->SamplesPerMeasureEntry->GetWidget()->SetWidth(10);
  this->SamplesPerMeasureEntry->SetLabelWidth(30);
  this->SamplesPerMeasureEntry->SetLabelText("Samples per Measure:");
  this->SamplesPerMeasureEntry->GetWidget()->SetValue("1");
  this->SamplesPerMeasureEntry->SetBalloonHelpString(
    "Above 1, Get New Measure stores the mean of that many tracker ticks; a spread above 1 mm "
    "is reported as a warning.");
  this->Script("pack %s -side top -anchor w -padx 2 -pady 2",
    this->SamplesPerMeasureEntry->GetWidgetName());
  // As in BuildSection, the page keeps the section, so only the local reference is dropped, after
  // the entry has been placed inside.
  section->Delete();
}

int vtkProbePointsGUI::GetSamplesPerMeasure()
{
  int count = 1;
  if (!this->SamplesPerMeasureEntry ||
    !ParseLeadingInt(this->SamplesPerMeasureEntry->GetWidget()->GetValue(), &count))
  {
    // A number too large for an int falls back to a single sample without an error report, unlike
    // the fiducial count.
    return 1;
  }
  // "5x" gives 5, while "abc" parses as 0 and "-3" as -3, and both become 1.
  return count < 1 ? 1 : count;
}

void vtkProbePointsGUI::SetSamplesPerMeasure(int count)
{
  if (this->SamplesPerMeasureEntry)
  {
    // The count is written unchecked and limited only when read back: after setting 0 the entry
    // shows 0, but GetSamplesPerMeasure returns 1.
    this->SamplesPerMeasureEntry->GetWidget()->SetValue(std::to_string(count).c_str());
  }
}

void vtkProbePointsGUI::SetStatusText(const std::string& text)
{
  if (vtkOstrelApplicationGUI* appGUI = this->GetApplicationGUI())
  {
    appGUI->SetStatusText(text.c_str());
  }
}

void vtkProbePointsGUI::AveragerCallback(vtkObject*, unsigned long, void* clientData, void*)
{
  // EndEvent fires after the mean and spread are computed, so the results are complete when they
  // are read.
  static_cast<vtkProbePointsGUI*>(clientData)->StoreAveragedMeasure();
}

void vtkProbePointsGUI::StoreAveragedMeasure()
{
  if (!this->FiducialListTable)
  {
    return;
  }
  // The tool may have left the tracker's view while it was averaged.
  std::string outOfView;
  if (!vtkOstrelTrackedPose::CanMeasure(
        this->TrackerTransformNodeSelector ? this->TrackerTransformNodeSelector->GetSelected() : nullptr,
        outOfView))
  {
    // The averaged result is dropped here, and the row and the selection stay as they are.
    this->SetStatusText(outOfView);
    return;
  }
  vtkKWMultiColumnList* list = this->FiducialListTable->GetWidget();
  const int n = list->GetNumberOfRows();
  const int r = this->AveragedRow;
  const double* mean = this->Averager->GetMean();
  // The table may have been reset to fewer rows during the averaging, or no row was selected at
  // the press. The mean is then not stored, but its spread is still reported below.
  if (r >= 0 && r < n)
  {
    for (int c = 0; c < 3; ++c)
    {
      list->SetCellTextAsDouble(r, c, mean[c]);
    }
  }
  // The operator may have clicked meanwhile: the row after the measured one
  // becomes the only selected row, as after a measure taken at once.
  if (n != 0)
  {
    // With 8 rows, row 7 wraps to row 0; a row of -1 or one past the end also leads to row 0.
    list->SelectSingleRow(r >= 0 && r + 1 < n ? r + 1 : 0);
  }
  char spread[32];
  // The rounding affects only the text. GetSpreadTooLarge compares the full value, so a spread of
  // 1.0004 is shown as "1.000" and still brings the warning.
  std::snprintf(spread, sizeof(spread), "%.3f", this->Averager->GetSpread());
  const std::string ticks = std::to_string(this->Averager->GetNumberOfSamples());
  if (this->Averager->GetSpreadTooLarge())
  {
    // The limit is spelled out here and in the entry's balloon help, so both texts must change
    // together with SpreadWarning.
    const std::string text = "Warning: averaged " + ticks + " ticks of the probe with a spread of " +
      spread + " mm (above 1 mm): the probe moved; measure again.";
    // The warning does not undo the measure: the mean stays in its row and the selection has moved
    // on, so the operator must select that row again to repeat it.
    vtkWarningMacro(<< text);
    this->SetStatusText(text);
  }
  else
  {
    this->SetStatusText("Averaged " + ticks + " ticks of the probe: spread " + spread + " mm.");
  }
}
