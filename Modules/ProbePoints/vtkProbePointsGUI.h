/**
 * @class vtkProbePointsGUI
 * @brief The ProbePoints panel: collects probe positions into a table and
 * saves them as a labelled fiducial list.
 *
 * The operator picks the probe's linear transform node and an output
 * fiducial list, sets how many fiducials to collect and presses
 * "Initialize/Reset" (that many rows of zeros, row 0 selected). Each "Get
 * New Measure" writes the probe position into the selected row and selects
 * the next one (wrapping to row 0). "Save Fiducials" replaces the list's
 * points by one point per row, labelled "Probe-%02d" from 1. The table is
 * the only measurement state; the scene work is done by the logic.
 *
 * The count in the entry is read by the leading-integer rule (leading
 * blanks, optional sign, digits; no leading number gives 0). A number that
 * does not fit an int is reported as an error and changes nothing.
 *
 * Averaging: the panel's second page, "Averaging", holds the number of
 * samples per measure (1 by default, which measures at once as described
 * above). Above 1, "Get New Measure" averages that many consecutive ticks
 * of the probe transform (vtkProbePointsAverager) and then stores the mean
 * in the row that was selected at the press and selects the next row; the
 * spread (RMS distance of the samples from their mean) is shown in the
 * status bar, and a spread above 1 mm is reported as a warning.
 *
 * Enter() starts, once, a 100 ms timer chain (ProcessTimerEvents, reached
 * through the object's Tcl command). The chain belongs to the GUI: the
 * destructor cancels the pending tick.
 */
#ifndef vtkProbePointsGUI_h
#define vtkProbePointsGUI_h

#include "vtkOstrelModuleGUI.h"

#include <tcl.h>

#include <string>

class vtkCallbackCommand;
class vtkKWEntryWithLabel;
class vtkKWFrame;
class vtkKWMultiColumnListWithScrollbars;
class vtkKWPushButton;
class vtkKWWidget;
class vtkOstrelInteractorStyle;
class vtkOstrelNodeSelectorWidget;
class vtkProbePointsAverager;
class vtkProbePointsLogic;

class vtkProbePointsGUI : public vtkOstrelModuleGUI
{
public:
  static vtkProbePointsGUI* New();
  vtkTypeMacro(vtkProbePointsGUI, vtkOstrelModuleGUI);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /** Base lines, then "vtkProbePointsGUI $Revision: 1.0 $\n". */
  void CollectRevisions(ostream& os) override;

  void AddGUIObservers() override;
  void RemoveGUIObservers() override;
  void BuildGUI() override;
  void ProcessLogicEvents(vtkObject* caller, unsigned long event, void* callData) override;
  void ProcessGUIEvents(vtkObject* caller, unsigned long event, void* callData) override;
  void ProcessXDOCEvents(vtkObject* caller, unsigned long event, void* callData) override;
  /** Starts the timer chain, the first time only. */
  void Enter() override;
  void Exit() override;
  /** "TRK". */
  const char* GetCategory() const override;
  /** Holds @a logic as Logic (through the base's SetLogic). */
  void SetModuleLogic(vtkOstrelLogic* logic) override;
  void Init() override;

  vtkGetObjectMacro(Logic, vtkProbePointsLogic);

  void BuildGUIForHelpFrame();
  void BuildGUIForTrackerInfo();
  void BuildGUIForFiducialListNode();
  /** Builds the "Averaging" page (BuildGUI calls it after the ProbePoints page). */
  void BuildGUIForAveraging();

  /**
   * Samples averaged per "Get New Measure": the entry's number by the
   * leading-integer rule, 1 when it is below 1 or the page is not built.
   */
  int GetSamplesPerMeasure();
  /** Writes @a count into the entry (no effect before the build). */
  void SetSamplesPerMeasure(int count);
  /** The averager of the measures with more than one sample. */
  vtkGetObjectMacro(Averager, vtkProbePointsAverager);

  void AddLogicObservers();
  void RemoveLogicObservers();

  void HandleMouseEvent(vtkOstrelInteractorStyle* style);

  /** One tick of the chain: schedules the next one while TimerFlag is set. */
  void ProcessTimerEvents();

  void UpdateAll();

  /** "Initialize/Reset": N rows of zeros, row 0 selected. */
  void ResetFiducialList();
  /** "Get New Measure": the probe position into the selected row, then the next row. */
  void GetNewFiducialMeasure();
  /** "Save Fiducials": the table's rows become the chosen list's points. */
  void SaveFiducialList();

  /** Writes a debug line of the client-data object; nothing else. */
  static void DataCallback(vtkObject* caller, unsigned long eid, void* clientData, void* callData);

  /** 1 once Enter has started the timer chain; the chain's period in ms. */
  vtkGetMacro(TimerFlag, int);
  vtkGetMacro(TimerInterval, int);

protected:
  vtkProbePointsGUI();
  ~vtkProbePointsGUI() override;

  /** The module's page, added to the panel when it is not there yet; null without a panel. */
  vtkKWWidget* GetModulePage();
  /**
   * Makes a titled section in the page: a collapsible frame holding a frame
   * with label. Returns the inner frame for the section's widgets (the
   * parents keep the two frames alive), or null without a page.
   */
  vtkKWFrame* BuildSection(const char* title);
  /**
   * The entry's count by the leading-integer rule. Returns false, after an
   * error report, when the number does not fit an int.
   */
  bool ReadNumberOfFiducials(int* count);
  void CancelTimer();

  int TimerFlag = 0;
  int TimerInterval = 0;
  vtkOstrelNodeSelectorWidget* FiducialListNodeSelector = nullptr;
  vtkKWMultiColumnListWithScrollbars* FiducialListTable = nullptr;
  vtkKWPushButton* ResetButton = nullptr;
  vtkKWEntryWithLabel* NumberOfFiducialsEntry = nullptr;
  vtkKWPushButton* GetNewMeasureButton = nullptr;
  vtkKWPushButton* SaveFiducialsButton = nullptr;
  vtkOstrelNodeSelectorWidget* TrackerTransformNodeSelector = nullptr;
  vtkProbePointsLogic* Logic = nullptr;
  vtkCallbackCommand* DataCallbackCommand = nullptr;

  /** Where the chain runs (preserved while a tick may be pending) and its pending tick. */
  Tcl_Interp* TimerInterp = nullptr;
  std::string TimerHandle;

  /** Writes the averaged position into the row of the press and selects the next row. */
  void StoreAveragedMeasure();
  void SetStatusText(const std::string& text);
  static void AveragerCallback(
    vtkObject* caller, unsigned long event, void* clientData, void* callData);

  vtkKWEntryWithLabel* SamplesPerMeasureEntry = nullptr;
  vtkProbePointsAverager* Averager = nullptr;
  vtkCallbackCommand* AveragerCallbackCommand = nullptr;
  /** The row selected when the averaged measure was started (-1: none). */
  int AveragedRow = -1;

private:
  vtkProbePointsGUI(const vtkProbePointsGUI&) = delete;
  void operator=(const vtkProbePointsGUI&) = delete;
};

#endif
