#include "vtkRegistrationGUI.h"

#include "vtkKWEntry.h"
#include "vtkKWEntryWithLabel.h"
#include "vtkKWFrame.h"
#include "vtkKWLabel.h"
#include "vtkKWPushButton.h"
#include "vtkKWUserInterfacePanel.h"
#include "vtkOstrelApplicationGUI.h"
#include "vtkOstrelModuleCollapsibleFrame.h"
#include "vtkOstrelNodeSelectorWidget.h"
#include "vtkKWCheckButton.h"
#include "vtkRegistrationLogic.h"
#include "vtkRegistrationPairTable.h"
#include "vtkXDOCFiducialListNode.h"
#include "vtkXDOCLinearTransformNode.h"
#include "vtkXDOCScene.h"

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkObjectFactory.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

vtkObjectFactoryNewMacro(vtkRegistrationGUI);
vtkCxxSetObjectMacro(vtkRegistrationGUI, Logic, vtkRegistrationLogic);

namespace
{
const char* const Revision = "$Revision: 1.0 $";
const char* const PageTitle = "Registration";
const char* const NewTransformName = "Registration";
const char* const DefaultFLE = "1.0";

const char* const RegistrationHelp =
  "Registers the patient fiducials (collected with a tracked probe) to the image fiducials with a "
  "rigid fit, and shows how far it can be trusted: each pair's residual and leave-one-out error, "
  "the FRE, and the TRE predicted at a target point from the fiducials' layout and the FLE. Clear "
  "a pair's check to leave it out and refit. Details: "
  "<a>https://docs.ostrel.example/modules/Registration</a>";
const char* const RegistrationAbout =
  "This module was developed by the Ostrel image-guided therapy group of the Ostrel project "
  "(<a>https://www.ostrel.example</a>).";

std::string Millimetres(double value)
{
  char text[32];
  std::snprintf(text, sizeof(text), "%.3f", value);
  return text;
}

// Reads exactly @a count numbers separated by blanks or commas.
bool ReadNumbers(const char* text, double* out, int count)
{
  std::string s = text ? text : "";
  for (char& c : s)
  {
    if (c == ',')
    {
      c = ' ';
    }
  }
  const char* p = s.c_str();
  for (int i = 0; i < count; ++i)
  {
    char* end = nullptr;
    out[i] = std::strtod(p, &end);
    if (end == p || !std::isfinite(out[i]))
    {
      return false;
    }
    p = end;
  }
  while (*p == ' ' || *p == '\t')
  {
    ++p;
  }
  return *p == '\0';
}

bool IsBlank(const char* text)
{
  for (; text && *text; ++text)
  {
    if (*text != ' ' && *text != '\t')
    {
      return false;
    }
  }
  return true;
}
}

vtkRegistrationGUI::vtkRegistrationGUI() = default;

vtkRegistrationGUI::~vtkRegistrationGUI()
{
  this->RemoveGUIObservers();
  vtkKWWidget* widgets[] = { this->ImageListSelector, this->PatientListSelector,
    this->OutputTransformSelector, this->InverseCheck, this->TargetEntry, this->FLEEntry,
    this->RegisterButton, this->PairingLabel, this->FiguresLabel, this->ThresholdLabel,
    this->MessageLabel, this->PairTable };
  for (vtkKWWidget* widget : widgets)
  {
    if (widget)
    {
      widget->SetParent(nullptr);
      widget->Delete();
    }
  }
  this->SetLogic(nullptr);
}

void vtkRegistrationGUI::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Logic: " << this->Logic << "\n";
}

void vtkRegistrationGUI::CollectRevisions(ostream& os)
{
  this->Superclass::CollectRevisions(os);
  os << "vtkRegistrationGUI " << Revision << "\n";
}

void vtkRegistrationGUI::SetModuleLogic(vtkOstrelLogic* logic)
{
  vtkRegistrationLogic* registrationLogic = vtkRegistrationLogic::SafeDownCast(logic);
  if (logic && !registrationLogic)
  {
    vtkErrorMacro("SetModuleLogic: " << logic->GetClassName() << " is not a vtkRegistrationLogic");
  }
  this->SetLogic(registrationLogic);
}

vtkKWFrame* vtkRegistrationGUI::BuildSection(vtkKWWidget* page, const char* title)
{
  vtkOstrelModuleCollapsibleFrame* section = vtkOstrelModuleCollapsibleFrame::New();
  section->SetParent(page);
  section->Create();
  section->SetLabelText(title);
  section->ExpandFrame();
  this->Script("pack %s -side top -anchor nw -fill x -padx 2 -pady 2 -in %s",
    section->GetWidgetName(), page->GetWidgetName());
  vtkKWFrame* frame = vtkKWFrame::New();
  frame->SetParent(section->GetFrame());
  frame->Create();
  this->Script("pack %s -side top -anchor nw -fill x -padx 2 -pady 2", frame->GetWidgetName());
  // The parents keep both frames alive.
  frame->Delete();
  section->Delete();
  return frame;
}

vtkKWLabel* vtkRegistrationGUI::NewLabel(vtkKWFrame* parent)
{
  vtkKWLabel* label = vtkKWLabel::New();
  label->SetParent(parent);
  label->Create();
  this->Script("%s configure -justify left -wraplength 420", label->GetWidgetName());
  this->Script("pack %s -side top -anchor w -padx 4 -pady 2", label->GetWidgetName());
  return label;
}

void vtkRegistrationGUI::BuildGUI()
{
  if (!this->Visited || this->Built)
  {
    return;
  }
  vtkKWUserInterfacePanel* panel = this->GetUIPanel();
  vtkXDOCScene* scene = this->GetXDOCScene();
  if (!panel || !scene || !this->Logic)
  {
    vtkErrorMacro("BuildGUI: the panel needs a user interface panel, a scene and its logic");
    return;
  }
  const int pageId = panel->AddPage(PageTitle, PageTitle, nullptr);
  vtkKWWidget* page = pageId < 0 ? nullptr : panel->GetPageWidget(pageId);
  if (!page)
  {
    return;
  }
  this->BuildHelpAndAboutFrame(page, RegistrationHelp, RegistrationAbout);

  vtkKWFrame* lists = this->BuildSection(page, "Fiducial Lists and Output");
  struct SelectorSetup
  {
    vtkOstrelNodeSelectorWidget** Member;
    const char* NodeClass;
    const char* NewNodeName;
    const char* Label;
    const char* Balloon;
  };
  const SelectorSetup setups[] = {
    { &this->ImageListSelector, "vtkXDOCFiducialListNode", nullptr, "Image Fiducials: ",
      "The fiducials located in the image (the fit's targets)." },
    { &this->PatientListSelector, "vtkXDOCFiducialListNode", nullptr, "Patient Fiducials: ",
      "The same fiducials measured on the patient, e.g. with ProbePoints." },
    { &this->OutputTransformSelector, "vtkXDOCLinearTransformNode", NewTransformName,
      "Output Transform: ",
      "Receives the registration. With none chosen, Register makes a new node." },
  };
  for (const SelectorSetup& setup : setups)
  {
    vtkOstrelNodeSelectorWidget* selector = vtkOstrelNodeSelectorWidget::New();
    *setup.Member = selector;
    selector->SetParent(lists);
    selector->AddNodeClass(setup.NodeClass, nullptr, nullptr, setup.NewNodeName);
    if (setup.NewNodeName)
    {
      selector->NewNodeEnabledOn();
    }
    selector->ShowHiddenOff();
    selector->Create();
    selector->SetXDOCScene(scene);
    selector->UpdateMenu();
    selector->SetBorderWidth(2);
    selector->SetMenuButtonWidth(24);
    selector->SetLabelText(setup.Label);
    selector->SetLabelWidth(20);
    selector->SetBalloonHelpString(setup.Balloon);
    this->Script("pack %s -side top -anchor nw -fill x -padx 2 -pady 2", selector->GetWidgetName());
  }
  this->InverseCheck = vtkKWCheckButton::New();
  this->InverseCheck->SetParent(lists);
  this->InverseCheck->SetText("Write image to patient (the inverse)");
  this->InverseCheck->Create();
  this->InverseCheck->SetBalloonHelpString(
    "Off: the output maps patient to image. On: image to patient, e.g. to move image models "
    "onto the patient.");
  this->Script("pack %s -side top -anchor w -padx 4 -pady 2", this->InverseCheck->GetWidgetName());

  vtkKWFrame* target = this->BuildSection(page, "Target");
  struct EntrySetup
  {
    vtkKWEntryWithLabel** Member;
    const char* Label;
    const char* Value;
    const char* Balloon;
  };
  const EntrySetup entries[] = {
    { &this->TargetEntry, "Target (x y z, image): ", "",
      "Point of interest in image coordinates (mm) for the predicted TRE." },
    { &this->FLEEntry, "FLE (mm, RMS): ", DefaultFLE,
      "Fiducial localisation error: RMS 3D error of locating one fiducial." },
  };
  for (const EntrySetup& setup : entries)
  {
    vtkKWEntryWithLabel* entry = vtkKWEntryWithLabel::New();
    *setup.Member = entry;
    entry->SetParent(target);
    entry->Create();
    entry->SetLabelText(setup.Label);
    entry->SetLabelWidth(20);
    entry->GetWidget()->SetWidth(24);
    entry->GetWidget()->SetValue(setup.Value);
    entry->SetBalloonHelpString(setup.Balloon);
    this->Script("pack %s -side top -anchor w -padx 2 -pady 2", entry->GetWidgetName());
  }
  this->RegisterButton = vtkKWPushButton::New();
  this->RegisterButton->SetParent(target);
  this->RegisterButton->SetText("Register");
  this->RegisterButton->SetWidth(20);
  this->RegisterButton->Create();
  this->Script("pack %s -side top -anchor e -padx 2 -pady 4", this->RegisterButton->GetWidgetName());

  vtkKWFrame* results = this->BuildSection(page, "Results");
  this->MessageLabel = this->NewLabel(results);
  this->Script("%s configure -foreground red3", this->MessageLabel->GetWidgetName());
  this->PairingLabel = this->NewLabel(results);
  this->FiguresLabel = this->NewLabel(results);
  this->ThresholdLabel = this->NewLabel(results);
  this->PairTable = vtkRegistrationPairTable::New();
  this->PairTable->SetParent(results);
  this->PairTable->Create();
  this->Script("pack %s -side top -anchor nw -fill x -padx 2 -pady 2", this->PairTable->GetWidgetName());

  this->Built = true;
}

void vtkRegistrationGUI::TearDownGUI()
{
  this->RemoveGUIObservers();
  vtkOstrelNodeSelectorWidget* selectors[] = { this->ImageListSelector, this->PatientListSelector,
    this->OutputTransformSelector };
  for (vtkOstrelNodeSelectorWidget* selector : selectors)
  {
    if (selector)
    {
      selector->SetXDOCScene(nullptr);
    }
  }
  this->SetAndObserveXDOCScene(nullptr);
}

void vtkRegistrationGUI::Enter()
{
  this->Superclass::Enter();
  if (!this->Built)
  {
    this->BuildGUI();
  }
  this->AddGUIObservers();
}

void vtkRegistrationGUI::AddGUIObservers()
{
  this->RemoveGUIObservers();
  vtkCommand* command = this->GetGUICallbackCommand();
  if (this->RegisterButton)
  {
    this->RegisterButton->AddObserver(vtkKWPushButton::InvokedEvent, command);
  }
  if (this->PairTable)
  {
    this->PairTable->AddObserver(vtkRegistrationPairTable::RowToggledEvent, command);
  }
  if (this->InverseCheck)
  {
    this->InverseCheck->AddObserver(vtkKWCheckButton::ToggledEvent, command);
  }
}

void vtkRegistrationGUI::RemoveGUIObservers()
{
  vtkCommand* command = this->GetGUICallbackCommand();
  if (!command)
  {
    return;
  }
  vtkObject* widgets[] = { this->RegisterButton, this->PairTable, this->InverseCheck };
  for (vtkObject* widget : widgets)
  {
    if (widget)
    {
      widget->RemoveObserver(command);
    }
  }
}

void vtkRegistrationGUI::ProcessGUIEvents(vtkObject* caller, unsigned long event, void* callData)
{
  if (!this->Built || !caller)
  {
    return;
  }
  if (caller == this->RegisterButton && event == vtkKWPushButton::InvokedEvent)
  {
    this->Register();
  }
  else if (caller == this->PairTable && event == vtkRegistrationPairTable::RowToggledEvent &&
    callData && this->Logic)
  {
    const int* rowAndUse = static_cast<const int*>(callData);
    this->Logic->SetPairExcluded(rowAndUse[0], rowAndUse[1] ? 0 : 1);
    this->Refit();
  }
  else if (caller == this->InverseCheck &&
    event == vtkKWCheckButton::ToggledEvent && this->Logic &&
    this->Logic->GetFitted())
  {
    this->Refit();
  }
}

const char* vtkRegistrationGUI::GetPairingText()
{
  return this->PairingLabel ? this->PairingLabel->GetText() : "";
}

const char* vtkRegistrationGUI::GetFiguresText()
{
  return this->FiguresLabel ? this->FiguresLabel->GetText() : "";
}

const char* vtkRegistrationGUI::GetThresholdText()
{
  return this->ThresholdLabel ? this->ThresholdLabel->GetText() : "";
}

const char* vtkRegistrationGUI::GetMessageText()
{
  return this->MessageLabel ? this->MessageLabel->GetText() : "";
}

void vtkRegistrationGUI::SetStatusText(const std::string& text)
{
  if (vtkOstrelApplicationGUI* appGUI = this->GetApplicationGUI())
  {
    appGUI->SetStatusText(text.c_str());
  }
}

void vtkRegistrationGUI::ShowError(const std::string& why)
{
  const std::string text = "Registration failed: " + why + ".";
  this->MessageLabel->SetText(text.c_str());
  this->FiguresLabel->SetText("");
  this->ThresholdLabel->SetText("");
  this->PredictedTRE = -1.0;
  this->SetStatusText(text);
}

void vtkRegistrationGUI::ShowPairs()
{
  const int n = this->Logic->GetNumberOfPairs();
  if (this->PairTable->GetNumberOfRows() != n)
  {
    this->PairTable->SetNumberOfRows(n);
  }
  for (int i = 0; i < n; ++i)
  {
    this->PairTable->SetRowUsed(i, this->Logic->GetPairExcluded(i) ? 0 : 1);
    this->PairTable->SetRow(i, this->Logic->GetPairLabel(i), "", "", 0);
  }
}

bool vtkRegistrationGUI::ReadTarget(double target[3], double* fle, bool* given, std::string& why)
{
  const char* targetText = this->TargetEntry->GetWidget()->GetValue();
  *given = !IsBlank(targetText);
  if (*given && !ReadNumbers(targetText, target, 3))
  {
    why = std::string("the target point \"") + targetText + "\" is not three numbers";
    return false;
  }
  const char* fleText = this->FLEEntry->GetWidget()->GetValue();
  if (*given && (!ReadNumbers(fleText, fle, 1) || *fle < 0.0))
  {
    why = std::string("the FLE \"") + fleText + "\" is not a number of 0 or more";
    return false;
  }
  return true;
}

vtkXDOCLinearTransformNode* vtkRegistrationGUI::OutputNode()
{
  vtkXDOCLinearTransformNode* node =
    vtkXDOCLinearTransformNode::SafeDownCast(this->OutputTransformSelector->GetSelected());
  vtkXDOCScene* scene = this->GetXDOCScene();
  if (node || !scene)
  {
    return node;
  }
  vtkXDOCLinearTransformNode* created = vtkXDOCLinearTransformNode::New();
  created->SetName(NewTransformName);
  scene->AddNode(created);
  created->Delete();
  this->OutputTransformSelector->UpdateMenu();
  this->OutputTransformSelector->SetSelected(created);
  return created;
}

void vtkRegistrationGUI::Register()
{
  if (!this->Built || !this->Logic)
  {
    return;
  }
  vtkXDOCFiducialListNode* image =
    vtkXDOCFiducialListNode::SafeDownCast(this->ImageListSelector->GetSelected());
  vtkXDOCFiducialListNode* patient =
    vtkXDOCFiducialListNode::SafeDownCast(this->PatientListSelector->GetSelected());
  const int failed = this->Logic->SetFiducialLists(image, patient);
  this->PairingLabel->SetText(
    failed ? "" : (std::string("Fiducials ") + this->Logic->GetPairingDescription() + ".").c_str());
  this->ShowPairs();
  if (failed)
  {
    this->ShowError(this->Logic->GetErrorText());
    return;
  }
  this->Refit();
}

void vtkRegistrationGUI::Refit()
{
  if (!this->Built || !this->Logic)
  {
    return;
  }
  if (this->Logic->Fit() != 0)
  {
    this->ShowPairs();
    this->ShowError(this->Logic->GetErrorText());
    return;
  }
  vtkXDOCLinearTransformNode* node = this->OutputNode();
  if (!node || this->Logic->WriteTransform(node, this->InverseCheck->GetSelectedState()) != 0)
  {
    this->ShowError("no output transform node could be made");
    return;
  }

  const int n = this->Logic->GetNumberOfPairs();
  int suspicious = 0;
  for (int i = 0; i < n; ++i)
  {
    const double loo = this->Logic->GetLeaveOneOutError(i);
    const int flagged = this->Logic->IsPairSuspicious(i);
    suspicious += flagged;
    this->PairTable->SetRowUsed(i, this->Logic->GetPairExcluded(i) ? 0 : 1);
    this->PairTable->SetRow(i, this->Logic->GetPairLabel(i),
      Millimetres(this->Logic->GetResidual(i)).c_str(),
      loo < 0.0 ? "n/a" : Millimetres(loo).c_str(), flagged);
  }
  const double threshold = this->Logic->GetSuspiciousThreshold();
  std::ostringstream thresholdText;
  if (threshold >= 0.0)
  {
    thresholdText << "Suspicious: leave-one-out error above " << vtkRegistrationLogic::SuspiciousFactor
                  << " x median = " << Millimetres(threshold) << " mm (" << suspicious
                  << (suspicious == 1 ? " pair)." : " pairs).");
  }
  else
  {
    thresholdText << "Suspicious pairs need 4 pairs in use or more (leave-one-out).";
  }
  this->ThresholdLabel->SetText(thresholdText.str().c_str());

  std::ostringstream figures;
  figures << "FRE: " << Millimetres(this->Logic->GetFRE()) << " mm ("
          << this->Logic->GetNumberOfUsedPairs() << " of " << n << " pairs).  ";
  std::ostringstream status;
  status << "Registered " << this->Logic->GetNumberOfUsedPairs() << " of " << n
         << " pairs: FRE " << Millimetres(this->Logic->GetFRE()) << " mm";
  double target[3] = { 0, 0, 0 };
  double fle = 0.0;
  bool given = false;
  std::string why;
  this->PredictedTRE = -1.0;
  bool readable = this->ReadTarget(target, &fle, &given, why);
  if (readable && given)
  {
    this->PredictedTRE = this->Logic->GetPredictedTRE(target[0], target[1], target[2], fle);
    if (this->PredictedTRE < 0.0)
    {
      why = this->Logic->GetErrorText();
      readable = false;
    }
  }
  if (!readable)
  {
    figures << "Predicted TRE: -";
    this->FiguresLabel->SetText(figures.str().c_str());
    const std::string text = "Registered, but " + why + ".";
    this->MessageLabel->SetText(text.c_str());
    this->SetStatusText(text);
    return;
  }
  if (given)
  {
    figures << "Predicted TRE at the target: " << Millimetres(this->PredictedTRE)
            << " mm (FLE " << Millimetres(fle) << " mm).";
    status << ", predicted TRE " << Millimetres(this->PredictedTRE) << " mm";
  }
  else
  {
    figures << "Predicted TRE: enter a target point.";
  }
  if (suspicious)
  {
    status << "; " << suspicious << (suspicious == 1 ? " suspicious pair" : " suspicious pairs");
  }
  status << ".";
  this->FiguresLabel->SetText(figures.str().c_str());
  this->MessageLabel->SetText("");
  this->SetStatusText(status.str());
}
