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
 * The panel is built on the first Enter(), not by the host's BuildGUI at
 * load, so that a host that never shows it does not pay for its widgets.
 */
#ifndef vtkRegistrationGUI_h
#define vtkRegistrationGUI_h

#include "vtkOstrelModuleGUI.h"

#include <string>

class vtkKWEntryWithLabel;
class vtkKWFrame;
class vtkKWLabel;
class vtkKWPushButton;
class vtkOstrelNodeSelectorWidget;
class vtkKWCheckButton;
class vtkRegistrationLogic;
class vtkRegistrationPairTable;
class vtkXDOCLinearTransformNode;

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

  /** "Register": pairs the chosen lists and fits them. */
  void Register();
  /** Fits the current pairs again and shows the result. */
  void Refit();

  /** The widgets; null before the panel is built. */
  vtkGetObjectMacro(ImageListSelector, vtkOstrelNodeSelectorWidget);
  vtkGetObjectMacro(PatientListSelector, vtkOstrelNodeSelectorWidget);
  vtkGetObjectMacro(OutputTransformSelector, vtkOstrelNodeSelectorWidget);
  vtkGetObjectMacro(InverseCheck, vtkKWCheckButton);
  vtkGetObjectMacro(TargetEntry, vtkKWEntryWithLabel);
  vtkGetObjectMacro(FLEEntry, vtkKWEntryWithLabel);
  vtkGetObjectMacro(RegisterButton, vtkKWPushButton);
  vtkGetObjectMacro(PairTable, vtkRegistrationPairTable);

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

  vtkKWFrame* BuildSection(vtkKWWidget* page, const char* title);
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

private:
  vtkRegistrationGUI(const vtkRegistrationGUI&) = delete;
  void operator=(const vtkRegistrationGUI&) = delete;
};

#endif
