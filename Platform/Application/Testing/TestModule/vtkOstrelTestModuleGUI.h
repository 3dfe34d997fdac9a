/**
 * @class vtkOstrelTestModuleGUI
 * @brief GUI of the test module: records every call of the module protocol
 * and shows one widget of each kind.
 *
 * The panel (page "Test Module"): the help and about section with the five
 * logos, then the "Test Widgets" section with a model selector (may create
 * "TestModel" nodes), the entry "Rows:" (3), the button "Fill Table" and a
 * table X, Y, Z. Pressing the button fills the table with the entry's
 * number of rows (row i: i, i/2, -i) and selects row 0.
 */
#ifndef vtkOstrelTestModuleGUI_h
#define vtkOstrelTestModuleGUI_h

#include "vtkOstrelModuleGUI.h"

class vtkKWEntryWithLabel;
class vtkKWMultiColumnListWithScrollbars;
class vtkKWPushButton;
class vtkOstrelNodeSelectorWidget;
class vtkOstrelTestModuleLogic;

class vtkOstrelTestModuleGUI : public vtkOstrelModuleGUI
{
public:
  static vtkOstrelTestModuleGUI* New();
  vtkTypeMacro(vtkOstrelTestModuleGUI, vtkOstrelModuleGUI);

  void CollectRevisions(ostream& os) override;
  void AddGUIObservers() override;
  void RemoveGUIObservers() override;
  void BuildGUI() override;
  void TearDownGUI() override;
  void ProcessLogicEvents(vtkObject* caller, unsigned long event, void* callData) override;
  void ProcessGUIEvents(vtkObject* caller, unsigned long event, void* callData) override;
  void ProcessXDOCEvents(vtkObject* caller, unsigned long event, void* callData) override;
  void Enter() override;
  void Exit() override;
  const char* GetCategory() const override;
  void SetModuleLogic(vtkOstrelLogic* logic) override;
  void Init() override;
  vtkIntArray* NewObservableEvents() override;

  void SetApplication(vtkKWApplication* app) override;
  void SetApplicationGUI(vtkOstrelApplicationGUI* appGUI) override;
  void SetUIPanel(vtkKWUserInterfacePanel* panel) override;
  void SetAndObserveXDOCScene(vtkXDOCScene* scene) override;
  void SetAndObserveXDOCSceneEvents(vtkXDOCScene* scene, vtkIntArray* events) override;

  vtkOstrelTestModuleLogic* GetLogic() { return this->Logic; }
  vtkOstrelNodeSelectorWidget* GetSelector() { return this->Selector; }
  vtkKWPushButton* GetButton() { return this->Button; }
  vtkKWEntryWithLabel* GetEntry() { return this->Entry; }
  vtkKWMultiColumnListWithScrollbars* GetTable() { return this->Table; }

  /** What the button does. */
  void FillTable();

protected:
  vtkOstrelTestModuleGUI();
  ~vtkOstrelTestModuleGUI() override;

  vtkOstrelTestModuleLogic* Logic = nullptr;
  vtkOstrelNodeSelectorWidget* Selector = nullptr;
  vtkKWPushButton* Button = nullptr;
  vtkKWEntryWithLabel* Entry = nullptr;
  vtkKWMultiColumnListWithScrollbars* Table = nullptr;

private:
  vtkOstrelTestModuleGUI(const vtkOstrelTestModuleGUI&) = delete;
  void operator=(const vtkOstrelTestModuleGUI&) = delete;
};

#endif
