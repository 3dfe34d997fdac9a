/*
 * Builds and runs a panel that pairs two fiducial lists, asks the logic for a rigid fit and shows
 * its errors, and that also collects the patient points one landmark at a time from a tracked
 * probe. Widget events arrive in ProcessGUIEvents, scene events in ProcessXDOCEvents and list
 * changes in ListChanged; the work then ends in Refit for the fit or in UpdateCollect for the
 * landmark rows. Pairs, exclusions and results live in the logic, while the panel's settings are
 * mirrored in a parameter node of the scene by WriteParameterNode and brought back by
 * ReadParameterNode. Widgets exist only after BuildGUI has run, so most handlers return at once
 * while Built is false. MeasureRow is the row a running average belongs to, and is set back to -1
 * when that average ends or is stopped.
 */
#include "vtkRegistrationGUI.h"

#include "vtkKWEntry.h"
#include "vtkKWEntryWithLabel.h"
#include "vtkKWFrame.h"
#include "vtkKWLabel.h"
#include "vtkKWPushButton.h"
#include "vtkKWUserInterfacePanel.h"
#include "vtkOstrelApplicationGUI.h"
#include "vtkOstrelNodeSelectorWidget.h"
#include "vtkKWCheckButton.h"
#include "vtkRegistrationLogic.h"
#include "vtkKWApplication.h"
#include "vtkKWTkUtilities.h"
#include "vtkRegistrationPairTable.h"
#include "vtkRegistrationProbeTip.h"
#include "vtkXDOCFiducialListNode.h"
#include "vtkXDOCRegistrationNode.h"
#include "vtkXDOCLinearTransformNode.h"
#include "vtkXDOCScene.h"
#include "vtkXDOCTransformNode.h"

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkIntArray.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

vtkObjectFactoryNewMacro(vtkRegistrationGUI);
// The generated SetLogic takes a reference on the new logic and releases the one held before, so
// passing null is how the destructor gives its reference back.
vtkCxxSetObjectMacro(vtkRegistrationGUI, Logic, vtkRegistrationLogic);

namespace
{
const char* const Revision = "$Revision: 1.0 $";
const char* const PageTitle = "Registration";
// Serves both as the name the output selector offers for a new node and as the name OutputNode
// gives the one it makes itself.
const char* const NewTransformName = "Registration";
// Shown when the panel is built, and again by ReadParameterNode when the parameter node holds no
// FLE text.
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

// Fixed three decimals, so 0.9798 gives "0.980". The result is also written back into the FLE
// field by UseEstimatedFLE, so the rounding there goes into the calculation. A text longer than
// the buffer is cut, not overrun.
std::string Millimetres(double value)
{
  char text[32];
  std::snprintf(text, sizeof(text), "%.3f", value);
  return text;
}

// Reads exactly @a count numbers separated by blanks or commas.
bool ReadNumbers(const char* text, double* out, int count)
{
  // Null is treated as empty text, which fails below because no number can be read from it.
  std::string s = text ? text : "";
  // Commas become blanks before parsing, so "10,20,30" reads as three numbers. A decimal comma is
  // therefore not understood: "1,5" is two numbers and fails when one is wanted.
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
    // An unmoved end pointer means that no number was found. The finite test is needed as well
    // because strtod accepts "inf" and "nan". On failure the numbers read so far are already in
    // the output array, so callers must use it only when true is returned.
    if (end == p || !std::isfinite(out[i]))
    {
      return false;
    }
    p = end;
  }
  // Only blanks may follow the last number: with a count of 3, "1 2 3 " passes, while "1 2 3 4"
  // stops at the 4 and is refused.
  while (*p == ' ' || *p == '\t')
  {
    ++p;
  }
  return *p == '\0';
}

// Null and empty text count as blank; of the white space characters only space and tab do.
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

namespace
{
// The client data is the bare panel pointer, set in the constructor. The lists can outlive the
// panel, so the destructor has to take this callback off them.
void ListChanged(vtkObject*, unsigned long, void* clientData, void*)
{
  static_cast<vtkRegistrationGUI*>(clientData)->UpdateCollect();
}

// Needs three readable floats. For example 1, 2.5 and -3 give "1.00  2.50  -3.00".
std::string PointText(const float* p)
{
  char text[96];
  std::snprintf(text, sizeof(text), "%.2f  %.2f  %.2f", p[0], p[1], p[2]);
  return text;
}

// Falls back from the name to the ID and then to an empty text. Each pointer is tested before use
// because a std::string must not be built from null.
std::string Label(vtkXDOCNode* node)
{
  return node && node->GetName() ? node->GetName() : node && node->GetID() ? node->GetID() : "";
}
}

// The probe tip and the list command are made here and not in BuildGUI, so both exist even for a
// panel that is never opened, and the destructor can use them without a test.
vtkRegistrationGUI::vtkRegistrationGUI()
  : ProbeTip(vtkRegistrationProbeTip::New())
{
  vtkCallbackCommand* command = vtkCallbackCommand::New();
  command->SetCallback(&ListChanged);
  command->SetClientData(this);
  this->ListCommand = command;
}

// Events are cut off first: the GUI observers go, then a running average stops, then the list
// callback is removed. Only after that are the widgets released, so no handler runs on a
// half-dismantled panel.
vtkRegistrationGUI::~vtkRegistrationGUI()
{
  this->RemoveGUIObservers();
  this->ProbeTip->Stop();
  this->ProbeTip->Delete();
  for (vtkXDOCFiducialListNode* list : { this->ObservedImage.Get(), this->ObservedPatient.Get() })
  {
    // The observed lists are weak pointers, so a list that has already been destroyed reads as
    // null here and needs no clean-up.
    if (list)
    {
      list->RemoveObserver(this->ListCommand);
    }
  }
  this->ListCommand->Delete();
  // Widgets this class holds a reference to; they are null when the panel was never built.
  // RowsFrame is not among them because BuildCollectSection has already given its reference up to
  // the parent.
  std::vector<vtkKWWidget*> widgets = { this->ImageListSelector, this->PatientListSelector,
    this->OutputTransformSelector, this->InverseCheck, this->TargetEntry, this->FLEEntry,
    this->RegisterButton, this->PairingLabel, this->FiguresLabel, this->ThresholdLabel,
    this->MessageLabel, this->PairTable, this->ProbeSelector, this->AveragingEntry,
    this->NextLabel, this->CollectMessageLabel, this->MeasureButton, this->EstimatedFLELabel,
    this->UseFLEButton };
  for (const CollectRow& row : this->Rows)
  {
    // The frame comes last in each row so that the widgets inside it are released before their
    // parent.
    widgets.insert(widgets.end(), { row.Label, row.Point, row.Redo, row.Skip, row.Frame });
  }
  for (vtkKWWidget* widget : widgets)
  {
    if (widget)
    {
      // A parent holds its own reference to a child, so the widget is detached first and then
      // loses the reference held here.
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

// Null clears the logic silently. A logic of another class is reported and also leaves the panel
// with none, after which BuildGUI refuses to build.
void vtkRegistrationGUI::SetModuleLogic(vtkOstrelLogic* logic)
{
  vtkRegistrationLogic* registrationLogic = vtkRegistrationLogic::SafeDownCast(logic);
  if (logic && !registrationLogic)
  {
    vtkErrorMacro("SetModuleLogic: " << logic->GetClassName() << " is not a vtkRegistrationLogic");
  }
  this->SetLogic(registrationLogic);
}

// Returns a packed label with the reference from New still on it; the caller stores it in a member
// and the destructor releases it. The wrap length of 420 pixels breaks long messages into lines
// instead of widening the panel.
vtkKWLabel* vtkRegistrationGUI::NewLabel(vtkKWFrame* parent)
{
  vtkKWLabel* label = vtkKWLabel::New();
  label->SetParent(parent);
  label->Create();
  this->Script("%s configure -justify left -wraplength 420", label->GetWidgetName());
  this->Script("pack %s -side top -anchor w -padx 4 -pady 2", label->GetWidgetName());
  return label;
}

// Makes the whole page once, on the first visit. Built becomes true only near the end, so
// callbacks set off while widgets are being made find it false and do nothing. After an early
// return it stays false, and the next Enter tries again.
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
  // Holds the address of the member each selector goes into, so that one loop can fill all three.
  // A null NewNodeName means the operator can only pick an existing node, which is the case for
  // both fiducial lists.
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

  // Has to come before the key tag is formed further down, since the tag contains the widget name
  // of the section made here.
  this->BuildCollectSection(page);

  vtkKWFrame* target = this->BuildSection(page, "Target");
  // Same scheme as the selectors: the loop stores each new entry through the member's address. The
  // target starts empty, which ReadTarget takes as "no prediction wanted", not as an error.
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
  this->EstimatedFLELabel = this->NewLabel(target);
  this->UseFLEButton = vtkKWPushButton::New();
  this->UseFLEButton->SetParent(target);
  this->UseFLEButton->SetText("Use Estimated FLE");
  this->UseFLEButton->Create();
  this->UseFLEButton->SetBalloonHelpString(
    "Puts the FLE estimated from the FRE of the current fit into the FLE field.");
  // Stays disabled until ShowEstimatedFLE has an estimate to offer.
  this->UseFLEButton->SetEnabled(0);
  this->Script("pack %s -side top -anchor w -padx 4 -pady 2", this->UseFLEButton->GetWidgetName());
  // Must follow the creation of both the label and the button: the method tests only for the label
  // and then uses the button too.
  this->ShowEstimatedFLE();
  // What is typed is kept in the parameter node as it is typed.
  for (vtkKWEntryWithLabel* entry : { this->TargetEntry, this->FLEEntry })
  {
    // Key release is used because the entry already holds the new text by then. The plus sign adds
    // to a binding that may exist instead of replacing it.
    this->Script("bind %s <KeyRelease> {+%s WriteParameterNode}",
      entry->GetWidget()->GetWidgetName(), this->GetTclName());
  }
  this->RegisterButton = vtkKWPushButton::New();
  this->RegisterButton->SetParent(target);
  this->RegisterButton->SetText("Register");
  this->RegisterButton->SetWidth(20);
  this->RegisterButton->Create();
  this->Script("pack %s -side top -anchor e -padx 2 -pady 4", this->RegisterButton->GetWidgetName());

  // The message label is made first, so an error shows above the figures and the table.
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

  // The space bar measures while the panel has the focus: every widget of
  // the page but those that type text takes the section's key tag.
  const std::string tag = std::string("RegistrationKeys") + this->CollectSection->GetWidgetName();
  // The script walks the widget tree with a list as its work store: lassign takes the first widget
  // off and the widget's children go to the end. The "ni bindtags" test leaves out widgets
  // BindMeasureKey has already tagged, which would otherwise measure twice per key press. It
  // reaches only widgets that exist now; landmark rows made later are tagged by UpdateCollect.
  this->Script("apply {{w tag} {"
               "  set stack [list $w];"
               "  while {[llength $stack]} {"
               "    set stack [lassign $stack w];"
               "    if {[winfo class $w] ni {TEntry Entry Text TCombobox} && $tag ni [bindtags $w]} {"
               "      bindtags $w [linsert [bindtags $w] 0 $tag] };"
               "    lappend stack {*}[winfo children $w] } }} %s %s",
    page->GetWidgetName(), tag.c_str());
  // Set before the calls below, because UpdateCollect, ReadParameterNode and WriteParameterNode
  // all return at once while it is false.
  this->Built = true;
  this->ObserveLists();
  this->UpdateCollect();
  // A scene that already has a parameter node decides what the panel shows; otherwise the panel's
  // initial values go into a new node.
  if (this->GetParameterNode())
  {
    this->ReadParameterNode();
  }
  else
  {
    this->WriteParameterNode();
  }
}

// Runs apart from BuildGUI, so the scene knows the parameter node class even when the panel has
// not been opened. The temporary prototype gives up its reference at the end of the statement.
void vtkRegistrationGUI::Init()
{
  this->Superclass::Init();
  if (vtkXDOCScene* scene = this->GetXDOCScene())
  {
    scene->RegisterNodeClass(vtkNew<vtkXDOCRegistrationNode>());
  }
}

// Inserts the tag without looking whether it is already there, so call it once per widget and only
// after CollectSection is set.
void vtkRegistrationGUI::BindMeasureKey(vtkKWWidget* widget)
{
  // A tag of the section's own, first in the widget's list, so that the
  // space bar measures instead of pressing the button that has the focus.
  const std::string tag = std::string("RegistrationKeys") + this->CollectSection->GetWidgetName();
  this->Script("bindtags %s [linsert [bindtags %s] 0 %s]", widget->GetWidgetName(),
    widget->GetWidgetName(), tag.c_str());
}

// Makes the widgets for collecting patient points. CollectSection is stored before anything else
// because BindMeasureKey builds the tag from its name.
void vtkRegistrationGUI::BuildCollectSection(vtkKWWidget* page)
{
  vtkKWFrame* collect = this->BuildSection(page, "Collect");
  this->CollectSection = collect;
  const std::string tag = std::string("RegistrationKeys") + collect->GetWidgetName();

  this->ProbeSelector = vtkOstrelNodeSelectorWidget::New();
  this->ProbeSelector->SetParent(collect);
  // With no name for new nodes and no NewNodeEnabledOn, the operator can choose a probe here but
  // not make one.
  this->ProbeSelector->AddNodeClass("vtkXDOCLinearTransformNode", nullptr, nullptr, nullptr);
  this->ProbeSelector->ShowHiddenOff();
  this->ProbeSelector->Create();
  this->ProbeSelector->SetXDOCScene(this->GetXDOCScene());
  this->ProbeSelector->UpdateMenu();
  this->ProbeSelector->SetBorderWidth(2);
  this->ProbeSelector->SetMenuButtonWidth(24);
  this->ProbeSelector->SetLabelText("Probe Transform: ");
  this->ProbeSelector->SetLabelWidth(20);
  this->ProbeSelector->SetBalloonHelpString(
    "The tracked probe's transform node (or a tip node under it): its origin is the tip.");
  this->Script("pack %s -side top -anchor nw -fill x -padx 2 -pady 2", this->ProbeSelector->GetWidgetName());

  this->AveragingEntry = vtkKWEntryWithLabel::New();
  this->AveragingEntry->SetParent(collect);
  this->AveragingEntry->Create();
  this->AveragingEntry->SetLabelText("Average over (ticks): ");
  this->AveragingEntry->SetLabelWidth(20);
  this->AveragingEntry->GetWidget()->SetWidth(8);
  // With a count of 1 Measure stores the tip within the click itself and starts no average.
  this->AveragingEntry->GetWidget()->SetValue("1");
  this->AveragingEntry->SetBalloonHelpString(
    "Each measure is the mean tip over this many tracker ticks (1: the tip at once).");
  this->Script("pack %s -side top -anchor w -padx 2 -pady 2", this->AveragingEntry->GetWidgetName());
  this->Script("bind %s <KeyRelease> {+%s WriteParameterNode}",
    this->AveragingEntry->GetWidget()->GetWidgetName(), this->GetTclName());

  this->NextLabel = this->NewLabel(collect);
  this->Script("%s configure -font TkHeadingFont", this->NextLabel->GetWidgetName());
  this->MeasureButton = vtkKWPushButton::New();
  this->MeasureButton->SetParent(collect);
  this->MeasureButton->SetText("Measure");
  this->MeasureButton->SetWidth(20);
  this->MeasureButton->Create();
  this->MeasureButton->SetBalloonHelpString(
    "Takes the probe tip into the next landmark's row (space bar: the same).");
  this->Script("pack %s -side top -anchor w -padx 4 -pady 2", this->MeasureButton->GetWidgetName());
  this->CollectMessageLabel = this->NewLabel(collect);
  this->Script("%s configure -foreground red3", this->CollectMessageLabel->GetWidgetName());

  // Empty for now: UpdateCollect packs one row into it per image fiducial. Being a frame of its
  // own, it keeps the rows together below the message however often they are rebuilt.
  this->RowsFrame = vtkKWFrame::New();
  this->RowsFrame->SetParent(collect);
  this->RowsFrame->Create();
  this->Script("pack %s -side top -anchor nw -fill x -padx 2 -pady 2", this->RowsFrame->GetWidgetName());
  // The parent keeps it alive.
  this->RowsFrame->Delete();

  // A click anywhere in the panel gives this section the focus, and the
  // space bar then measures; entries keep their own keys.
  this->Script("%s configure -takefocus 1", collect->GetWidgetName());
  this->Script("bind %s <ButtonPress-1> {+focus %s}", tag.c_str(), collect->GetWidgetName());
  // The key goes through the button's own invoke command, so while Measure is disabled the space
  // bar does nothing either. The break stops the remaining bindings; without it a focused button
  // would be pressed as well.
  this->Script("bind %s <KeyPress-space> {%s invoke; break}", tag.c_str(),
    this->MeasureButton->GetWidgetName());
  for (vtkKWWidget* widget : std::initializer_list<vtkKWWidget*>{ collect, this->RowsFrame,
         this->NextLabel, this->CollectMessageLabel, this->MeasureButton })
  {
    this->BindMeasureKey(widget);
  }
}

void vtkRegistrationGUI::TearDownGUI()
{
  // With the observers gone first, a selection that changes because the scene is taken away is not
  // handled as the operator's choice and does not overwrite the parameter node.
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

// Builds the page on demand, then connects it. BuildGUI may give up, and AddGUIObservers allows
// for that by testing the members it uses.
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
  // Clearing first keeps one observer per event when the panel is entered repeatedly; otherwise a
  // click would be handled once for each visit.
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
  for (vtkOstrelNodeSelectorWidget* selector : { this->ImageListSelector, this->PatientListSelector,
         this->OutputTransformSelector, this->ProbeSelector })
  {
    if (selector)
    {
      selector->AddObserver(vtkOstrelNodeSelectorWidget::NodeSelectedEvent, command);
    }
  }
  for (vtkKWPushButton* button : { this->MeasureButton, this->UseFLEButton })
  {
    if (button)
    {
      button->AddObserver(vtkKWPushButton::InvokedEvent, command);
    }
  }
  // The row buttons need no null test because UpdateCollect stores a row only once all its widgets
  // exist. Rows made after this call get their observers there.
  for (const CollectRow& row : this->Rows)
  {
    row.Redo->AddObserver(vtkKWPushButton::InvokedEvent, command);
    row.Skip->AddObserver(vtkKWPushButton::InvokedEvent, command);
  }
  // An average reports its completion with EndEvent, a sample taken with ProgressEvent, and a
  // probe it cannot go on with by RefusedEvent.
  const unsigned long tipEvents[] = { vtkCommand::EndEvent, vtkCommand::ProgressEvent,
    vtkRegistrationProbeTip::RefusedEvent };
  for (unsigned long event : tipEvents)
  {
    this->ProbeTip->AddObserver(event, command);
  }
}

void vtkRegistrationGUI::RemoveGUIObservers()
{
  vtkCommand* command = this->GetGUICallbackCommand();
  if (!command)
  {
    return;
  }
  // Typed as vtkObject because the probe tip is not a widget. Removing by command drops every
  // event an object was observed for, so the events need not be repeated here.
  std::vector<vtkObject*> widgets = { this->RegisterButton, this->PairTable, this->InverseCheck,
    this->ImageListSelector, this->PatientListSelector, this->OutputTransformSelector,
    this->ProbeSelector, this->MeasureButton, this->UseFLEButton, this->ProbeTip };
  for (const CollectRow& row : this->Rows)
  {
    widgets.insert(widgets.end(), { row.Redo, row.Skip });
  }
  for (vtkObject* widget : widgets)
  {
    if (widget)
    {
      widget->RemoveObserver(command);
    }
  }
}

// Dispatches by the object that sent the event. The order of the branches matters: the last one
// takes push button events that belong to no fixed member and looks for the sender among the
// landmark rows.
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
    // The table reports row and "used", while the logic keeps "excluded", so the flag is turned
    // round: {2, 0} becomes SetPairExcluded(2, 1).
    const int* rowAndUse = static_cast<const int*>(callData);
    this->Logic->SetPairExcluded(rowAndUse[0], rowAndUse[1] ? 0 : 1);
    this->Refit();
  }
  else if (caller == this->InverseCheck &&
    event == vtkKWCheckButton::ToggledEvent && this->Logic &&
    this->Logic->GetFitted())
  {
    // The direction is applied when the transform is written, so an existing fit has to go through
    // Refit for the output node to change.
    this->Refit();
  }
  else if (caller == this->InverseCheck)
  {
    // Without a fit there is no transform to rewrite; only the choice is saved.
    this->WriteParameterNode();
  }
  else if (event == vtkOstrelNodeSelectorWidget::NodeSelectedEvent &&
    (caller == this->ImageListSelector || caller == this->PatientListSelector ||
      caller == this->OutputTransformSelector || caller == this->ProbeSelector))
  {
    // The output transform plays no part in collecting, so choosing another one lets a running
    // average go on.
    if (caller != this->OutputTransformSelector && this->ProbeTip->GetActive())
    {
      // The average was for another list or probe.
      this->ProbeTip->Stop();
      this->MeasureRow = -1;
    }
    this->ObserveLists();
    this->UpdateCollect();
    // Does nothing while ReadParameterNode is setting the selectors, so a restore cannot overwrite
    // its own source half way.
    this->WriteParameterNode();
  }
  else if (caller == this->MeasureButton && event == vtkKWPushButton::InvokedEvent)
  {
    this->Measure();
  }
  else if (caller == this->UseFLEButton && event == vtkKWPushButton::InvokedEvent)
  {
    this->UseEstimatedFLE();
  }
  else if (caller == this->ProbeTip)
  {
    if (event == vtkCommand::EndEvent)
    {
      // The mean goes into the row recorded when the average started, not into whichever landmark
      // would be next by now.
      double tip[3];
      this->ProbeTip->GetTip(tip);
      this->StoreMeasure(this->MeasureRow, tip);
    }
    else if (event == vtkRegistrationProbeTip::RefusedEvent)
    {
      // A refusal ends the measure without storing anything, so the row is released before the
      // display is refreshed.
      this->MeasureRow = -1;
      this->CollectMessage(this->ProbeTip->GetRefusal());
      this->UpdateCollect();
    }
    else if (event == vtkCommand::ProgressEvent)
    {
      this->UpdateCollect();
    }
  }
  else if (event == vtkKWPushButton::InvokedEvent)
  {
    // The row's position in the vector is its landmark index in the image list. The search returns
    // right after the call, because RedoRow and SkipRow can lead to UpdateCollect, which may
    // change the vector.
    for (size_t i = 0; i < this->Rows.size(); ++i)
    {
      if (caller == this->Rows[i].Redo)
      {
        this->RedoRow(static_cast<int>(i));
        return;
      }
      if (caller == this->Rows[i].Skip)
      {
        this->SkipRow(static_cast<int>(i));
        return;
      }
    }
  }
}

// Returns a new array, with its one reference passed to the caller.
vtkIntArray* vtkRegistrationGUI::NewObservableEvents()
{
  vtkIntArray* events = vtkIntArray::New();
  events->InsertNextValue(vtkXDOCScene::NodeAddedEvent);
  events->InsertNextValue(vtkXDOCScene::NodeRemovedEvent);
  return events;
}

// Handles nodes entering and leaving the scene; the call data is the node concerned. Events before
// the panel is built, or from another object, are ignored.
void vtkRegistrationGUI::ProcessXDOCEvents(vtkObject* caller, unsigned long event, void* callData)
{
  vtkXDOCScene* scene = this->GetXDOCScene();
  vtkXDOCNode* node = static_cast<vtkXDOCNode*>(callData);
  if (!this->Built || !scene || caller != scene || !node)
  {
    return;
  }
  if (event == vtkXDOCScene::NodeRemovedEvent && this->ProbeTip->GetActive())
  {
    // An average whose probe left the scene (a scene closed, an undo) would
    // wait for ticks that never come.
    for (vtkXDOCTransformNode* n = this->ProbeTip->GetNode(); n; n = n->GetParentTransformNode())
    {
      // The walk goes from the probe's node up through its parents, so removing a transform
      // anywhere above the tip stops the average too.
      if (n == node)
      {
        this->ProbeTip->Stop();
        this->MeasureRow = -1;
        this->UpdateCollect();
        break;
      }
    }
  }
  // A scene read brings a parameter node of its own; it is shown once the
  // read is over, when every node it names is in the scene.
  auto* parameters = vtkXDOCRegistrationNode::SafeDownCast(node);
  if (event == vtkXDOCScene::NodeAddedEvent && parameters && parameters != this->ParameterNode)
  {
    // Several nodes may arrive before the timer runs. The latest one is kept, and RestorePending
    // holds it to a single scheduled call.
    this->PendingParameterNode = parameters;
    if (!this->RestorePending)
    {
      this->RestorePending = true;
      vtkKWTkUtilities::CreateTimerHandler(
        vtkKWApplication::GetMainInterp(), 0, this, "ReadParameterNode");
    }
  }
}

// Like the other text getters here, gives an empty text instead of null while the panel is not
// built.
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

// The reason is passed without a final stop, since one is added: "no output transform node could
// be made" becomes "Registration failed: no output transform node could be made." The figures are
// blanked so that old ones are not read as belonging to the failed attempt, and -1 marks that
// there is no predicted TRE.
void vtkRegistrationGUI::ShowError(const std::string& why)
{
  const std::string text = "Registration failed: " + why + ".";
  this->MessageLabel->SetText(text.c_str());
  this->FiguresLabel->SetText("");
  this->ThresholdLabel->SetText("");
  this->PredictedTRE = -1.0;
  this->SetStatusText(text);
  this->ShowEstimatedFLE();
  this->WriteParameterNode();
}

// Fills the table with labels and checks but no errors, for the time before a fit or after a
// failed one. FitAndShow writes the errors in later.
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

// Three outcomes: a blank target returns true with given false, and target and fle are left as
// they were; readable input returns true with all of them set; anything else returns false with
// the reason in why. The FLE is looked at only when a target is given, so a bad FLE does not
// matter without one.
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
  // An empty FLE field also fails here, because no number can be read from it.
  if (*given && (!ReadNumbers(fleText, fle, 1) || *fle < 0.0))
  {
    why = std::string("the FLE \"") + fleText + "\" is not a number of 0 or more";
    return false;
  }
  return true;
}

// Returns the chosen node, or makes, adds and selects a new one, so the next fit finds it chosen
// and writes to it again. The result is null only when nothing is chosen and there is no scene.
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
  // The scene keeps the node alive from here on, so the pointer stays usable after this reference
  // is dropped.
  created->Delete();
  // The menu is refreshed first so that it lists the new node when that node is selected.
  this->OutputTransformSelector->UpdateMenu();
  this->OutputTransformSelector->SetSelected(created);
  return created;
}

// Pairs the chosen lists afresh and then fits. Refit alone is for changes that keep the pairs,
// such as a cleared check or another FLE.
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
  // Done on failure too, so that the table shows the logic's present pairs and not those of the
  // previous attempt.
  this->ShowPairs();
  if (failed)
  {
    this->ShowError(this->Logic->GetErrorText());
    return;
  }
  this->Refit();
}

// The order matters: the FLE estimate needs the new FRE, and the parameter node comes last because
// it stores the fit and the predicted TRE.
void vtkRegistrationGUI::Refit()
{
  if (!this->Built || !this->Logic)
  {
    return;
  }
  this->FitAndShow();
  this->ShowEstimatedFLE();
  this->WriteParameterNode();
}

// Fits, writes the output transform and then shows the figures. Every failure up to the writing
// goes through ShowError; after that the registration stands, and an unreadable target only
// changes the message.
void vtkRegistrationGUI::FitAndShow()
{
  if (this->Logic->Fit() != 0)
  {
    this->ShowPairs();
    this->ShowError(this->Logic->GetErrorText());
    return;
  }
  vtkXDOCLinearTransformNode* node = this->OutputNode();
  // The check button's state goes straight in as the inverse flag: 0 writes patient to image, 1
  // image to patient.
  if (!node || this->Logic->WriteTransform(node, this->InverseCheck->GetSelectedState()) != 0)
  {
    this->ShowError("no output transform node could be made");
    return;
  }

  const int n = this->Logic->GetNumberOfPairs();
  int suspicious = 0;
  for (int i = 0; i < n; ++i)
  {
    // A negative value means that there is no leave-one-out error for this pair; the table then
    // shows "n/a".
    const double loo = this->Logic->GetLeaveOneOutError(i);
    const int flagged = this->Logic->IsPairSuspicious(i);
    // The flag marks the row and is also summed as the count, which relies on it being 0 or 1.
    suspicious += flagged;
    this->PairTable->SetRowUsed(i, this->Logic->GetPairExcluded(i) ? 0 : 1);
    this->PairTable->SetRow(i, this->Logic->GetPairLabel(i),
      Millimetres(this->Logic->GetResidual(i)).c_str(),
      loo < 0.0 ? "n/a" : Millimetres(loo).c_str(), flagged);
  }
  const double threshold = this->Logic->GetSuspiciousThreshold();
  std::ostringstream thresholdText;
  // A negative threshold means that the logic has none to apply, so the text tells what is needed
  // instead.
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
  // Reset before the target is read, so that no earlier prediction is saved with this fit when the
  // target is blank or unreadable.
  this->PredictedTRE = -1.0;
  bool readable = this->ReadTarget(target, &fle, &given, why);
  if (readable && given)
  {
    this->PredictedTRE = this->Logic->GetPredictedTRE(target[0], target[1], target[2], fle);
    // A negative prediction is the logic's failure signal. Its error text takes the place of the
    // reading error, and both cases share the branch below.
    if (this->PredictedTRE < 0.0)
    {
      why = this->Logic->GetErrorText();
      readable = false;
    }
  }
  if (!readable)
  {
    // The FRE is still shown here, since the fit succeeded and the transform is already written.
    // The return keeps the message from being cleared further down.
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

// Null before the panel is built, when nothing is chosen, or when the chosen node is of another
// class. PatientList works the same way.
vtkXDOCFiducialListNode* vtkRegistrationGUI::ImageList()
{
  return this->ImageListSelector
    ? vtkXDOCFiducialListNode::SafeDownCast(this->ImageListSelector->GetSelected())
    : nullptr;
}

vtkXDOCFiducialListNode* vtkRegistrationGUI::PatientList()
{
  return this->PatientListSelector
    ? vtkXDOCFiducialListNode::SafeDownCast(this->PatientListSelector->GetSelected())
    : nullptr;
}

// Moves the change callback to the lists now chosen. Call it after every change of selection,
// otherwise the rows keep following the old list.
void vtkRegistrationGUI::ObserveLists()
{
  vtkXDOCFiducialListNode* lists[] = { this->ImageList(), this->PatientList() };
  vtkWeakPointer<vtkXDOCFiducialListNode>* observed[] = { &this->ObservedImage,
    &this->ObservedPatient };
  for (int i = 0; i < 2; ++i)
  {
    // An unchanged list is left alone; adding the command again would run UpdateCollect twice for
    // each change.
    if (observed[i]->Get() == lists[i])
    {
      continue;
    }
    if (observed[i]->Get())
    {
      observed[i]->Get()->RemoveObserver(this->ListCommand);
    }
    *observed[i] = lists[i];
    if (lists[i])
    {
      lists[i]->AddObserver(vtkCommand::ModifiedEvent, this->ListCommand);
    }
  }
}

// An empty text clears the section's label but leaves the status bar as it is.
void vtkRegistrationGUI::CollectMessage(const std::string& text)
{
  if (this->CollectMessageLabel)
  {
    this->CollectMessageLabel->SetText(text.c_str());
  }
  if (!text.empty())
  {
    this->SetStatusText(text);
  }
}

const char* vtkRegistrationGUI::GetNextText()
{
  return this->NextLabel ? this->NextLabel->GetText() : "";
}

const char* vtkRegistrationGUI::GetCollectRowText(int row)
{
  return row >= 0 && row < this->GetNumberOfCollectRows() ? this->Rows[row].Point->GetText() : "";
}

const char* vtkRegistrationGUI::GetEstimatedFLEText()
{
  return this->EstimatedFLELabel ? this->EstimatedFLELabel->GetText() : "";
}

// Brings the rows, the "next" line and the buttons into step with the lists, the skip marks and a
// running average. It is called for each list change and each sample, so it reuses rows and
// touches only labels whose text differs.
void vtkRegistrationGUI::UpdateCollect()
{
  if (!this->Built || !this->Logic)
  {
    return;
  }
  vtkXDOCFiducialListNode* image = this->ImageList();
  vtkXDOCFiducialListNode* patient = this->PatientList();
  const int n = image ? image->GetNumberOfFiducials() : 0;
  // Surplus rows go from the end. Rows belong to positions, not to particular fiducials, so
  // removing the first of three fiducials drops the third row and rewrites the texts of the other
  // two.
  while (static_cast<int>(this->Rows.size()) > n)
  {
    CollectRow& row = this->Rows.back();
    for (vtkKWWidget* widget : std::initializer_list<vtkKWWidget*>{ row.Label, row.Point, row.Redo,
           row.Skip, row.Frame })
    {
      widget->RemoveObserver(this->GetGUICallbackCommand());
      widget->SetParent(nullptr);
      widget->Delete();
    }
    this->Rows.pop_back();
  }
  while (static_cast<int>(this->Rows.size()) < n)
  {
    CollectRow row;
    row.Frame = vtkKWFrame::New();
    row.Frame->SetParent(this->RowsFrame);
    row.Frame->Create();
    this->Script("pack %s -side top -anchor w -fill x", row.Frame->GetWidgetName());
    row.Label = vtkKWLabel::New();
    row.Label->SetParent(row.Frame);
    row.Label->Create();
    this->Script("%s configure -width 14 -anchor w", row.Label->GetWidgetName());
    row.Point = vtkKWLabel::New();
    row.Point->SetParent(row.Frame);
    row.Point->Create();
    this->Script("%s configure -width 26 -anchor w", row.Point->GetWidgetName());
    this->Script("pack %s %s -side left -padx 2", row.Label->GetWidgetName(), row.Point->GetWidgetName());
    const char* texts[] = { "Redo", "Skip" };
    vtkKWPushButton** buttons[] = { &row.Redo, &row.Skip };
    for (int b = 0; b < 2; ++b)
    {
      vtkKWPushButton* button = vtkKWPushButton::New();
      *buttons[b] = button;
      button->SetParent(row.Frame);
      button->SetText(texts[b]);
      button->SetWidth(6);
      button->Create();
      this->Script("pack %s -side left -padx 2", button->GetWidgetName());
      // Observed here because AddGUIObservers may already have run for this visit.
      button->AddObserver(vtkKWPushButton::InvokedEvent, this->GetGUICallbackCommand());
    }
    for (vtkKWWidget* widget : std::initializer_list<vtkKWWidget*>{ row.Frame, row.Label, row.Point,
           row.Redo, row.Skip })
    {
      // These widgets are younger than the tree walk in BuildGUI, so they have to be tagged one by
      // one.
      this->BindMeasureKey(widget);
    }
    this->Rows.push_back(row);
  }

  // While an average runs, its own row stays marked as next; otherwise the logic chooses. A
  // negative value means that there is nothing to measure.
  const int next = this->ProbeTip->GetActive() ? this->MeasureRow : this->Logic->GetNextLandmark(image, patient);
  for (int i = 0; i < n; ++i)
  {
    const char* label = image->GetNthFiducialLabelText(i);
    // Points are matched by label and not by index, so the patient list may be in any order. The
    // patient list can be null here, and it is used below only when a point was found.
    const int point = vtkRegistrationLogic::FindPoint(patient, label);
    std::string text = "-";
    if (point >= 0)
    {
      text = PointText(patient->GetNthFiducialXYZ(point));
    }
    else if (vtkRegistrationLogic::IsLandmarkSkipped(patient, label))
    {
      text = "skipped";
    }
    CollectRow& row = this->Rows[i];
    // With "F2" next, its row reads "> F2" and every other label gets two blanks in front.
    const std::string shown = std::string(i == next ? "> " : "  ") + (label ? label : "");
    if (shown != row.Label->GetText())
    {
      row.Label->SetText(shown.c_str());
    }
    if (text != row.Point->GetText())
    {
      row.Point->SetText(text.c_str());
    }
    // Redo needs something to take back, a point or a skip mark. Skip is offered for a measured
    // landmark as well, but not for one already skipped.
    row.Redo->SetEnabled(text != "-" ? 1 : 0);
    row.Skip->SetEnabled(text != "skipped" ? 1 : 0);
  }

  std::string nextText;
  if (!image)
  {
    nextText = "Next: choose the image fiducials.";
  }
  else if (this->ProbeTip->GetActive() && next >= 0)
  {
    // For example "Measuring F2: 3 of 10 ticks."
    nextText = std::string("Measuring ") + image->GetNthFiducialLabelText(next) + ": " +
      std::to_string(this->ProbeTip->GetNumberOfSamples()) + " of " +
      std::to_string(this->ProbeTip->GetNumberOfSamplesWanted()) + " ticks.";
  }
  else if (next >= 0)
  {
    nextText = std::string("Next: ") + image->GetNthFiducialLabelText(next);
  }
  else
  {
    // Tells a finished list from an empty one, since both leave no next landmark.
    nextText = n ? "Next: none, every landmark is measured or skipped." : "Next: the image list is empty.";
  }
  if (nextText != this->NextLabel->GetText())
  {
    this->NextLabel->SetText(nextText.c_str());
  }
  // Disabled during an average, which also silences the space bar because that key invokes this
  // button.
  this->MeasureButton->SetEnabled(next >= 0 && !this->ProbeTip->GetActive() ? 1 : 0);
}

// Takes the next landmark in one of two ways: a count of 1 reads the tip and stores it at once,
// while a larger count starts the probe tip and leaves the storing to its EndEvent in
// ProcessGUIEvents.
void vtkRegistrationGUI::Measure()
{
  if (!this->Built || !this->Logic || this->ProbeTip->GetActive())
  {
    return;
  }
  vtkXDOCFiducialListNode* image = this->ImageList();
  const int row = this->Logic->GetNextLandmark(image, this->PatientList());
  if (!image || row < 0)
  {
    this->CollectMessage(image ? "No landmark left to measure." : "Choose the image fiducials.");
    return;
  }
  int count = 0;
  const char* countText = this->AveragingEntry->GetWidget()->GetValue();
  char* end = nullptr;
  const long value = std::strtol(countText, &end, 10);
  // The whole text must be one number: "10 " passes, "2.5" stops at the point and is refused, and
  // empty text leaves the end pointer at the start. A number too large for long comes back as the
  // largest long and fails the upper limit.
  if (end == countText || !IsBlank(end) || value < 1 || value > 1000)
  {
    this->CollectMessage(std::string("The averaging count \"") + countText +
      "\" is not a whole number from 1 to 1000: no measure taken.");
    return;
  }
  count = static_cast<int>(value);
  auto* probe = vtkXDOCTransformNode::SafeDownCast(this->ProbeSelector->GetSelected());
  std::string why;
  if (count == 1)
  {
    double tip[3];
    if (!vtkRegistrationProbeTip::ReadTip(probe, tip, why))
    {
      this->CollectMessage(why);
      return;
    }
    this->StoreMeasure(row, tip);
    return;
  }
  if (!this->ProbeTip->Start(probe, count, why))
  {
    this->CollectMessage(why);
    return;
  }
  // Recorded only once the average has really started. The landmark is fixed at this moment, so
  // the mean goes to the row the operator was asked for.
  this->MeasureRow = row;
  this->MeasureImageID = image->GetID() ? image->GetID() : "";
  this->CollectMessage("");
  this->UpdateCollect();
}

// Common end of a single reading and an average. The tip goes through the logic into the patient
// list.
void vtkRegistrationGUI::StoreMeasure(int row, const double tip[3])
{
  // Released before the first return, so no way out leaves a finished measure marked as running.
  this->MeasureRow = -1;
  vtkXDOCFiducialListNode* image = this->ImageList();
  if (!image || row < 0)
  {
    return;
  }
  vtkXDOCFiducialListNode* patient = this->PatientList();
  if (this->Logic->MeasureLandmark(image, patient, row, tip[0], tip[1], tip[2]) != 0)
  {
    this->CollectMessage(std::string(this->Logic->GetErrorText()) + ": no measure taken.");
    return;
  }
  // No patient list was chosen, so the logic's collection list is selected in the panel. The next
  // measure then goes into the same list.
  if (!patient)
  {
    this->PatientListSelector->UpdateMenu();
    this->PatientListSelector->SetSelected(this->Logic->GetCollectionList());
  }
  this->CollectMessage("");
  // Narrowed to float only for the status text; the logic has received the full doubles.
  const float p[3] = { static_cast<float>(tip[0]), static_cast<float>(tip[1]),
    static_cast<float>(tip[2]) };
  this->SetStatusText(std::string("Measured ") + image->GetNthFiducialLabelText(row) + ": " +
    PointText(p) + " into " + Label(this->Logic->GetCollectionList()) + ".");
  // The patient list may have just been selected by the lines above, so the callback is moved
  // before the rows are refreshed.
  this->ObserveLists();
  this->UpdateCollect();
}

// Makes the logic take back a landmark's point or skip mark so that it can be measured again.
void vtkRegistrationGUI::RedoRow(int row)
{
  vtkXDOCFiducialListNode* image = this->ImageList();
  if (!this->Built || !image)
  {
    return;
  }
  // Any running average is dropped, whichever row it was for, because this change can alter which
  // landmark comes next.
  if (this->ProbeTip->GetActive())
  {
    this->ProbeTip->Stop();
    this->MeasureRow = -1;
  }
  if (this->Logic->RedoLandmark(image, this->PatientList(), row) != 0)
  {
    this->CollectMessage(this->Logic->GetErrorText());
    return;
  }
  this->CollectMessage("");
  this->SetStatusText(std::string("Redo ") + image->GetNthFiducialLabelText(row) + ": measure it again.");
  this->UpdateCollect();
}

// Works like RedoRow, except that a skip mark is kept with the patient list. Skipping can
// therefore be the first thing done, before any patient list is chosen.
void vtkRegistrationGUI::SkipRow(int row)
{
  vtkXDOCFiducialListNode* image = this->ImageList();
  if (!this->Built || !image)
  {
    return;
  }
  if (this->ProbeTip->GetActive())
  {
    this->ProbeTip->Stop();
    this->MeasureRow = -1;
  }
  vtkXDOCFiducialListNode* patient = this->PatientList();
  if (this->Logic->SkipLandmark(image, patient, row) != 0)
  {
    this->CollectMessage(this->Logic->GetErrorText());
    return;
  }
  // As after a first measure, the list the logic used is selected so that the mark shows and later
  // points join it.
  if (!patient)
  {
    this->PatientListSelector->UpdateMenu();
    this->PatientListSelector->SetSelected(this->Logic->GetCollectionList());
  }
  this->CollectMessage("");
  this->SetStatusText(std::string("Skipped ") + image->GetNthFiducialLabelText(row) + ".");
  this->ObserveLists();
  this->UpdateCollect();
}

void vtkRegistrationGUI::ShowEstimatedFLE()
{
  // Negative means that there is no estimate; UseEstimatedFLE and the button's state depend on it.
  this->EstimatedFLE = -1.0;
  if (!this->EstimatedFLELabel)
  {
    return;
  }
  const int n = this->Logic && this->Logic->GetFitted() ? this->Logic->GetNumberOfUsedPairs() : 0;
  std::ostringstream text;
  text << "FLE from the FRE: ";
  // With two pairs 1 - 2/n is zero and with one it is negative, so neither gives a usable root.
  // For n = 6 and an FRE of 0.8 the estimate is 0.8 / sqrt(0.6667) = 0.980. The 2.0 keeps the
  // division in floating point; 2 / 6 in integers would be 0.
  if (n > 2)
  {
    // A rigid fit of N points in 3D: FRE^2 ~ (1 - 2/N) FLE^2.
    this->EstimatedFLE = this->Logic->GetFRE() / std::sqrt(1.0 - 2.0 / n);
    text << Millimetres(this->EstimatedFLE) << " mm (FRE\u00b2 \u2248 (1 \u2212 2/N) FLE\u00b2, N = " << n
         << " pairs).";
  }
  else
  {
    text << "- (needs a fit of 3 pairs or more; FRE\u00b2 \u2248 (1 \u2212 2/N) FLE\u00b2).";
  }
  this->EstimatedFLELabel->SetText(text.str().c_str());
  this->UseFLEButton->SetEnabled(this->EstimatedFLE >= 0.0 ? 1 : 0);
}

// Passes the estimate on through the entry's text, which Refit reads back, so the rounded value is
// what counts. Setting the text from code releases no key, so it is Refit that also saves it.
void vtkRegistrationGUI::UseEstimatedFLE()
{
  if (!this->Built || this->EstimatedFLE < 0.0)
  {
    return;
  }
  this->FLEEntry->GetWidget()->SetValue(Millimetres(this->EstimatedFLE).c_str());
  this->Refit();
}

// The first node of the class stands for the panel's settings; null without a scene or before one
// is added.
vtkXDOCRegistrationNode* vtkRegistrationGUI::GetParameterNode()
{
  vtkXDOCScene* scene = this->GetXDOCScene();
  return scene
    ? vtkXDOCRegistrationNode::SafeDownCast(scene->GetNthNodeByClass(0, "vtkXDOCRegistrationNode"))
    : nullptr;
}

// Copies the panel's state into the parameter node, making the node if the scene has none. It
// returns at once during a restore, when the widgets hold a mix of old and new values.
void vtkRegistrationGUI::WriteParameterNode()
{
  vtkXDOCScene* scene = this->GetXDOCScene();
  if (!this->Built || this->Restoring || !scene || !this->Logic)
  {
    return;
  }
  vtkXDOCRegistrationNode* node = this->GetParameterNode();
  if (!node)
  {
    vtkNew<vtkXDOCRegistrationNode> created;
    created->SetName("Registration Parameters");
    created->SetHideFromEditors(1);
    scene->AddNode(created);
    // The local reference ends with this block; the scene's keeps the node alive for the lines
    // below.
    node = created;
  }
  this->ParameterNode = node;
  // Gives null when nothing is chosen, so a cleared selection also clears the stored ID.
  auto id = [](vtkOstrelNodeSelectorWidget* selector) -> const char* {
    vtkXDOCNode* selected = selector->GetSelected();
    return selected ? selected->GetID() : nullptr;
  };
  node->SetImageListID(id(this->ImageListSelector));
  node->SetPatientListID(id(this->PatientListSelector));
  node->SetOutputTransformID(id(this->OutputTransformSelector));
  node->SetProbeTransformID(id(this->ProbeSelector));
  node->SetTargetText(this->TargetEntry->GetWidget()->GetValue());
  node->SetFLEText(this->FLEEntry->GetWidget()->GetValue());
  node->SetInverse(this->InverseCheck->GetSelectedState());
  char* end = nullptr;
  const char* countText = this->AveragingEntry->GetWidget()->GetValue();
  const long count = std::strtol(countText, &end, 10);
  // The same test as in Measure. This runs on every key, so a half-typed or empty count is passed
  // over and the node keeps its last good one.
  if (end != countText && IsBlank(end) && count >= 1 && count <= 1000)
  {
    node->SetAveragingCount(static_cast<int>(count));
  }
  // Exclusions are stored by label, so that they can be matched again when the pairs are rebuilt,
  // whatever their order.
  std::vector<std::string> excluded;
  for (int i = 0; i < this->Logic->GetNumberOfPairs(); ++i)
  {
    if (this->Logic->GetPairExcluded(i))
    {
      excluded.emplace_back(this->Logic->GetPairLabel(i));
    }
  }
  // Pairs not made yet (no Register since the scene was read) keep theirs.
  if (this->Logic->GetNumberOfPairs() > 0)
  {
    node->SetExcludedLabels(excluded);
  }
  node->SetFitted(this->Logic->GetFitted());
  // Without a fit the node's matrix and figures stay as they were; the fitted flag tells whether
  // they apply.
  if (this->Logic->GetFitted())
  {
    double m[16];
    for (int i = 0; i < 16; ++i)
    {
      // Row by row: index 6 is row 1, column 2.
      m[i] = this->Logic->GetResultMatrix()->GetElement(i / 4, i % 4);
    }
    node->SetResultMatrix(m);
    node->SetFRE(this->Logic->GetFRE());
    node->SetPredictedTRE(this->PredictedTRE);
  }
}

// Takes the settings from the parameter node into the panel and repeats the fit if one was saved.
// It runs from the timer set in ProcessXDOCEvents or directly from BuildGUI.
void vtkRegistrationGUI::ReadParameterNode()
{
  // Cleared before any return, so that a node added later can schedule a new restore.
  this->RestorePending = false;
  vtkXDOCScene* scene = this->GetXDOCScene();
  vtkXDOCRegistrationNode* node = this->PendingParameterNode;
  this->PendingParameterNode = nullptr;
  // No node is pending when BuildGUI calls, and a pending one may have left the scene before the
  // timer ran. Both cases fall back to the scene's own node.
  if (!node || node->GetScene() != scene)
  {
    node = this->GetParameterNode();
  }
  if (!this->Built || !scene || !node || !this->Logic)
  {
    return;
  }
  // One parameter node per scene: one the panel made while the scene was
  // being read (a selection cleared by the close) gives way to the file's.
  for (int i = scene->GetNumberOfNodesByClass("vtkXDOCRegistrationNode") - 1; i >= 0; --i)
  {
    // Walks from the last index down, because removing a node shifts those after it.
    vtkXDOCNode* other = scene->GetNthNodeByClass(i, "vtkXDOCRegistrationNode");
    if (other != node)
    {
      scene->RemoveNode(other);
    }
  }
  this->ParameterNode = node;
  // Blocks WriteParameterNode while the widgets are set. Without it the first selector to change
  // would store the old values of the others in the node being read.
  this->Restoring = true;
  // The menu is refreshed before the choice so that it knows the nodes just read; a null ID clears
  // the selection.
  auto choose = [scene](vtkOstrelNodeSelectorWidget* selector, const char* id) {
    selector->UpdateMenu();
    selector->SetSelected(id ? scene->GetNodeByID(id) : nullptr);
  };
  choose(this->ImageListSelector, node->GetImageListID());
  choose(this->PatientListSelector, node->GetPatientListID());
  choose(this->OutputTransformSelector, node->GetOutputTransformID());
  choose(this->ProbeSelector, node->GetProbeTransformID());
  this->TargetEntry->GetWidget()->SetValue(node->GetTargetText() ? node->GetTargetText() : "");
  this->FLEEntry->GetWidget()->SetValue(node->GetFLEText() ? node->GetFLEText() : DefaultFLE);
  this->InverseCheck->SetSelectedState(node->GetInverse());
  this->AveragingEntry->GetWidget()->SetValue(std::to_string(node->GetAveragingCount()).c_str());
  // Copied now because Refit below ends in WriteParameterNode, which overwrites both in the node.
  const std::vector<std::string> excluded = node->GetExcludedLabels();
  const int fitted = node->GetFitted();
  this->Restoring = false;

  this->ObserveLists();
  this->UpdateCollect();
  vtkXDOCFiducialListNode* image = this->ImageList();
  vtkXDOCFiducialListNode* patient = this->PatientList();
  // With no saved fit, or with lists that no longer pair, the logic is given no lists and the
  // results are blanked. Nothing is written on this path, so the node keeps its exclusions for a
  // later Register.
  if (!fitted || this->Logic->SetFiducialLists(image, patient) != 0)
  {
    this->Logic->SetFiducialLists(nullptr, nullptr);
    this->PairingLabel->SetText("");
    this->ShowPairs();
    this->FiguresLabel->SetText("");
    this->ThresholdLabel->SetText("");
    this->MessageLabel->SetText("");
    this->ShowEstimatedFLE();
    return;
  }
  // Has to come before Refit, which fits only the pairs in use. Pairs whose label is not in the
  // saved list are set to 0 explicitly, so each flag follows the node.
  for (int i = 0; i < this->Logic->GetNumberOfPairs(); ++i)
  {
    const std::string label = this->Logic->GetPairLabel(i);
    this->Logic->SetPairExcluded(
      i, std::find(excluded.begin(), excluded.end(), label) != excluded.end() ? 1 : 0);
  }
  this->PairingLabel->SetText(
    (std::string("Fiducials ") + this->Logic->GetPairingDescription() + ".").c_str());
  this->ShowPairs();
  // Fits again from the lists and writes the output transform anew; the stored matrix and figures
  // are not read back here.
  this->Refit();
}
