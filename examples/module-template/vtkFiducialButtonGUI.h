/**
 * @class vtkFiducialButtonGUI
 * @brief Panel of the FiducialButton template: one button that adds a
 * fiducial at the probe tip.
 *
 * A starting point for a module of your own: the host creates the GUI and
 * the logic with the factories of vtkFiducialButtonModule.cxx, hands it the
 * logic (the base keeps it), then calls BuildGUI and AddGUIObservers. The
 * button's InvokedEvent reaches ProcessGUIEvents through the GUI callback
 * command; the press asks the logic for the point and shows the count in the
 * main window's status line.
 */
#ifndef vtkFiducialButtonGUI_h
#define vtkFiducialButtonGUI_h

#include "vtkOstrelModuleGUI.h"

class vtkFiducialButtonLogic;
class vtkKWPushButton;

class vtkFiducialButtonGUI : public vtkOstrelModuleGUI
{
public:
  static vtkFiducialButtonGUI* New();
  vtkTypeMacro(vtkFiducialButtonGUI, vtkOstrelModuleGUI);

  const char* GetCategory() const override { return "Examples"; }

  void BuildGUI() override;
  void TearDownGUI() override;
  void AddGUIObservers() override;
  void RemoveGUIObservers() override;
  void ProcessGUIEvents(vtkObject* caller, unsigned long event, void* callData) override;

  /** The logic handed over by the host, or null. */
  vtkFiducialButtonLogic* GetLogic();
  /** The panel's button, or null before BuildGUI. */
  vtkKWPushButton* GetAddButton() { return this->AddButton; }

protected:
  vtkFiducialButtonGUI() = default;
  ~vtkFiducialButtonGUI() override;

  vtkKWPushButton* AddButton = nullptr;

private:
  vtkFiducialButtonGUI(const vtkFiducialButtonGUI&) = delete;
  void operator=(const vtkFiducialButtonGUI&) = delete;
};

#endif
