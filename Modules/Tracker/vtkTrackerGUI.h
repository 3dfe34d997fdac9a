/**
 * @class vtkTrackerGUI
 * @brief The Tracker module's panel: connect a tracking server, see and choose its tools.
 *
 * "Server": host (default 127.0.0.1) and port (default 18944) entries,
 * Connect and Disconnect, and a state line with the stream's connection
 * state, the rate of poses received over the last second and the age of the
 * newest pose. Entries that cannot be right (an empty host, a port that is
 * not a number from 1 to 65535) are shown in the state line and the status
 * bar, and nothing is attempted; so are the stream's connection errors.
 *
 * "Tools": one row per device seen (name, x, y, z of its latest pose, age
 * in ms), the device that drives the locator, and "Show locator", which puts
 * the needle model into the 3D view following that device. Every device's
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

#include <string>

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

  /** The text the device menu shows for "the first device seen". */
  static constexpr const char* FirstDeviceText = "(first device)";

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
  vtkCallbackCommand* TickCommand = nullptr;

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
