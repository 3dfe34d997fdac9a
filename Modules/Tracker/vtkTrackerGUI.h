/**
 * @class vtkTrackerGUI
 * @brief The Tracker module's panel: connect a tracking server, see and choose its tools.
 *
 * "Server": host (default 127.0.0.1) and port (default 18944) entries,
 * Connect and Disconnect, and a state line with the stream's connection
 * state ("connecting", "connected", "lost: <reason>, retrying in N s",
 * "error: <reason>"), the locator device's rate (its own poses per second),
 * whether it is out of view, and the age of the newest pose. A locator
 * device that the server has not sent a second after connecting is named
 * there ("device "Probe" not sent by this server", with the devices it does
 * send, which the device menu offers). Entries that cannot be right (an empty host, a port that is
 * not a number from 1 to 65535) are shown in the state line and the status
 * bar, and nothing is attempted; so are the stream's connection errors.
 *
 * "Tools": one row per device seen (name, x, y, z of its latest pose, age
 * in ms, its rate in poses per second, and "in view" or "out of view N s"),
 * the device that drives the locator, the reference device ("(none)" by
 * default: poses relative to it, see vtkTRKIGTLinkStream), "Show locator",
 * which puts the needle model into the 3D view following that device (greyed
 * while it is not valid), and "Record…", which records every pose received
 * into a file chosen then, until pressed again ("Stop recording"). Each
 * change of a tool's validity is told in the status bar ("Tracker: Probe out
 * of view", "Tracker: Probe in view"). Every device's
 * pose is also a transform node named after it (the stream's scene feature),
 * so other panels choose tracked tools as they choose any transform.
 *
 * The panel updates on the stream's ticks (its ModifiedEvent), never by
 * asking the network. It is built on the first Enter() and lists itself in
 * the category "IGT".
 */
#ifndef vtkTrackerGUI_h
#define vtkTrackerGUI_h

#include "vtkOstrelModuleGUI.h"

#include <set>
#include <string>
#include <vector>

class vtkKWEntryWithLabel;
class vtkKWLabel;
class vtkKWMultiColumnList;
class vtkKWPushButton;
class vtkOstrelLogic;
class vtkOstrelModuleCollapsibleFrame;
class vtkKWCheckButton;
class vtkTrackerDeviceMenu;
class vtkTrackerLogic;

class vtkTrackerGUI : public vtkOstrelModuleGUI
{
public:
  static vtkTrackerGUI* New();
  vtkTypeMacro(vtkTrackerGUI, vtkOstrelModuleGUI);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /** Base lines, then "vtkTrackerGUI $Revision: 1.0 $\n". */
  void CollectRevisions(ostream& os) override;

  /** The module logic (counted reference). */
  vtkGetObjectMacro(Logic, vtkTrackerLogic);
  virtual void SetLogic(vtkTrackerLogic* logic);
  void SetModuleLogic(vtkOstrelLogic* logic) override;

  /** "IGT". */
  const char* GetCategory() const override { return "IGT"; }

  /** The widgets; null before the panel is built. */
  vtkGetObjectMacro(HostEntry, vtkKWEntryWithLabel);
  vtkGetObjectMacro(PortEntry, vtkKWEntryWithLabel);
  vtkGetObjectMacro(ConnectButton, vtkKWPushButton);
  vtkGetObjectMacro(DisconnectButton, vtkKWPushButton);
  vtkGetObjectMacro(StateLabel, vtkKWLabel);
  vtkGetObjectMacro(ToolsList, vtkKWMultiColumnList);
  vtkGetObjectMacro(DeviceMenu, vtkTrackerDeviceMenu);
  vtkGetObjectMacro(ShowLocatorButton, vtkKWCheckButton);
  vtkGetObjectMacro(ReferenceMenu, vtkTrackerDeviceMenu);
  vtkGetObjectMacro(RecordButton, vtkKWPushButton);
  vtkGetObjectMacro(RecordingLabel, vtkKWLabel);

  /** The text the device menu shows for "the first device seen". */
  static constexpr const char* FirstDeviceText = "(first device)";
  /** The text the reference menu shows for "no reference". */
  static constexpr const char* NoReferenceText = "(none)";

  /** Starts recording to @a path (what "Record…" does once a file is chosen); 0 if refused. */
  int StartRecording(const char* path);

  void BuildGUI() override;
  void TearDownGUI() override;
  void Enter() override;
  void Exit() override;
  void AddGUIObservers() override;
  void RemoveGUIObservers() override;

  /** Buttons, the device menu and the check. */
  void ProcessGUIEvents(vtkObject* caller, unsigned long event, void* callData) override;

  /** Refreshes the state line, the table and the device menu from the stream. */
  void UpdateFromStream();

protected:
  vtkTrackerGUI();
  ~vtkTrackerGUI() override;

  static void TickCallback(vtkObject* caller, unsigned long eid, void* clientData, void* callData);
  static void ValidityCallback(vtkObject* caller, unsigned long eid, void* clientData, void* callData);
  void ShowMessage(const std::string& text);
  void UpdateTable();

  vtkTrackerLogic* Logic = nullptr;
  vtkOstrelModuleCollapsibleFrame* ServerFrame = nullptr;
  vtkOstrelModuleCollapsibleFrame* ToolsFrame = nullptr;
  vtkKWEntryWithLabel* HostEntry = nullptr;
  vtkKWEntryWithLabel* PortEntry = nullptr;
  vtkKWPushButton* ConnectButton = nullptr;
  vtkKWPushButton* DisconnectButton = nullptr;
  vtkKWLabel* StateLabel = nullptr;
  vtkKWMultiColumnList* ToolsList = nullptr;
  vtkTrackerDeviceMenu* DeviceMenu = nullptr;
  vtkKWCheckButton* ShowLocatorButton = nullptr;
  vtkTrackerDeviceMenu* ReferenceMenu = nullptr;
  vtkKWPushButton* RecordButton = nullptr;
  vtkKWLabel* RecordingLabel = nullptr;
  vtkCallbackCommand* TickCommand = nullptr;
  vtkCallbackCommand* ValidityCommand = nullptr;
  std::vector<std::string> LastNames;
  // Tools last told out of view in the status bar.
  std::set<std::string> OutOfView;

  // What the state line shows instead of the stream's state until the next
  // press: why the entries were refused.
  std::string EntryError;
  std::string LastState;
  double LastTableUpdate = 0;

private:
  vtkTrackerGUI(const vtkTrackerGUI&) = delete;
  void operator=(const vtkTrackerGUI&) = delete;
};

#endif
