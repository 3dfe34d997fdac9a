/*
 * Lets an operator connect to a tracking server, watch its tools, choose the locator and
 * reference, record poses and calibrate a tool's tip. The first Enter() builds the widgets and
 * subscribes to the logic and its stream; those subscriptions outlast Exit(), while the widget
 * observers come and go with each visit. Operator input runs through ProcessGUIEvents() into the
 * logic, the stream and the parameter node. News runs the other way: a change of the stream leads
 * to UpdateFromStream(), which refreshes the labels, the table and the pivot section. Built tells
 * the methods whether the widgets exist.
 */
#include "vtkTrackerGUI.h"

#include "vtkKWCheckButton.h"
#include "vtkKWEntry.h"
#include "vtkKWEntryWithLabel.h"
#include "vtkKWFrame.h"
#include "vtkKWLabel.h"
#include "vtkKWMultiColumnList.h"
#include "vtkKWPushButton.h"
#include "vtkKWUserInterfacePanel.h"
#include "vtkOstrelApplicationGUI.h"
#include "vtkOstrelModuleCollapsibleFrame.h"
#include "vtkTRKIGTLinkStream.h"
#include "vtkTrackerDeviceMenu.h"
#include "vtkTrackerLogic.h"
#include "vtkTRKPivotCalibration.h"
#include "vtkXDOCTrackerNode.h"

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkMatrix4x4.h>
#include <vtkObjectFactory.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{
const char* const Revision = "$Revision: 1.0 $";

// The table is rewritten at most this often (ms); a new device shows at once.
const double TableIntervalMs = 100;

const char* const TrackerHelp =
  "**Tracker** connects the host to a tracking server that speaks OpenIGTLink (TRANSFORM, "
  "POSITION, TDATA, QTDATA or STATUS messages, header version 1 or 2).\n\n **Usage:** enter the "
  "server's host and port, press Connect. Every tool the server sends appears in the Tools table "
  "and as a transform node named after it; choose the tool that drives the needle and check Show "
  "locator to see it in the 3D view. A tool out of view is greyed and gives no measure.\n\n "
  "**Pivot calibration:** choose the tool, press Start and pivot the tool about its tip, held in "
  "a divot, until the time is up; Apply writes the tip offset into the node \"<tool> tip\" under "
  "the tool's node, which other modules choose as their probe.\n\n";
const char* const TrackerAbout =
  "This module was developed by the Ostrel Image-Guided Therapy Group.\n";

// A steady clock does not jump when the system time is set, so differences between two readings
// are reliable; a single reading has no meaning of its own.
double NowMs()
{
  return std::chrono::duration<double, std::milli>(
    std::chrono::steady_clock::now().time_since_epoch())
    .count();
}

// A push button of the panel packed left in @a parent.
vtkKWPushButton* NewButton(vtkKWWidget* parent, const char* text, const char* balloon)
{
  // The parent is set before Create() because a Tk path name starts with the path of its parent.
  // The caller owns the returned reference.
  vtkKWPushButton* b = vtkKWPushButton::New();
  b->SetParent(parent);
  b->Create();
  b->SetText(text);
  b->SetWidth(12);
  b->SetBalloonHelpString(balloon);
  b->Script("pack %s -side left -padx 2", b->GetWidgetName());
  return b;
}

// A labelled entry of the panel packed top in @a parent.
vtkKWEntryWithLabel* NewEntry(vtkKWWidget* parent, const char* label, const char* value,
  const char* balloon, int labelWidth, int width)
{
  // The caller owns the returned reference. The value goes to the inner entry, the label to the
  // widget around it.
  vtkKWEntryWithLabel* e = vtkKWEntryWithLabel::New();
  e->SetParent(parent);
  e->Create();
  e->SetLabelText(label);
  e->SetLabelWidth(labelWidth);
  e->GetWidget()->SetWidth(width);
  e->GetWidget()->SetValue(value);
  e->SetBalloonHelpString(balloon);
  e->Script("pack %s -side top -anchor nw -padx 2 -pady 2", e->GetWidgetName());
  return e;
}

// Expects a format with exactly one conversion for a double; a result longer than 63 characters is
// cut. For example " %.0f Hz" with 59.7 gives " 60 Hz".
std::string Format(const char* format, double value)
{
  char text[64];
  std::snprintf(text, sizeof(text), format, value);
  return text;
}
}

vtkObjectFactoryNewMacro(vtkTrackerGUI);
// The setter swaps the counted reference and leaves observers alone. Enter() attaches them to the
// logic it finds when the panel is built, so the logic has to be set before the first visit.
vtkCxxSetObjectMacro(vtkTrackerGUI, Logic, vtkTrackerLogic);

// Three separate commands let ticks, validity changes and logic events be told apart without
// looking at the caller. Each holds this as a plain pointer, which does not keep the panel alive.
vtkTrackerGUI::vtkTrackerGUI()
  : TickCommand(vtkCallbackCommand::New())
  , ValidityCommand(vtkCallbackCommand::New())
  , LogicEventCommand(vtkCallbackCommand::New())
{
  this->LogicEventCommand->SetClientData(this);
  this->LogicEventCommand->SetCallback(&vtkTrackerGUI::LogicEventCallback);
  this->TickCommand->SetClientData(this);
  this->TickCommand->SetCallback(&vtkTrackerGUI::TickCallback);
  this->ValidityCommand->SetClientData(this);
  this->ValidityCommand->SetCallback(&vtkTrackerGUI::ValidityCallback);
}

vtkTrackerGUI::~vtkTrackerGUI()
{
  // The logic and its stream can outlive the panel, and the commands point back to it, so they are
  // detached before anything is released. Detaching a command that was not attached does nothing.
  if (this->Logic)
  {
    this->Logic->GetStream()->RemoveObserver(this->TickCommand);
    this->Logic->GetStream()->RemoveObserver(this->ValidityCommand);
    this->Logic->RemoveObserver(this->LogicEventCommand);
  }
  this->TickCommand->Delete();
  this->ValidityCommand->Delete();
  this->LogicEventCommand->Delete();
  // Holds the addresses of the members, so that the loop can also reset them to null. The three
  // section frames stand last, after the widgets inside them; a new widget member has to be
  // entered here ahead of its frame.
  vtkKWWidget** widgets[] = { reinterpret_cast<vtkKWWidget**>(&this->HostEntry),
    reinterpret_cast<vtkKWWidget**>(&this->PortEntry),
    reinterpret_cast<vtkKWWidget**>(&this->ConnectButton),
    reinterpret_cast<vtkKWWidget**>(&this->DisconnectButton),
    reinterpret_cast<vtkKWWidget**>(&this->StateLabel),
    reinterpret_cast<vtkKWWidget**>(&this->ToolsList),
    reinterpret_cast<vtkKWWidget**>(&this->DeviceMenu),
    reinterpret_cast<vtkKWWidget**>(&this->ShowLocatorButton),
    reinterpret_cast<vtkKWWidget**>(&this->ReferenceMenu),
    reinterpret_cast<vtkKWWidget**>(&this->RecordButton),
    reinterpret_cast<vtkKWWidget**>(&this->RecordingLabel),
    reinterpret_cast<vtkKWWidget**>(&this->PivotToolMenu),
    reinterpret_cast<vtkKWWidget**>(&this->PivotTimeEntry),
    reinterpret_cast<vtkKWWidget**>(&this->PivotThresholdEntry),
    reinterpret_cast<vtkKWWidget**>(&this->PivotStartButton),
    reinterpret_cast<vtkKWWidget**>(&this->PivotApplyButton),
    reinterpret_cast<vtkKWWidget**>(&this->PivotStateLabel),
    reinterpret_cast<vtkKWWidget**>(&this->PivotResultLabel),
    reinterpret_cast<vtkKWWidget**>(&this->PivotVerdictLabel),
    reinterpret_cast<vtkKWWidget**>(&this->PivotSavedLabel),
    reinterpret_cast<vtkKWWidget**>(&this->PivotFrame),
    reinterpret_cast<vtkKWWidget**>(&this->ServerFrame),
    reinterpret_cast<vtkKWWidget**>(&this->ToolsFrame) };
  for (vtkKWWidget** widget : widgets)
  {
    // Members stay null when the panel was not built, or not built to the end.
    if (*widget)
    {
      (*widget)->SetParent(nullptr);
      (*widget)->Delete();
      *widget = nullptr;
    }
  }
  // Comes last, because the detaching above still needs the logic.
  this->SetLogic(nullptr);
}

void vtkTrackerGUI::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}

void vtkTrackerGUI::CollectRevisions(ostream& os)
{
  this->Superclass::CollectRevisions(os);
  os << "vtkTrackerGUI " << Revision << "\n";
}

void vtkTrackerGUI::SetModuleLogic(vtkOstrelLogic* logic)
{
  // A logic of another class is reported and leaves the panel without a logic; a null one clears
  // it without an error.
  vtkTrackerLogic* trackerLogic = vtkTrackerLogic::SafeDownCast(logic);
  if (logic && !trackerLogic)
  {
    vtkErrorMacro("SetModuleLogic: " << logic->GetClassName() << " is not a vtkTrackerLogic");
  }
  this->SetLogic(trackerLogic);
}

void vtkTrackerGUI::BuildGUI()
{
  // Visited holds back a call made before the module was first entered, and Built keeps a later
  // call from making a second set of widgets.
  if (!this->Visited || this->Built)
  {
    return;
  }
  vtkKWUserInterfacePanel* panel = this->GetUIPanel();
  if (!panel || !this->Logic)
  {
    vtkErrorMacro("BuildGUI: the panel or the logic is missing");
    return;
  }
  // A negative id counts as no page. Built then stays false, so the next Enter() tries again.
  const int pageId = panel->AddPage("Tracker", "Tracker", nullptr);
  vtkKWWidget* page = pageId < 0 ? nullptr : panel->GetPageWidget(pageId);
  if (!page)
  {
    return;
  }
  this->BuildHelpAndAboutFrame(page, TrackerHelp, TrackerAbout);

  // Makes an expanded section of the page and hands over its reference. Widgets of a section go
  // into its GetFrame(), not into the section itself.
  auto section = [&](const char* title) {
    vtkOstrelModuleCollapsibleFrame* f = vtkOstrelModuleCollapsibleFrame::New();
    f->SetParent(page);
    f->Create();
    f->ExpandFrame();
    f->SetLabelText(title);
    this->Script("pack %s -side top -anchor nw -fill x -padx 2 -pady 2 -in %s", f->GetWidgetName(),
      page->GetWidgetName());
    return f;
  };
  // The options are passed to Tk's pack command as they stand; the order of the calls sets the
  // order on the screen.
  auto packed = [&](vtkKWWidget* w, const char* options) {
    this->Script("pack %s %s", w->GetWidgetName(), options);
  };

  // Server
  this->ServerFrame = section("Server");
  vtkKWWidget* server = this->ServerFrame->GetFrame();
  auto entry = [&](const char* label, const char* value, const char* balloon) {
    return NewEntry(server, label, value, balloon, 8, 24);
  };
  this->HostEntry = entry("Host:", "127.0.0.1", "Host name or address of the tracking server.");
  this->PortEntry = entry("Port:", "18944", "TCP port of the tracking server (1 to 65535).");

  // A row that is needed only as a parent has no member; its local reference is given up once its
  // children are in place. The rows below do the same.
  vtkKWFrame* buttons = vtkKWFrame::New();
  buttons->SetParent(server);
  buttons->Create();
  packed(buttons, "-side top -anchor nw -padx 2 -pady 2");
  auto button = [&](const char* text, const char* balloon) { return NewButton(buttons, text, balloon); };
  this->ConnectButton = button("Connect", "Connect to the tracking server.");
  this->DisconnectButton = button("Disconnect", "End the connection to the tracking server.");
  buttons->Delete();

  this->StateLabel = vtkKWLabel::New();
  this->StateLabel->SetParent(server);
  this->StateLabel->Create();
  this->StateLabel->SetText("disconnected");
  packed(this->StateLabel, "-side top -anchor nw -padx 4 -pady 2");

  // Tools
  this->ToolsFrame = section("Tools");
  vtkKWWidget* tools = this->ToolsFrame->GetFrame();
  this->ToolsList = vtkKWMultiColumnList::New();
  this->ToolsList->SetParent(tools);
  this->ToolsList->Create();
  this->ToolsList->SetHeight(6);
  // The order and number of the columns must match the cells that UpdateTable() fills by index.
  const char* columns[] = { "Name", "X", "Y", "Z", "Age (ms)", "Rate (Hz)", "State" };
  const int widths[] = { 16, 9, 9, 9, 8, 8, 16 };
  for (int c = 0; c < 7; ++c)
  {
    this->ToolsList->AddColumn(columns[c]);
    this->ToolsList->SetColumnWidth(c, widths[c]);
  }
  packed(this->ToolsList, "-side top -anchor nw -fill x -padx 2 -pady 2");

  vtkKWFrame* chooser = vtkKWFrame::New();
  chooser->SetParent(tools);
  chooser->Create();
  packed(chooser, "-side top -anchor nw -fill x -padx 2 -pady 2");
  vtkKWLabel* chooserLabel = vtkKWLabel::New();
  chooserLabel->SetParent(chooser);
  chooserLabel->Create();
  chooserLabel->SetText("Locator device:");
  packed(chooserLabel, "-side left -padx 2");
  chooserLabel->Delete();
  this->DeviceMenu = vtkTrackerDeviceMenu::New();
  this->DeviceMenu->SetParent(chooser);
  this->DeviceMenu->Create();
  // Until a server sends tools, the one choice is the text that stands for no particular device;
  // ProcessGUIEvents() turns it into an empty device name for the stream.
  this->DeviceMenu->SetValues({ FirstDeviceText });
  this->DeviceMenu->SetValue(FirstDeviceText);
  this->DeviceMenu->SetBalloonHelpString("The tracked tool that drives the locator model.");
  packed(this->DeviceMenu, "-side left -padx 2");
  chooser->Delete();

  vtkKWFrame* reference = vtkKWFrame::New();
  reference->SetParent(tools);
  reference->Create();
  packed(reference, "-side top -anchor nw -fill x -padx 2 -pady 2");
  vtkKWLabel* referenceLabel = vtkKWLabel::New();
  referenceLabel->SetParent(reference);
  referenceLabel->Create();
  referenceLabel->SetText("Reference device:");
  packed(referenceLabel, "-side left -padx 2");
  referenceLabel->Delete();
  this->ReferenceMenu = vtkTrackerDeviceMenu::New();
  this->ReferenceMenu->SetParent(reference);
  this->ReferenceMenu->Create();
  // Starts with the text for no reference, which is likewise passed on as an empty name.
  this->ReferenceMenu->SetValues({ NoReferenceText });
  this->ReferenceMenu->SetValue(NoReferenceText);
  this->ReferenceMenu->SetBalloonHelpString(
    "The tool fixed to the patient: every other pose is taken relative to it.");
  packed(this->ReferenceMenu, "-side left -padx 2");
  reference->Delete();

  this->ShowLocatorButton = vtkKWCheckButton::New();
  this->ShowLocatorButton->SetParent(tools);
  this->ShowLocatorButton->Create();
  this->ShowLocatorButton->SetText("Show locator");
  this->ShowLocatorButton->SetBalloonHelpString(
    "Show the needle model in the 3D view, following the locator device.");
  packed(this->ShowLocatorButton, "-side top -anchor nw -padx 2 -pady 2");
  // The View menu's "Follow locator": the host's slice views follow the locator's tip.
  vtkKWCheckButton* follow = vtkKWCheckButton::New();
  follow->SetParent(tools);
  follow->Create();
  follow->SetText("Follow locator");
  follow->SetBalloonHelpString("Move the three slices to the locator's tip at every pose.");
  // The check is tied to the Tcl variable itself: a click sets the variable, and a change made
  // elsewhere shows here. It therefore needs neither a member nor an observer in
  // AddGUIObservers().
  follow->Call({ follow->GetWidgetName(), "configure", "-variable", "::ostrel::followLocator" });
  packed(follow, "-side top -anchor nw -padx 2 -pady 2");
  follow->Delete();
  vtkKWLabel* rule = vtkKWLabel::New();
  rule->SetParent(tools);
  rule->Create();
  rule->SetText("After Register, the volumes are shown in patient space, where the tools are.");
  packed(rule, "-side top -anchor nw -padx 2 -pady 2");
  rule->Delete();

  vtkKWFrame* recording = vtkKWFrame::New();
  recording->SetParent(tools);
  recording->Create();
  packed(recording, "-side top -anchor nw -fill x -padx 2 -pady 2");
  this->RecordButton = vtkKWPushButton::New();
  this->RecordButton->SetParent(recording);
  this->RecordButton->Create();
  // UpdateFromStream() switches between this caption and "Stop recording" and spells this one out
  // again, so the two spellings should stay the same.
  this->RecordButton->SetText("Record\xe2\x80\xa6");
  this->RecordButton->SetWidth(16);
  this->RecordButton->SetBalloonHelpString(
    "Record every pose received, of every tool, into a file for replay.");
  packed(this->RecordButton, "-side left -padx 2");
  this->RecordingLabel = vtkKWLabel::New();
  this->RecordingLabel->SetParent(recording);
  this->RecordingLabel->Create();
  this->RecordingLabel->SetText("");
  packed(this->RecordingLabel, "-side left -padx 4");
  recording->Delete();

  this->BuildPivotSection(page);
  // Set after the last widget exists, since the other methods take Built as proof that the widget
  // pointers can be used.
  this->Built = true;
}

// Cuts the ties to the operator's input, the stream, the logic and the scene. The widgets
// themselves stay until the destructor.
void vtkTrackerGUI::TearDownGUI()
{
  if (!this->Built)
  {
    return;
  }
  this->RemoveGUIObservers();
  if (this->Logic)
  {
    this->Logic->GetStream()->RemoveObserver(this->TickCommand);
    this->Logic->GetStream()->RemoveObserver(this->ValidityCommand);
    this->Logic->RemoveObserver(this->LogicEventCommand);
  }
  this->SetAndObserveXDOCScene(nullptr);
}

// The superclass goes first, as BuildGUI() does nothing until the module counts as visited.
void vtkTrackerGUI::Enter()
{
  this->Superclass::Enter();
  if (!this->Built)
  {
    this->BuildGUI();
    if (this->Built && this->Logic)
    {
      // Attached once, when the panel is built, and kept after Exit(): messages about the
      // connection and the end of a pivot run still arrive while another module is shown.
      this->Logic->GetStream()->AddObserver(vtkCommand::ModifiedEvent, this->TickCommand);
      this->Logic->GetStream()->AddObserver(
        vtkTRKIGTLinkStream::DeviceValidityChangedEvent, this->ValidityCommand);
      this->Logic->AddObserver(vtkTrackerLogic::PivotStateChangedEvent, this->LogicEventCommand);
      this->Logic->AddObserver(vtkTrackerLogic::ParametersRestoredEvent, this->LogicEventCommand);
      // A scene may have been loaded before the panel existed, when nobody here was listening for
      // its restored event.
      this->ShowRestoredParameters();
    }
  }
  this->AddGUIObservers();
  // Shows the present state at once instead of waiting for the stream's next change.
  this->UpdateFromStream();
}

// Stops reacting to the widgets, while the observers on the stream and the logic stay and keep the
// panel up to date.
void vtkTrackerGUI::Exit()
{
  this->Superclass::Exit();
  this->RemoveGUIObservers();
}

void vtkTrackerGUI::AddGUIObservers()
{
  if (!this->Built)
  {
    return;
  }
  // Once per widget and event, however often the host enters the module.
  this->RemoveGUIObservers();
  // One command serves the eight widgets below, and ProcessGUIEvents() tells them apart by caller
  // and event. The menu of the pivot section is not among them: its value is read when Start is
  // pressed.
  vtkCallbackCommand* cb = this->GetGUICallbackCommand();
  this->ConnectButton->AddObserver(vtkKWPushButton::InvokedEvent, cb);
  this->DisconnectButton->AddObserver(vtkKWPushButton::InvokedEvent, cb);
  this->DeviceMenu->AddObserver(vtkTrackerDeviceMenu::SelectedEvent, cb);
  this->ShowLocatorButton->AddObserver(vtkKWCheckButton::ToggledEvent, cb);
  this->ReferenceMenu->AddObserver(vtkTrackerDeviceMenu::SelectedEvent, cb);
  this->RecordButton->AddObserver(vtkKWPushButton::InvokedEvent, cb);
  this->PivotStartButton->AddObserver(vtkKWPushButton::InvokedEvent, cb);
  this->PivotApplyButton->AddObserver(vtkKWPushButton::InvokedEvent, cb);
}

// Has to mirror AddGUIObservers() pair by pair. A pair left out here would be attached once more
// at each visit, and one click would then be handled several times.
void vtkTrackerGUI::RemoveGUIObservers()
{
  if (!this->Built)
  {
    return;
  }
  vtkCallbackCommand* cb = this->GetGUICallbackCommand();
  this->ConnectButton->RemoveObservers(vtkKWPushButton::InvokedEvent, cb);
  this->DisconnectButton->RemoveObservers(vtkKWPushButton::InvokedEvent, cb);
  this->DeviceMenu->RemoveObservers(vtkTrackerDeviceMenu::SelectedEvent, cb);
  this->ShowLocatorButton->RemoveObservers(vtkKWCheckButton::ToggledEvent, cb);
  this->ReferenceMenu->RemoveObservers(vtkTrackerDeviceMenu::SelectedEvent, cb);
  this->RecordButton->RemoveObservers(vtkKWPushButton::InvokedEvent, cb);
  this->PivotStartButton->RemoveObservers(vtkKWPushButton::InvokedEvent, cb);
  this->PivotApplyButton->RemoveObservers(vtkKWPushButton::InvokedEvent, cb);
}

// Without an application window the text is dropped.
void vtkTrackerGUI::ShowMessage(const std::string& text)
{
  if (vtkOstrelApplicationGUI* appGUI = this->GetApplicationGUI())
  {
    appGUI->SetStatusText(("Tracker: " + text).c_str());
  }
}

// Passes each choice to the logic or the stream, which act on it, and records connection and
// device choices in the parameter node, which keeps them. Without a parameter node the choice
// still takes effect.
void vtkTrackerGUI::ProcessGUIEvents(vtkObject* caller, unsigned long event, void* callData)
{
  if (!this->Built || !this->Logic)
  {
    return;
  }
  if (caller == this->ConnectButton && event == vtkKWPushButton::InvokedEvent)
  {
    // Connect() gives back an empty text or the reason for its refusal. The reason is kept in
    // EntryError, so the state line goes on showing it until the next Connect or Disconnect; host
    // and port are saved only when there was none.
    this->EntryError = this->Logic->Connect(
      this->HostEntry->GetWidget()->GetValue(), this->PortEntry->GetWidget()->GetValue());
    if (!this->EntryError.empty())
    {
      this->ShowMessage(this->EntryError);
    }
    else
    {
      this->SaveConnectionParameters();
    }
    // Forgetting the last state makes the next refresh announce the state again, even if a new
    // attempt ends in the same one. After a refusal with the state "disconnected" nothing is
    // announced, so the reason stays in the status bar.
    this->LastState.clear();
    this->UpdateFromStream();
  }
  else if (caller == this->DisconnectButton && event == vtkKWPushButton::InvokedEvent)
  {
    this->EntryError.clear();
    this->Logic->Disconnect();
    this->UpdateFromStream();
  }
  else if (caller == this->DeviceMenu && event == vtkTrackerDeviceMenu::SelectedEvent)
  {
    const std::string chosen = callData ? static_cast<const char*>(callData) : "";
    // The menu's text for the first device is a label, not a device name: the stream gets an empty
    // name for it and the node gets null, which ShowRestoredParameters() turns back into the
    // label. A real choice such as "Probe" goes to both unchanged.
    this->Logic->GetStream()->SetDeviceName(chosen == FirstDeviceText ? "" : chosen.c_str());
    if (vtkXDOCTrackerNode* node = this->Logic->GetParameterNode())
    {
      node->SetLocatorDevice(chosen == FirstDeviceText ? nullptr : chosen.c_str());
    }
  }
  else if (caller == this->ShowLocatorButton && event == vtkKWCheckButton::ToggledEvent)
  {
    // The call data points to the new state; without it the locator is hidden.
    this->Logic->SetShowLocator(callData ? *static_cast<int*>(callData) : 0);
  }
  else if (caller == this->ReferenceMenu && event == vtkTrackerDeviceMenu::SelectedEvent)
  {
    const std::string chosen = callData ? static_cast<const char*>(callData) : "";
    // The text for no reference is translated as for the locator: empty for the stream, null for
    // the node.
    this->Logic->GetStream()->SetReferenceDevice(chosen == NoReferenceText ? "" : chosen.c_str());
    if (vtkXDOCTrackerNode* node = this->Logic->GetParameterNode())
    {
      node->SetReferenceDevice(chosen == NoReferenceText ? nullptr : chosen.c_str());
    }
  }
  else if (caller == this->PivotStartButton && event == vtkKWPushButton::InvokedEvent)
  {
    this->StartOrStopPivot();
  }
  else if (caller == this->PivotApplyButton && event == vtkKWPushButton::InvokedEvent)
  {
    this->ApplyPivot();
  }
  else if (caller == this->RecordButton && event == vtkKWPushButton::InvokedEvent)
  {
    vtkTRKIGTLinkStream* stream = this->Logic->GetStream();
    if (stream->GetRecording())
    {
      stream->StopRecording();
    }
    else
    {
      // Tk returns an empty text when the dialog is cancelled, and then no recording is started.
      const char* path = this->Script(
        "tk_getSaveFile -title {Record the tracker} -defaultextension .trk "
        "-filetypes {{{Tracker recordings} {.trk}} {{All files} *}}");
      if (path && *path)
      {
        this->StartRecording(path);
      }
    }
    // Refreshes the caption and the recording label whether a recording was started, stopped,
    // refused or cancelled.
    this->UpdateFromStream();
  }
}

// Returns 1 once the stream has accepted the path. Otherwise it returns 0 without a message of its
// own, so the caller has to look at the result or at the stream's recording state.
int vtkTrackerGUI::StartRecording(const char* path)
{
  if (!this->Logic || !this->Logic->GetStream()->StartRecording(path))
  {
    return 0;
  }
  this->ShowMessage("recording to " + std::string(path));
  this->UpdateFromStream();
  return 1;
}

// Runs at every change of the stream, which can be many times a second. Each text is therefore
// compared with the one shown and set only when it differs, which spares Tk the redrawing.
void vtkTrackerGUI::UpdateFromStream()
{
  if (!this->Built || !this->Logic)
  {
    return;
  }
  vtkTRKIGTLinkStream* stream = this->Logic->GetStream();
  const std::string state = stream->GetConnectionState();
  if (state != this->LastState)
  {
    // A change of state is news for the status bar too (errors in words).
    if (!this->LastState.empty() || state != "disconnected")
    {
      this->ShowMessage(state);
    }
    this->LastState = state;
  }
  // A refused entry takes the place of the state, and none of the details below are added to it.
  std::string line = this->EntryError.empty() ? state : "error: " + this->EntryError;
  if (this->EntryError.empty() && state != "disconnected")
  {
    const char* chosen = stream->GetDeviceName();
    const std::vector<std::string> names = stream->GetDeviceNames();
    // Without a chosen device the first one sent counts as the locator: with Probe and Ref sent
    // and no choice made it is Probe. It is empty when nothing has been sent.
    const std::string locator = chosen && *chosen ? chosen : names.empty() ? "" : names[0];
    if (stream->GetLocatorDeviceMissing())
    {
      // Lists what the server does send, so that a wrong choice can be spotted: connected, device
      // "Needle" not sent by this server (it sends Probe, Ref).
      std::string sent;
      for (const std::string& name : names)
      {
        sent += (sent.empty() ? "" : ", ") + name;
      }
      line += ", device \"" + locator + "\" not sent by this server";
      line += sent.empty() ? " (it sends none)" : " (it sends " + sent + ")";
    }
    else if (!locator.empty() && !names.empty())
    {
      // With a locator at hand the line reads, for example, "connected, Probe 60 Hz out of view,
      // newest pose 12 ms ago".
      line += ", " + locator + Format(" %.0f Hz", stream->GetDeviceRate(locator.c_str()));
      if (!stream->GetLocatorValid())
      {
        line += " out of view";
      }
    }
    // A negative age means there is no pose to speak of, and the figure is left out.
    const double age = this->Logic->GetNewestPoseAge();
    if (age >= 0)
    {
      line += Format(", newest pose %.0f ms ago", age);
    }
  }
  if (line != this->StateLabel->GetText())
  {
    this->StateLabel->SetText(line.c_str());
  }
  const std::string recording = stream->GetRecordingState();
  // The idle state is shown as an empty label, since the button's caption already tells it.
  const std::string shown = recording == "not recording" ? "" : recording;
  if (shown != this->RecordingLabel->GetText())
  {
    this->RecordingLabel->SetText(shown.c_str());
  }
  const char* recordText = stream->GetRecording() ? "Stop recording" : "Record\xe2\x80\xa6";
  if (std::string(recordText) != this->RecordButton->GetText())
  {
    this->RecordButton->SetText(recordText);
  }
  this->UpdateTable();
  this->UpdatePivot();
}

// Relies on UpdateFromStream() having checked the panel and the logic. Rows follow the order of
// the stream's device names, one per device.
void vtkTrackerGUI::UpdateTable()
{
  vtkTRKIGTLinkStream* stream = this->Logic->GetStream();
  const std::vector<std::string> names = stream->GetDeviceNames();
  const double now = NowMs();
  // Another server may send as many devices under other names.
  const bool grown = names != this->LastNames;
  // With unchanged names, a call 40 ms after the last rewrite returns here, while one after 100 ms
  // goes on. A changed list of names goes on at once, whatever the time.
  if (!grown && now - this->LastTableUpdate < TableIntervalMs)
  {
    return;
  }
  this->LastTableUpdate = now;
  // When devices have gone, the rows are cleared and added anew: three rows and two names give an
  // empty table and then two rows. Otherwise the rows are kept and just their cells are
  // overwritten.
  if (static_cast<int>(names.size()) < this->ToolsList->GetNumberOfRows())
  {
    this->ToolsList->DeleteAllRows();
  }
  while (this->ToolsList->GetNumberOfRows() < static_cast<int>(names.size()))
  {
    this->ToolsList->AddRow();
  }
  for (std::size_t i = 0; i < names.size(); ++i)
  {
    const int row = static_cast<int>(i);
    // X, Y and Z are the translation column of the pose; without a matrix the three cells stay
    // blank.
    vtkMatrix4x4* m = stream->GetDeviceMatrix(names[i].c_str());
    // Starts at 0, so the age column has a defined value even if the call below sets none.
    double age = 0;
    stream->GetDeviceAge(names[i].c_str(), age);
    const char* name = names[i].c_str();
    const std::string cells[7] = { names[i], m ? Format("%.2f", m->GetElement(0, 3)) : "",
      m ? Format("%.2f", m->GetElement(1, 3)) : "", m ? Format("%.2f", m->GetElement(2, 3)) : "",
      Format("%.0f", age), Format("%.0f", stream->GetDeviceRate(name)),
      stream->GetDeviceValid(name) ? "in view"
                                   : Format("out of view %.1f s", stream->GetDeviceInvalidSeconds(name)) };
    for (int c = 0; c < 7; ++c)
    {
      // Writes just the cells whose text has changed; a cell without text counts as changed.
      const char* shown = this->ToolsList->GetCellText(row, c);
      if (!shown || cells[c] != shown)
      {
        this->ToolsList->SetCellText(row, c, cells[c].c_str());
      }
    }
  }
  // True for any change of the names, also for a shorter list. The menus are rebuilt here alone,
  // so an open list is not disturbed at every refresh.
  if (grown)
  {
    this->LastNames = names;
    std::vector<std::string> values = { FirstDeviceText };
    values.insert(values.end(), names.begin(), names.end());
    this->DeviceMenu->SetValues(values);
    // The two menus differ in their first entry only, so the list is used again with that entry
    // replaced. The pivot menu gets the bare names, because a calibration needs a real tool.
    values[0] = NoReferenceText;
    this->ReferenceMenu->SetValues(values);
    this->PivotToolMenu->SetValues(names);
    // Offers the first tool as a start, but leaves a tool that is already chosen alone.
    if (this->PivotToolMenu->GetValue().empty() && !names.empty())
    {
      this->PivotToolMenu->SetValue(names[0].c_str());
    }
  }
}

// VTK calls a plain function, so the panel comes back through the client data set in the
// constructor.
void vtkTrackerGUI::TickCallback(vtkObject*, unsigned long, void* clientData, void*)
{
  static_cast<vtkTrackerGUI*>(clientData)->UpdateFromStream();
}

void vtkTrackerGUI::ValidityCallback(vtkObject*, unsigned long, void* clientData, void* callData)
{
  auto* self = static_cast<vtkTrackerGUI*>(clientData);
  const char* name = static_cast<const char*>(callData);
  // While the connection is down its state says why: no message per tool.
  if (!self->Logic || !name || self->Logic->GetStream()->GetConnectionState() != "connected")
  {
    return;
  }
  // OutOfView remembers the tools reported as lost. erase() returns 0 for a name that is not in
  // it, so a tool that turns valid for the first time causes no "in view" message; one that was
  // lost and comes back causes one.
  if (!self->Logic->GetStream()->GetDeviceValid(name))
  {
    self->OutOfView.insert(name);
    self->ShowMessage(std::string(name) + " out of view");
  }
  else if (self->OutOfView.erase(name))
  {
    self->ShowMessage(std::string(name) + " in view");
  }
}

//----------------------------------------------------------------------------
// Pivot calibration and the saved settings

void vtkTrackerGUI::BuildPivotSection(vtkKWWidget* page)
{
  // Called by BuildGUI() before Built is set, so the methods that check Built leave these widgets
  // alone until they are complete.
  this->PivotFrame = vtkOstrelModuleCollapsibleFrame::New();
  this->PivotFrame->SetParent(page);
  this->PivotFrame->Create();
  this->PivotFrame->ExpandFrame();
  this->PivotFrame->SetLabelText("Pivot calibration");
  this->Script("pack %s -side top -anchor nw -fill x -padx 2 -pady 2 -in %s",
    this->PivotFrame->GetWidgetName(), page->GetWidgetName());
  vtkKWWidget* frame = this->PivotFrame->GetFrame();
  auto packed = [&](vtkKWWidget* w, const char* options) {
    this->Script("pack %s %s", w->GetWidgetName(), options);
  };
  auto label = [&](vtkKWWidget* parent, const char* text, const char* options) {
    // Hands the reference to the caller: the plain caption below gives it up at once, while the
    // four labels that change later are kept as members.
    vtkKWLabel* l = vtkKWLabel::New();
    l->SetParent(parent);
    l->Create();
    l->SetText(text);
    packed(l, options);
    return l;
  };

  vtkKWFrame* toolRow = vtkKWFrame::New();
  toolRow->SetParent(frame);
  toolRow->Create();
  packed(toolRow, "-side top -anchor nw -fill x -padx 2 -pady 2");
  label(toolRow, "Tool:", "-side left -padx 2")->Delete();
  this->PivotToolMenu = vtkTrackerDeviceMenu::New();
  this->PivotToolMenu->SetParent(toolRow);
  this->PivotToolMenu->Create();
  this->PivotToolMenu->SetBalloonHelpString("The tracked tool to calibrate.");
  packed(this->PivotToolMenu, "-side left -padx 2");
  toolRow->Delete();

  auto entry = [&](const char* text, const char* value, const char* balloon) {
    return NewEntry(frame, text, value, balloon, 20, 8);
  };
  // The defaults come from the logic, so the entries and the logic cannot drift apart. %g drops
  // needless zeros: 0.50 would be shown as 0.5.
  this->PivotTimeEntry = entry("Pivot time (s):", Format("%g", vtkTrackerLogic::DefaultPivotSeconds).c_str(),
    "How long the poses are collected while the tool pivots about its tip.");
  this->PivotThresholdEntry = entry("Accept below (mm):",
    Format("%g", vtkTrackerLogic::DefaultPivotThreshold).c_str(),
    "A calibration is accepted when its RMS error is below this.");

  vtkKWFrame* buttons = vtkKWFrame::New();
  buttons->SetParent(frame);
  buttons->Create();
  packed(buttons, "-side top -anchor nw -padx 2 -pady 2");
  auto button = [&](const char* text, const char* balloon) { return NewButton(buttons, text, balloon); };
  this->PivotStartButton = button("Start", "Start collecting the tool's poses; pivot it about its tip.");
  this->PivotApplyButton = button("Apply", "Write the tip offset into the tool's tip transform node.");
  // UpdatePivot() enables the button once there is an accepted result.
  this->PivotApplyButton->SetEnabled(0);
  buttons->Delete();

  // The bar is made directly in Tcl, without a widget object, so its path name is kept and
  // UpdatePivot() reaches it by that name. Its value is a percentage, as the maximum is 100.
  this->PivotProgressBar = std::string(frame->GetWidgetName()) + ".pivotProgress";
  this->Script("ttk::progressbar %s -orient horizontal -length 240 -maximum 100 -value 0",
    this->PivotProgressBar.c_str());
  this->Script("pack %s -side top -anchor nw -padx 4 -pady 2", this->PivotProgressBar.c_str());

  this->PivotStateLabel = label(frame, "", "-side top -anchor nw -padx 4 -pady 1");
  this->PivotResultLabel = label(frame, "", "-side top -anchor nw -padx 4 -pady 1");
  this->PivotVerdictLabel = label(frame, "", "-side top -anchor nw -padx 4 -pady 1");
  this->PivotSavedLabel = label(frame, "", "-side top -anchor nw -padx 4 -pady 1");
  // These two labels can hold several lines, which Tk would otherwise centre.
  this->Script("%s configure -justify left", this->PivotResultLabel->GetWidgetName());
  this->Script("%s configure -justify left", this->PivotSavedLabel->GetWidgetName());
}

void vtkTrackerGUI::StartOrStopPivot()
{
  // The same button starts and stops, so a press during a run ends it; the entries are not read
  // then.
  if (this->Logic->GetPivotRunning())
  {
    this->Logic->StopPivotCalibration();
    this->UpdatePivot();
    return;
  }
  const std::string timeText = this->PivotTimeEntry->GetWidget()->GetValue();
  const std::string thresholdText = this->PivotThresholdEntry->GetWidget()->GetValue();
  char* end = nullptr;
  const double seconds = std::strtod(timeText.c_str(), &end);
  // The number has to use up the whole text: "20" passes and "20 s" does not. Empty text needs its
  // own test, because there the end is reached without a number. This is settled before the second
  // strtod() call overwrites end.
  const bool timeOk = !timeText.empty() && *end == '\0';
  const double threshold = std::strtod(thresholdText.c_str(), &end);
  // The comparisons also refuse "nan", which strtod() accepts as a number. The range of the time
  // is not checked here; that is left to the logic.
  const bool thresholdOk = !thresholdText.empty() && *end == '\0' && threshold > 0 && threshold < 1000;
  std::string why;
  if (!timeOk)
  {
    why = "the pivot time \"" + timeText + "\" is not a number";
  }
  else if (!thresholdOk)
  {
    why = "the threshold \"" + thresholdText + "\" is not a number of mm above 0";
  }
  else
  {
    // An empty text means the run has started; anything else is the reason why not.
    why = this->Logic->StartPivotCalibration(this->PivotToolMenu->GetValue().c_str(), seconds);
  }
  if (!why.empty())
  {
    // A refusal returns before the fields below are reset, so an earlier result, its verdict and
    // its threshold stay in force.
    this->PivotStateLabel->SetText(("refused: " + why).c_str());
    this->ShowMessage(why);
    return;
  }
  // The threshold is fixed at the start, so editing the entry during a run does not change the
  // verdict.
  this->PivotThreshold = threshold;
  this->PivotAccepted = false;
  this->PivotResultLabel->SetText("");
  this->PivotVerdictLabel->SetText("");
  this->ShowMessage(this->Logic->GetPivotState());
  this->UpdatePivot();
}

// Checks the result and the verdict itself and does not lean on the button being disabled. Nothing
// is handed to the logic unless both are good.
void vtkTrackerGUI::ApplyPivot()
{
  std::string why;
  if (!this->Logic->GetPivotResultValid())
  {
    why = "no pivot calibration to apply";
  }
  else if (!this->PivotAccepted)
  {
    why = "the calibration was rejected: not applied";
  }
  else
  {
    why = this->Logic->ApplyPivotCalibration();
  }
  if (!why.empty())
  {
    this->ShowMessage(why);
    return;
  }
  this->ShowMessage(std::string("tip offset written into \"") + this->Logic->GetPivotTool() + " tip\"");
  // Brings the list of saved calibrations up to date from the parameter node.
  this->ShowRestoredParameters();
}

// Brings the pivot section in line with the logic. It is called at each refresh, after a start or
// stop and at the end of a run, so it must not depend on what happened before.
void vtkTrackerGUI::UpdatePivot()
{
  if (!this->Built || !this->Logic)
  {
    return;
  }
  vtkTrackerLogic* logic = this->Logic;
  const bool running = logic->GetPivotRunning() != 0;
  const char* startText = running ? "Stop" : "Start";
  if (std::string(startText) != this->PivotStartButton->GetText())
  {
    this->PivotStartButton->SetText(startText);
  }
  // The progress is a fraction of the run, turned into a percentage here: 0.256 becomes 26.
  const std::string value = Format("%.0f", 100 * logic->GetPivotProgress());
  this->Script("%s configure -value %s", this->PivotProgressBar.c_str(), value.c_str());
  if (running)
  {
    char text[160];
    // A quarter of a 20 s run reads "pivoting Probe: 5 of 20 s, 120 poses". A very long tool name
    // is cut to fit the buffer. After the run this label is left alone, so the closing text of
    // LogicEventCallback() stays.
    std::snprintf(text, sizeof(text), "pivoting %s: %.0f of %.0f s, %d poses", logic->GetPivotTool(),
      logic->GetPivotProgress() * logic->GetPivotSeconds(), logic->GetPivotSeconds(),
      logic->GetPivotNumberOfPoses());
    if (std::string(text) != this->PivotStateLabel->GetText())
    {
      this->PivotStateLabel->SetText(text);
    }
  }
  // Apply needs a finished run, a valid result and a verdict of accepted; a new run takes it away
  // again.
  const bool applicable = !running && logic->GetPivotResultValid() && this->PivotAccepted;
  if (this->PivotApplyButton->GetEnabled() != (applicable ? 1 : 0))
  {
    this->PivotApplyButton->SetEnabled(applicable ? 1 : 0);
  }
}

void vtkTrackerGUI::LogicEventCallback(vtkObject*, unsigned long event, void* clientData, void*)
{
  auto* self = static_cast<vtkTrackerGUI*>(clientData);
  if (!self->Built || !self->Logic)
  {
    return;
  }
  // Restored parameters have nothing to do with a pivot run and are dealt with first.
  if (event == vtkTrackerLogic::ParametersRestoredEvent)
  {
    self->ShowRestoredParameters();
    return;
  }
  vtkTrackerLogic* logic = self->Logic;
  // A change of state during a run, such as its start, needs nothing here; UpdatePivot() shows the
  // progress.
  if (logic->GetPivotRunning())
  {
    return;
  }
  // The run ended: how, and with which result.
  self->PivotStateLabel->SetText(logic->GetPivotState());
  self->ShowMessage(std::string("pivot calibration ") + logic->GetPivotState());
  if (logic->GetPivotResultValid())
  {
    vtkTRKPivotCalibration* pivot = logic->GetPivotCalibration();
    double tip[3], point[3];
    pivot->GetTipOffset(tip);
    pivot->GetPivotPoint(point);
    char text[256];
    std::snprintf(text, sizeof(text),
      "Tip offset: %.2f %.2f %.2f mm\nPivot point: %.2f %.2f %.2f mm\nRMS error: %.2f mm", tip[0], tip[1],
      tip[2], point[0], point[1], point[2], pivot->GetRMSError());
    self->PivotResultLabel->SetText(text);
    // The error has to be strictly below the threshold: with 0.5, an error of 0.5 is rejected. The
    // verdict uses the unrounded figure, so 0.499 is accepted although the label shows 0.50.
    self->PivotAccepted = pivot->GetRMSError() < self->PivotThreshold;
    std::snprintf(text, sizeof(text),
      self->PivotAccepted ? "Verdict: accepted (RMS error below %.2f mm)"
                          : "Verdict: rejected (RMS error not below %.2f mm): pivot again",
      self->PivotThreshold);
    self->PivotVerdictLabel->SetText(text);
  }
  else
  {
    // A run without a result also clears the figures of the one before, so they cannot be taken
    // for its own.
    self->PivotAccepted = false;
    self->PivotResultLabel->SetText("");
    self->PivotVerdictLabel->SetText("");
  }
  // Comes after the verdict is settled, because the state of the Apply button depends on it.
  self->UpdatePivot();
}

void vtkTrackerGUI::SaveConnectionParameters()
{
  // Without a logic or a parameter node there is nowhere to save, and the connection goes on
  // without it.
  vtkXDOCTrackerNode* node = this->Logic ? this->Logic->GetParameterNode() : nullptr;
  if (!node)
  {
    return;
  }
  node->SetHost(this->HostEntry->GetWidget()->GetValue());
  node->SetPort(this->PortEntry->GetWidget()->GetValue());
  // The panel has no widget for this setting, so it is taken from the stream.
  node->SetReconnect(this->Logic->GetStream()->GetReconnect());
}

// Copies the parameter node into the widgets. It runs when the panel is built, when a scene
// restores the parameters and after a tip offset has been applied.
void vtkTrackerGUI::ShowRestoredParameters()
{
  vtkXDOCTrackerNode* node = this->Logic ? this->Logic->GetParameterNode() : nullptr;
  if (!this->Built || !node)
  {
    return;
  }
  // A host that is not set in the node leaves the entry as it is; the same goes for the port.
  if (node->GetHost())
  {
    this->HostEntry->GetWidget()->SetValue(node->GetHost());
  }
  if (node->GetPort())
  {
    this->PortEntry->GetWidget()->SetValue(node->GetPort());
  }
  // A device saved with the scene is offered before the server sends it.
  auto choose = [](vtkTrackerDeviceMenu* menu, const char* device, const char* none) {
    // A null or empty device stands for no choice and is shown as the menu's own text for that.
    const std::string value = device && *device ? device : none;
    std::vector<std::string> values = menu->GetValues();
    // A saved "Probe" that is not yet in the list is added at the end, and a device already there
    // is not added twice.
    if (std::find(values.begin(), values.end(), value) == values.end())
    {
      values.push_back(value);
      menu->SetValues(values);
    }
    // Showing a value this way fires no event, so the restored choice is not handled as if the
    // operator had made it.
    menu->SetValue(value.c_str());
  };
  choose(this->DeviceMenu, node->GetLocatorDevice(), FirstDeviceText);
  choose(this->ReferenceMenu, node->GetReferenceDevice(), NoReferenceText);
  // Whether the locator is shown comes from the logic, not from the node.
  this->ShowLocatorButton->SetSelectedState(this->Logic->GetShowLocator());
  // Builds one line per calibrated tool, the first with the heading and the others indented to
  // stand below it. Without calibrations the text stays empty and clears the label.
  std::string saved;
  for (const auto& entry : node->GetCalibrations())
  {
    const vtkXDOCTrackerNode::Calibration& c = entry.second;
    char text[256];
    std::snprintf(text, sizeof(text), "%s: tip %.2f %.2f %.2f mm, RMS error %.2f mm, %d poses",
      entry.first.c_str(), c.TipOffset[0], c.TipOffset[1], c.TipOffset[2], c.RMSError, c.NumberOfPoses);
    saved += (saved.empty() ? "Calibrated: " : "\n            ") + std::string(text);
  }
  this->PivotSavedLabel->SetText(saved.c_str());
}
