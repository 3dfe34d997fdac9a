/**
 * @class vtkFiducialsGUI
 * @brief The Fiducials panel: every fiducial list of the scene, its points
 * in a table, and the operator's edits of both.
 *
 * "Fiducial Lists": the list shown (a node selector), a name entry with
 * "New List", "Rename" and "Delete List". "Points": the table (label, x, y,
 * z, selected, visible); a click on a row puts that point into the entries
 * below it. "Add" (or Return in the label or position entries) appends the
 * point typed there, "Apply" writes the entries into the row chosen in the
 * table, "Delete" (or the Delete key in the table) removes it, "Up" and
 * "Down" move it within the list, "Move" moves it to the end of the list
 * chosen beside the button. Each edit is one step of the scene's history
 * (Edit > Undo). Mistakes (an empty or repeated label, a position that is
 * not three numbers) are shown under the entries and in the status bar;
 * nothing changes then.
 *
 * When the scene has no fiducial list, the first Enter makes one named
 * "Image Fiducials", the list image fiducials are typed into.
 *
 * The panel is built on the first Enter(), like the other panels of the
 * host's own modules.
 */
#ifndef vtkFiducialsGUI_h
#define vtkFiducialsGUI_h

#include "vtkOstrelModuleGUI.h"

#include <string>

class vtkFiducialsLogic;
class vtkFiducialsPointTable;
class vtkKWCheckButton;
class vtkKWEntryWithLabel;
class vtkKWFrame;
class vtkKWLabel;
class vtkKWPushButton;
class vtkOstrelNodeSelectorWidget;
class vtkXDOCFiducialListNode;

class vtkFiducialsGUI : public vtkOstrelModuleGUI
{
public:
  static vtkFiducialsGUI* New();
  vtkTypeMacro(vtkFiducialsGUI, vtkOstrelModuleGUI);
  void PrintSelf(ostream& os, vtkIndent indent) override;
  void CollectRevisions(ostream& os) override;

  vtkGetObjectMacro(Logic, vtkFiducialsLogic);
  virtual void SetLogic(vtkFiducialsLogic* logic);
  void SetModuleLogic(vtkOstrelLogic* logic) override;

  const char* GetCategory() const override { return "Registration"; }

  void BuildGUI() override;
  void TearDownGUI() override;
  void Enter() override;
  void AddGUIObservers() override;
  void RemoveGUIObservers() override;
  void ProcessGUIEvents(vtkObject* caller, unsigned long event, void* callData) override;
  void ProcessXDOCEvents(vtkObject* caller, unsigned long event, void* callData) override;

  /** The list the panel shows, or null. */
  vtkXDOCFiducialListNode* GetShownList();
  /** The last message shown under the entries ("" when none). */
  const char* GetMessageText();

  vtkGetObjectMacro(ListSelector, vtkOstrelNodeSelectorWidget);
  vtkGetObjectMacro(PointTable, vtkFiducialsPointTable);

protected:
  vtkFiducialsGUI();
  ~vtkFiducialsGUI() override;

  enum Action
  {
    NewList,
    RenameList,
    DeleteList,
    AddPoint,
    ApplyPoint,
    DeletePoint,
    MoveUp,
    MoveDown,
    MoveToList,
    NumberOfActions
  };

  vtkKWFrame* NewRow(vtkKWFrame* parent);
  void Do(int action);
  /** Reads the label and position entries; false with the reason shown. */
  bool ReadPoint(std::string& label, double xyz[3]);
  void ShowPoint(int row);
  void ShowList();
  void Say(const std::string& text, bool mistake);
  void ObserveShownList();

  vtkFiducialsLogic* Logic = nullptr;
  vtkOstrelNodeSelectorWidget* ListSelector = nullptr;
  vtkOstrelNodeSelectorWidget* TargetListSelector = nullptr;
  vtkKWEntryWithLabel* ListNameEntry = nullptr;
  vtkKWEntryWithLabel* LabelEntry = nullptr;
  vtkKWEntryWithLabel* PositionEntry = nullptr;
  vtkKWCheckButton* SelectedCheck = nullptr;
  vtkKWCheckButton* VisibleCheck = nullptr;
  vtkKWPushButton* Buttons[NumberOfActions] = {};
  vtkFiducialsPointTable* PointTable = nullptr;
  vtkKWLabel* MessageLabel = nullptr;
  // Held through the observer manager, so its changes reach ProcessXDOCEvents.
  vtkXDOCFiducialListNode* ObservedList = nullptr;

private:
  vtkFiducialsGUI(const vtkFiducialsGUI&) = delete;
  void operator=(const vtkFiducialsGUI&) = delete;
};

#endif
