/**
 * @class vtkRegistrationGUI
 * @brief The Registration panel: registers a patient fiducial list to an
 * image fiducial list and shows whether the result can be trusted.
 *
 * The operator chooses the image and the patient fiducial lists and the
 * output linear transform (when none is chosen, Register makes a new node
 * "Registration"), may give a target point (image space) and the FLE, and
 * presses "Register". The panel says how the lists were paired (by label
 * when both carry the same labels, else by index), shows the FRE and the
 * predicted TRE at the target above a table of the pairs (label, residual,
 * leave-one-out error; suspicious pairs, whose leave-one-out error exceeds
 * vtkRegistrationLogic::SuspiciousFactor times the median, marked and the
 * threshold shown). Clearing a row's check leaves that pair out and refits
 * at once; checking it again takes it back. Every fit is written into the
 * output transform node (patient to image; image to patient with "Write
 * image to patient"), so that other modules see it at once.
 *
 * Failures (no lists, too few pairs, a degenerate set, lists of different
 * lengths paired by index, a target that is not three numbers) are shown in
 * words in the panel and in the main window's status bar; the output node
 * keeps its last good matrix.
 *
 * The "Collect" section guides the patient measurement: it lists the image
 * fiducials by label with their patient points, names the next landmark
 * (the first without a point that is not skipped), and "Measure" (or the
 * space bar while the panel has the focus) stores the probe tip of the chosen
 * transform node, read at once or averaged over the next ticks, into that
 * row of the patient list, then moves on. "Redo" takes a row's point out to
 * measure it again, "Skip" marks a landmark that cannot be reached. A tool
 * out of view is refused, also when it leaves the view during an average.
 * Each measure, redo and skip is one step of the scene history.
 *
 * After a fit the FLE field offers the FLE estimated from the FRE
 * (FRE^2 ~ (1 - 2/N) FLE^2 for N pairs), with a button to use it.
 *
 * What the panel shows is kept in the scene's vtkXDOCRegistrationNode, so a
 * saved scene reopens with the same lists, target, FLE, left-out pairs and
 * result, refitted from the lists.
 *
 * The panel is built on the first Enter(), not by the host's BuildGUI at
 * load, so that a host that never shows it does not pay for its widgets.
 */
#ifndef vtkRegistrationGUI_h
#define vtkRegistrationGUI_h

#include "vtkOstrelModuleGUI.h"

#include <vtkWeakPointer.h>

#include <string>
#include <vector>

class vtkKWEntryWithLabel;
class vtkKWFrame;
class vtkKWLabel;
class vtkKWPushButton;
class vtkOstrelNodeSelectorWidget;
class vtkKWCheckButton;
class vtkCommand;
class vtkIntArray;
class vtkRegistrationLogic;
class vtkRegistrationPairTable;
class vtkRegistrationProbeTip;
class vtkXDOCFiducialListNode;
class vtkXDOCLinearTransformNode;
class vtkXDOCRegistrationNode;

class vtkRegistrationGUI : public vtkOstrelModuleGUI
{
public:
  static vtkRegistrationGUI* New();
  vtkTypeMacro(vtkRegistrationGUI, vtkOstrelModuleGUI);
  void PrintSelf(ostream& os, vtkIndent indent) override;
  void CollectRevisions(ostream& os) override;

  /** The module logic (counted reference). */
  vtkGetObjectMacro(Logic, vtkRegistrationLogic);
  virtual void SetLogic(vtkRegistrationLogic* logic);
  /** Takes the host's logic when it is a vtkRegistrationLogic (else reports it). */
  void SetModuleLogic(vtkOstrelLogic* logic) override;

  /** "Registration". */
  const char* GetCategory() const override { return "Registration"; }

  /** Builds the panel once the module has been entered (Visited); no effect before. */
  void BuildGUI() override;
  void TearDownGUI() override;
  /** Builds the panel the first time, then observes its widgets. */
  void Enter() override;
  void AddGUIObservers() override;
  void RemoveGUIObservers() override;
  void ProcessGUIEvents(vtkObject* caller, unsigned long event, void* callData) override;
  /** Node added and removed events of the scene. */
  vtkIntArray* NewObservableEvents() override;
  /** A parameter node added by a scene read brings its state back (once the read is over). */
  void ProcessXDOCEvents(vtkObject* caller, unsigned long event, void* callData) override;
  /** Registers the parameter node's class with the scene, so scene files can hold it. */
  void Init() override;

  /** "Register": pairs the chosen lists and fits them. */
  void Register();
  /** Fits the current pairs again and shows the result. */
  void Refit();

  /** "Measure": the probe tip into the next landmark's row. */
  void Measure();
  /** "Redo" and "Skip" on row @a row of the Collect section. */
  void RedoRow(int row);
  void SkipRow(int row);
  /** "Use Estimated FLE": the estimate into the FLE field, then a refit. */
  void UseEstimatedFLE();
  /** Shows the image fiducials, their patient points and the next landmark. */
  void UpdateCollect();
  /** Writes what the panel shows into the parameter node (made when the scene has none). */
  void WriteParameterNode();
  /** Shows the scene's parameter node: lists, entries, left-out pairs, and refits. */
  void ReadParameterNode();
  /** The scene's parameter node, or null. */
  vtkXDOCRegistrationNode* GetParameterNode();

  /** The widgets; null before the panel is built. */
  vtkGetObjectMacro(ImageListSelector, vtkOstrelNodeSelectorWidget);
  vtkGetObjectMacro(PatientListSelector, vtkOstrelNodeSelectorWidget);
  vtkGetObjectMacro(OutputTransformSelector, vtkOstrelNodeSelectorWidget);
  vtkGetObjectMacro(InverseCheck, vtkKWCheckButton);
  vtkGetObjectMacro(TargetEntry, vtkKWEntryWithLabel);
  vtkGetObjectMacro(FLEEntry, vtkKWEntryWithLabel);
  vtkGetObjectMacro(RegisterButton, vtkKWPushButton);
  vtkGetObjectMacro(PairTable, vtkRegistrationPairTable);
  vtkGetObjectMacro(ProbeSelector, vtkOstrelNodeSelectorWidget);
  vtkGetObjectMacro(AveragingEntry, vtkKWEntryWithLabel);
  vtkGetObjectMacro(MeasureButton, vtkKWPushButton);
  vtkGetObjectMacro(UseFLEButton, vtkKWPushButton);
  vtkGetObjectMacro(ProbeTip, vtkRegistrationProbeTip);
  /** The Collect section's texts: "Next: ...", and the point shown in row @a row. */
  const char* GetNextText();
  const char* GetCollectRowText(int row);
  int GetNumberOfCollectRows() { return static_cast<int>(this->Rows.size()); }
  const char* GetEstimatedFLEText();
  /** The FLE estimated from the last fit's FRE, or -1 when there is none. */
  double GetEstimatedFLE() { return this->EstimatedFLE; }

  /** The texts the panel shows ("" before the panel is built). */
  const char* GetPairingText();
  const char* GetFiguresText();
  const char* GetThresholdText();
  const char* GetMessageText();

  /** The predicted TRE last shown, or -1 when none is. */
  double GetPredictedTRE() { return this->PredictedTRE; }

protected:
  vtkRegistrationGUI();
  ~vtkRegistrationGUI() override;

  vtkKWLabel* NewLabel(vtkKWFrame* parent);
  /** The chosen output node, or a new "Registration" node, chosen in the selector. */
  vtkXDOCLinearTransformNode* OutputNode();
  /** Shows the pairs without figures (after a failure, or before the fit). */
  void ShowPairs();
  void ShowError(const std::string& why);
  void SetStatusText(const std::string& text);
  /** Reads the target and FLE entries; false with @a why when they are not numbers. */
  bool ReadTarget(double target[3], double* fle, bool* given, std::string& why);

  vtkRegistrationLogic* Logic = nullptr;
  vtkOstrelNodeSelectorWidget* ImageListSelector = nullptr;
  vtkOstrelNodeSelectorWidget* PatientListSelector = nullptr;
  vtkOstrelNodeSelectorWidget* OutputTransformSelector = nullptr;
  vtkKWCheckButton* InverseCheck = nullptr;
  vtkKWEntryWithLabel* TargetEntry = nullptr;
  vtkKWEntryWithLabel* FLEEntry = nullptr;
  vtkKWPushButton* RegisterButton = nullptr;
  vtkKWLabel* PairingLabel = nullptr;
  vtkKWLabel* FiguresLabel = nullptr;
  vtkKWLabel* ThresholdLabel = nullptr;
  vtkKWLabel* MessageLabel = nullptr;
  vtkRegistrationPairTable* PairTable = nullptr;
  double PredictedTRE = -1.0;

  void FitAndShow();
  void BuildCollectSection(vtkKWWidget* page);
  void BindMeasureKey(vtkKWWidget* widget);
  vtkXDOCFiducialListNode* ImageList();
  vtkXDOCFiducialListNode* PatientList();
  void ObserveLists();
  void CollectMessage(const std::string& text);
  void StoreMeasure(int row, const double tip[3]);
  void ShowEstimatedFLE();
  struct CollectRow
  {
    vtkKWFrame* Frame = nullptr;
    vtkKWLabel* Label = nullptr;
    vtkKWLabel* Point = nullptr;
    vtkKWPushButton* Redo = nullptr;
    vtkKWPushButton* Skip = nullptr;
  };
  vtkOstrelNodeSelectorWidget* ProbeSelector = nullptr;
  vtkKWEntryWithLabel* AveragingEntry = nullptr;
  vtkKWLabel* NextLabel = nullptr;
  vtkKWLabel* CollectMessageLabel = nullptr;
  vtkKWPushButton* MeasureButton = nullptr;
  vtkKWFrame* CollectSection = nullptr;
  vtkKWFrame* RowsFrame = nullptr;
  std::vector<CollectRow> Rows;
  vtkRegistrationProbeTip* ProbeTip = nullptr;
  int MeasureRow = -1;
  std::string MeasureImageID;
  vtkCommand* ListCommand = nullptr;
  vtkWeakPointer<vtkXDOCFiducialListNode> ObservedImage;
  vtkWeakPointer<vtkXDOCFiducialListNode> ObservedPatient;
  vtkKWLabel* EstimatedFLELabel = nullptr;
  vtkKWPushButton* UseFLEButton = nullptr;
  double EstimatedFLE = -1.0;
  vtkWeakPointer<vtkXDOCRegistrationNode> ParameterNode;
  bool Restoring = false;
  vtkWeakPointer<vtkXDOCRegistrationNode> PendingParameterNode;
  bool RestorePending = false;

private:
  vtkRegistrationGUI(const vtkRegistrationGUI&) = delete;
  void operator=(const vtkRegistrationGUI&) = delete;
};

#endif
