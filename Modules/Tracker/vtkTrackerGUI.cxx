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

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkMatrix4x4.h>
#include <vtkObjectFactory.h>

#include <chrono>
#include <cstdio>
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
  "locator to see it in the 3D view. A tool out of view is greyed and gives no measure.\n\n";
const char* const TrackerAbout =
  "This module was developed by the Ostrel Image-Guided Therapy Group.\n";

double NowMs()
{
  return std::chrono::duration<double, std::milli>(
    std::chrono::steady_clock::now().time_since_epoch())
    .count();
}

std::string Format(const char* format, double value)
{
  char text[64];
  std::snprintf(text, sizeof(text), format, value);
  return text;
}
}

vtkObjectFactoryNewMacro(vtkTrackerGUI);
vtkCxxSetObjectMacro(vtkTrackerGUI, Logic, vtkTrackerLogic);

vtkTrackerGUI::vtkTrackerGUI()
  : TickCommand(vtkCallbackCommand::New())
  , ValidityCommand(vtkCallbackCommand::New())
{
  this->TickCommand->SetClientData(this);
  this->TickCommand->SetCallback(&vtkTrackerGUI::TickCallback);
  this->ValidityCommand->SetClientData(this);
  this->ValidityCommand->SetCallback(&vtkTrackerGUI::ValidityCallback);
}

vtkTrackerGUI::~vtkTrackerGUI()
{
  if (this->Logic)
  {
    this->Logic->GetStream()->RemoveObserver(this->TickCommand);
    this->Logic->GetStream()->RemoveObserver(this->ValidityCommand);
  }
  this->TickCommand->Delete();
  this->ValidityCommand->Delete();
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
    reinterpret_cast<vtkKWWidget**>(&this->ServerFrame),
    reinterpret_cast<vtkKWWidget**>(&this->ToolsFrame) };
  for (vtkKWWidget** widget : widgets)
  {
    if (*widget)
    {
      (*widget)->SetParent(nullptr);
      (*widget)->Delete();
      *widget = nullptr;
    }
  }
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
  vtkTrackerLogic* trackerLogic = vtkTrackerLogic::SafeDownCast(logic);
  if (logic && !trackerLogic)
  {
    vtkErrorMacro("SetModuleLogic: " << logic->GetClassName() << " is not a vtkTrackerLogic");
  }
  this->SetLogic(trackerLogic);
}

void vtkTrackerGUI::BuildGUI()
{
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
  const int pageId = panel->AddPage("Tracker", "Tracker", nullptr);
  vtkKWWidget* page = pageId < 0 ? nullptr : panel->GetPageWidget(pageId);
  if (!page)
  {
    return;
  }
  this->BuildHelpAndAboutFrame(page, TrackerHelp, TrackerAbout);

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
  auto packed = [&](vtkKWWidget* w, const char* options) {
    this->Script("pack %s %s", w->GetWidgetName(), options);
  };

  // Server
  this->ServerFrame = section("Server");
  vtkKWWidget* server = this->ServerFrame->GetFrame();
  auto entry = [&](const char* label, const char* value, const char* balloon) {
    vtkKWEntryWithLabel* e = vtkKWEntryWithLabel::New();
    e->SetParent(server);
    e->Create();
    e->SetLabelText(label);
    e->SetLabelWidth(8);
    e->GetWidget()->SetWidth(24);
    e->GetWidget()->SetValue(value);
    e->SetBalloonHelpString(balloon);
    packed(e, "-side top -anchor nw -padx 2 -pady 2");
    return e;
  };
  this->HostEntry = entry("Host:", "127.0.0.1", "Host name or address of the tracking server.");
  this->PortEntry = entry("Port:", "18944", "TCP port of the tracking server (1 to 65535).");

  vtkKWFrame* buttons = vtkKWFrame::New();
  buttons->SetParent(server);
  buttons->Create();
  packed(buttons, "-side top -anchor nw -padx 2 -pady 2");
  auto button = [&](const char* text, const char* balloon) {
    vtkKWPushButton* b = vtkKWPushButton::New();
    b->SetParent(buttons);
    b->Create();
    b->SetText(text);
    b->SetWidth(12);
    b->SetBalloonHelpString(balloon);
    packed(b, "-side left -padx 2");
    return b;
  };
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

  this->Built = true;
}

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
  }
  this->SetAndObserveXDOCScene(nullptr);
}

void vtkTrackerGUI::Enter()
{
  this->Superclass::Enter();
  if (!this->Built)
  {
    this->BuildGUI();
    if (this->Built && this->Logic)
    {
      this->Logic->GetStream()->AddObserver(vtkCommand::ModifiedEvent, this->TickCommand);
      this->Logic->GetStream()->AddObserver(
        vtkTRKIGTLinkStream::DeviceValidityChangedEvent, this->ValidityCommand);
    }
  }
  this->AddGUIObservers();
  this->UpdateFromStream();
}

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
  vtkCallbackCommand* cb = this->GetGUICallbackCommand();
  this->ConnectButton->AddObserver(vtkKWPushButton::InvokedEvent, cb);
  this->DisconnectButton->AddObserver(vtkKWPushButton::InvokedEvent, cb);
  this->DeviceMenu->AddObserver(vtkTrackerDeviceMenu::SelectedEvent, cb);
  this->ShowLocatorButton->AddObserver(vtkKWCheckButton::ToggledEvent, cb);
  this->ReferenceMenu->AddObserver(vtkTrackerDeviceMenu::SelectedEvent, cb);
  this->RecordButton->AddObserver(vtkKWPushButton::InvokedEvent, cb);
}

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
}

void vtkTrackerGUI::ShowMessage(const std::string& text)
{
  if (vtkOstrelApplicationGUI* appGUI = this->GetApplicationGUI())
  {
    appGUI->SetStatusText(("Tracker: " + text).c_str());
  }
}

void vtkTrackerGUI::ProcessGUIEvents(vtkObject* caller, unsigned long event, void* callData)
{
  if (!this->Built || !this->Logic)
  {
    return;
  }
  if (caller == this->ConnectButton && event == vtkKWPushButton::InvokedEvent)
  {
    this->EntryError = this->Logic->Connect(
      this->HostEntry->GetWidget()->GetValue(), this->PortEntry->GetWidget()->GetValue());
    if (!this->EntryError.empty())
    {
      this->ShowMessage(this->EntryError);
    }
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
    this->Logic->GetStream()->SetDeviceName(chosen == FirstDeviceText ? "" : chosen.c_str());
  }
  else if (caller == this->ShowLocatorButton && event == vtkKWCheckButton::ToggledEvent)
  {
    this->Logic->SetShowLocator(callData ? *static_cast<int*>(callData) : 0);
  }
  else if (caller == this->ReferenceMenu && event == vtkTrackerDeviceMenu::SelectedEvent)
  {
    const std::string chosen = callData ? static_cast<const char*>(callData) : "";
    this->Logic->GetStream()->SetReferenceDevice(chosen == NoReferenceText ? "" : chosen.c_str());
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
      const char* path = this->Script(
        "tk_getSaveFile -title {Record the tracker} -defaultextension .trk "
        "-filetypes {{{Tracker recordings} {.trk}} {{All files} *}}");
      if (path && *path)
      {
        this->StartRecording(path);
      }
    }
    this->UpdateFromStream();
  }
}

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
  std::string line = this->EntryError.empty() ? state : "error: " + this->EntryError;
  if (this->EntryError.empty() && state != "disconnected")
  {
    const char* chosen = stream->GetDeviceName();
    const std::vector<std::string> names = stream->GetDeviceNames();
    const std::string locator = chosen && *chosen ? chosen : names.empty() ? "" : names[0];
    if (stream->GetLocatorDeviceMissing())
    {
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
      line += ", " + locator + Format(" %.0f Hz", stream->GetDeviceRate(locator.c_str()));
      if (!stream->GetLocatorValid())
      {
        line += " out of view";
      }
    }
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
}

void vtkTrackerGUI::UpdateTable()
{
  vtkTRKIGTLinkStream* stream = this->Logic->GetStream();
  const std::vector<std::string> names = stream->GetDeviceNames();
  const double now = NowMs();
  // Another server may send as many devices under other names.
  const bool grown = names != this->LastNames;
  if (!grown && now - this->LastTableUpdate < TableIntervalMs)
  {
    return;
  }
  this->LastTableUpdate = now;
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
    vtkMatrix4x4* m = stream->GetDeviceMatrix(names[i].c_str());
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
      const char* shown = this->ToolsList->GetCellText(row, c);
      if (!shown || cells[c] != shown)
      {
        this->ToolsList->SetCellText(row, c, cells[c].c_str());
      }
    }
  }
  if (grown)
  {
    this->LastNames = names;
    std::vector<std::string> values = { FirstDeviceText };
    values.insert(values.end(), names.begin(), names.end());
    this->DeviceMenu->SetValues(values);
    values[0] = NoReferenceText;
    this->ReferenceMenu->SetValues(values);
  }
}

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
