/*
 * Builds the ShapeShift panel and keeps an output model equal to an input model moved by a
 * transform. Four selectors supply the nodes; ProcessGUIEvents stores the chosen IDs in a
 * parameter node and observes the input model and the transform. When an observed object reports a
 * modification, ProcessXDOCEvents calls DoTransformModel, which finds the nodes by ID and fills
 * the output. Enter must come first: it marks the panel visited, builds it if needed and connects
 * the selectors, and Exit disconnects them. Visited, Built and Active decide which of these paths
 * may run.
 */
#include "vtkShapeShiftGUI.h"

#include "vtkKWApplication.h"
#include "vtkKWFrame.h"
#include "vtkKWLabel.h"
#include "vtkKWUserInterfacePanel.h"
#include "vtkKWWindow.h"
#include "vtkObserverManager.h"
#include "vtkOstrelApplication.h"
#include "vtkOstrelApplicationGUI.h"
#include "vtkOstrelBaseAcknowledgementLogoIcons.h"
#include "vtkOstrelModelsLogic.h"
#include "vtkOstrelModuleCollapsibleFrame.h"
#include "vtkOstrelNodeSelectorWidget.h"
#include "vtkOstrelShapeShiftModuleLogicTcl.h"
#include "vtkShapeShiftLogic.h"
#include "vtkXDOCModelDisplayNode.h"
#include "vtkXDOCModelNode.h"
#include "vtkXDOCModelStorageNode.h"
#include "vtkXDOCScene.h"
#include "vtkXDOCShapeShiftNode.h"
#include "vtkXDOCTransformNode.h"

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkIntArray.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>

#include <string>

namespace
{
const char* const Revision = "$Revision: 1.0 $";

// Event of the panel that the application GUI listens to; the panel never
// fires it itself.
const unsigned long ApplicationGUIEvent = 73300;

const char* const ShapeShiftHelp =
  "**ShapeShift** is a module for creating a new model which is a transformed version of the "
  "input polygonal model.  \n\n **Usage:** To use this module, select an existing model from the "
  "scene, select a transform node, select or create the resulting model. The new model will be "
  "created, added to the scene under the parent of the transform node, and displayed in the 3D "
  "viewer.\n\n";

// Settings of the acknowledgement in the about text.
const char* const Developer = "the Ostrel Image-Guided Therapy Group";
const char* const Funders = "the Ostrel Research Network and the Ostrel Therapy Centre";
const char* const WebSite = "https://www.ostrel.example/";

std::string ShapeShiftAbout()
{
  return std::string("This module was developed by ") + Developer + ". Its development was funded by " +
    Funders + ", with the support of the Ostrel user community. See <a>" + WebSite +
    "</a> for details.\n";
}

// Options of the four selectors that differ between them.
struct SelectorSetup
{
  // Class name handed to the selector's AddNodeClass; it decides which scene nodes the menu
  // offers.
  const char* NodeClass;
  // Base name for nodes created from the menu; null where the panel supplies no name of its own.
  const char* NewNodeName;
  bool SetNewNodeEnabled; ///< false: the selector keeps its own default
  int NoneEnabled; ///< off for the parameters: there is always a parameter node
  const char* Label;
  const char* Balloon;
};
}

vtkObjectFactoryNewMacro(vtkShapeShiftGUI);
// SetLogic registers the new logic, releases the old one and calls Modified, but only when the
// pointer really changes. The reference it takes is given back in the destructor.
vtkCxxSetObjectMacro(vtkShapeShiftGUI, Logic, vtkShapeShiftLogic);

vtkShapeShiftGUI::vtkShapeShiftGUI()
{
  // The logic and parameter-node classes become scriptable with the panel.
  if (Tcl_Interp* interp = vtkKWApplication::GetMainInterp())
  {
    Vtkostrelshapeshiftmodulelogic_Init(interp);
  }
  else
  {
    // Reported but not fatal: construction goes on, and the accessors work without an interpreter.
    vtkErrorMacro("Failed to obtain reference to application TCL interpreter");
  }
}

// Releases things from the outside in: first the observed nodes, through the observer manager so
// that their observers go with them, then the selectors, then the frame that encloses them, and
// last the logic. TearDownGUI leaves the widgets alive, so they are freed only here, and each
// pointer may still be null if the panel was never built.
vtkShapeShiftGUI::~vtkShapeShiftGUI()
{
  vtkSetAndObserveXDOCNodeMacro(this->XDOCObserverManager, this->ShapeShiftNode, nullptr);
  vtkSetAndObserveXDOCNodeMacro(this->XDOCObserverManager, this->ObservedModel, nullptr);
  vtkSetAndObserveXDOCNodeMacro(this->XDOCObserverManager, this->ObservedTransform, nullptr);

  vtkOstrelNodeSelectorWidget** selectors[] = { &this->ParameterSelector, &this->ModelSelector,
    &this->ModelOutSelector, &this->TransformSelector };
  for (vtkOstrelNodeSelectorWidget** selector : selectors)
  {
    if (*selector)
    {
      (*selector)->SetParent(nullptr);
      (*selector)->Delete();
      *selector = nullptr;
    }
  }
  if (this->MainFrame)
  {
    this->MainFrame->SetParent(nullptr);
    this->MainFrame->Delete();
    this->MainFrame = nullptr;
  }
  this->Active = false;
  if (this->Logic)
  {
    // Gives back the reference taken by SetLogic, without the Modified call that SetLogic(nullptr)
    // would add during destruction.
    this->Logic->UnRegister(this);
    this->Logic = nullptr;
  }
}

void vtkShapeShiftGUI::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}

void vtkShapeShiftGUI::CollectRevisions(ostream& os)
{
  this->Superclass::CollectRevisions(os);
  os << "vtkShapeShiftGUI " << Revision << "\n";
}

void vtkShapeShiftGUI::SetModuleLogic(vtkOstrelLogic* logic)
{
  // Holding another class under the ShapeShift logic's type would hand out
  // a mistyped pointer through GetLogic.
  vtkShapeShiftLogic* shapeShiftLogic = vtkShapeShiftLogic::SafeDownCast(logic);
  if (logic && !shapeShiftLogic)
  {
    vtkErrorMacro("SetModuleLogic: " << logic->GetClassName() << " is not a vtkShapeShiftLogic");
  }
  // A null argument clears the logic silently. A logic of the wrong class also ends up as null
  // here, after the error, so an earlier logic is not kept in either case.
  this->SetLogic(shapeShiftLogic);
}

void vtkShapeShiftGUI::SetOstrelText(const char* text)
{
  if (vtkOstrelApplicationGUI* appGUI = this->GetApplicationGUI())
  {
    appGUI->SetStatusText(text);
  }
}

// Creates the page, logos and selectors, then fills the parameter node. It does nothing until
// Enter has set Visited, so a call by the host at start-up costs nothing. Each early return leaves
// Built false, and the next Enter then tries again; the application, window, scene and panel are
// checked before any page is added.
void vtkShapeShiftGUI::BuildGUI()
{
  if (!this->Visited)
  {
    return;
  }

  vtkOstrelApplication* app = vtkOstrelApplication::SafeDownCast(this->GetApplication());
  if (!app)
  {
    vtkErrorMacro("BuildGUI: got Null OstrelApplication");
    return;
  }
  vtkOstrelApplicationGUI* appGUI = this->GetApplicationGUI();
  if (!appGUI)
  {
    vtkErrorMacro("BuildGUI: got Null OstrelApplicationGUI");
    return;
  }
  if (!appGUI->GetMainOstrelWindow())
  {
    vtkErrorMacro("BuildGUI: got NULL MainOstrelWindow");
    return;
  }

  this->SetOstrelText("Building Interface for ShapeShift Module....");
  // Draw the status text now: the rest of the build takes a while.
  app->Script("update idletasks");

  vtkXDOCScene* scene = this->GetXDOCScene();
  if (!scene)
  {
    vtkErrorMacro("GUI is being built before XDOC Scene is set");
    return;
  }
  vtkKWUserInterfacePanel* panel = this->GetUIPanel();
  if (!panel)
  {
    vtkErrorMacro("BuildGUI: got Null UIPanel");
    return;
  }

  {
    // Registered ahead of the selectors, because the parameter selector below works with this
    // class by name and may create nodes of it.
    vtkNew<vtkXDOCShapeShiftNode> prototype;
    scene->RegisterNodeClass(prototype);
  }

  // The panel reports why a page cannot be added (a second build, for one).
  const int pageId = panel->AddPage("ShapeShift", "ShapeShift", nullptr);
  // A negative page ID is turned into a null page, so both ways of failing share the return below.
  vtkKWWidget* page = pageId < 0 ? nullptr : panel->GetPageWidget(pageId);
  if (!page)
  {
    return;
  }

  // Held in a local variable so that the pointer from c_str stays valid during the call.
  const std::string about = ShapeShiftAbout();
  this->BuildHelpAndAboutFrame(page, ShapeShiftHelp, about.c_str());

  // Logos: labels owned by the logo frame, placed in two rows.
  vtkKWFrame* logoFrame = this->GetLogoFrame();
  vtkOstrelBaseAcknowledgementLogoIcons* icons = this->GetAcknowledgementIcons();
  // The logos are optional: without the frame or the icons the build simply goes on with the
  // selectors.
  if (logoFrame && icons)
  {
    // Pairs an icon with its Tk grid command; the %s is filled with the label's widget name.
    struct Logo
    {
      vtkKWIcon* Icon;
      const char* Grid;
    };
    const Logo logos[] = {
      { icons->GetCommunityLogo(), "grid %s -row 0 -column 0 -padx 2 -pady 2 -sticky e" },
      { icons->GetResearchNetworkLogo(), "grid %s -row 0 -column 1 -padx 2 -pady 2 -sticky e" },
      { icons->GetTherapyCenterLogo(), "grid %s -row 1 -column 0 -padx 2 -pady 2 -sticky e" },
      { icons->GetImagingCenterLogo(), "grid %s -row 1 -column 1 -padx 2 -pady 2 -sticky e" },
      { icons->GetHostLogo(), "grid %s -row 1 -column 2 -padx 2 -pady 2 -sticky w" },
    };
    for (const Logo& logo : logos)
    {
      vtkKWLabel* label = vtkKWLabel::New();
      label->SetParent(logoFrame);
      label->Create();
      label->SetImageToIcon(logo.Icon);
      this->Script(logo.Grid, label->GetWidgetName());
      // Drops only the local reference; the parent frame keeps the label alive.
      label->Delete();
    }
    this->Script("grid columnconfigure %s 0 -weight 0", logoFrame->GetWidgetName());
    this->Script("grid columnconfigure %s 1 -weight 0", logoFrame->GetWidgetName());
    // Column 2 alone has a weight, so it takes all spare width. The first two columns keep their
    // natural size, and the host logo, stuck to the west side, stays next to them.
    this->Script("grid columnconfigure %s 2 -weight 1", logoFrame->GetWidgetName());
  }

  // The reference from New is kept in the member until the destructor deletes it.
  this->MainFrame = vtkOstrelModuleCollapsibleFrame::New();
  this->MainFrame->SetParent(page);
  this->MainFrame->Create();
  this->MainFrame->ExpandFrame();
  this->MainFrame->SetLabelText("Transform Surface Models");
  this->Script("pack %s -side top -anchor nw -fill x -expand y -padx 2 -pady 2 -in %s",
    this->MainFrame->GetWidgetName(), page->GetWidgetName());

  vtkKWFrame* frame = vtkKWFrame::New();
  frame->SetParent(this->MainFrame->GetFrame());
  frame->Create();
  this->Script("pack %s -side top -anchor nw -fill x -padx 2 -pady 2", frame->GetWidgetName());

  const SelectorSetup setups[] = {
    { "vtkXDOCShapeShiftNode", nullptr, true, 0, "Parameters ",
      "Select or create module parameters." },
    { "vtkXDOCModelNode", nullptr, false, 1, "Input Model ", "Select a model to transform." },
    { "vtkXDOCLinearTransformNode", nullptr, false, 1, "Linear transform ",
      "Select a linear transform." },
    { "vtkXDOCModelNode", "ShapeShifted", true, 1, "Output Model", "Select an output model." },
  };
  // Must stay in step with setups above, since both are indexed by i: entry 2 joins
  // vtkXDOCLinearTransformNode to TransformSelector. The selector arrays in the other methods list
  // the output model before the transform, so their order cannot be copied here.
  vtkOstrelNodeSelectorWidget** members[] = { &this->ParameterSelector, &this->ModelSelector,
    &this->TransformSelector, &this->ModelOutSelector };
  for (int i = 0; i < 4; ++i)
  {
    const SelectorSetup& setup = setups[i];
    // The member owns this reference, so there is no Delete at the end of the loop as there is for
    // the logo labels.
    vtkOstrelNodeSelectorWidget* selector = vtkOstrelNodeSelectorWidget::New();
    *members[i] = selector;
    selector->SetParent(frame);
    selector->Create();
    selector->AddNodeClass(setup.NodeClass, nullptr, nullptr, setup.NewNodeName);
    if (setup.SetNewNodeEnabled)
    {
      selector->NewNodeEnabledOn();
    }
    selector->SetNoneEnabled(setup.NoneEnabled);
    // Hidden nodes (the tracker's locator, for one) are never offered, not
    // even as output: overwriting them would break their owners.
    selector->ShowHiddenOff();
    selector->ChildClassesEnabledOn();
    selector->SetMenuButtonWidth(24);
    selector->SetBorderWidth(2);
    selector->SetPadX(2);
    selector->SetPadY(2);
    // Comes after the node class and the filters, so the selector already has its rules when it
    // gets the scene.
    selector->SetXDOCScene(scene);
    selector->SetLabelText(setup.Label);
    selector->SetBalloonHelpString(setup.Balloon);
    this->Script("pack %s -side top -anchor nw -fill x -padx 2 -pady 2", selector->GetWidgetName());
  }
  // The frame lives on through its parent; only the local reference ends here.
  frame->Delete();

  // Init reads the current selections, so all selectors must exist by now. Built is set last,
  // which marks only a complete build as done.
  this->Init();
  this->Built = true;
}

// Cuts the panel's links to the application GUI, the selectors' scene and the module bindings, and
// lets go of the scene last. The widgets themselves stay until the destructor, and Built stays
// true. A panel that was never built has nothing to undo.
void vtkShapeShiftGUI::TearDownGUI()
{
  if (!this->Built)
  {
    return;
  }
  if (vtkOstrelApplicationGUI* appGUI = this->GetApplicationGUI())
  {
    // Counterpart of the AddObserver call in Enter.
    this->RemoveObservers(ApplicationGUIEvent, appGUI->GetGUICallbackCommand());
  }
  this->RemoveGUIObservers();
  vtkOstrelNodeSelectorWidget* selectors[] = { this->ParameterSelector, this->ModelSelector,
    this->ModelOutSelector, this->TransformSelector };
  for (vtkOstrelNodeSelectorWidget* selector : selectors)
  {
    if (selector)
    {
      selector->SetXDOCScene(nullptr);
    }
  }
  this->ReleaseModuleEventBindings();
  this->SetAndObserveXDOCScene(nullptr);
}

// Runs on each visit, but builds only while Built is false. The selectors are connected every
// time, because Exit disconnects them.
void vtkShapeShiftGUI::Enter()
{
  this->Active = true;
  // Has to be set before the calls below: BuildGUI, NewObservableEvents and AddGUIObservers all
  // return at once while it is false.
  this->Visited = true;
  if (!this->Built)
  {
    this->BuildGUI();
    if (vtkOstrelApplicationGUI* appGUI = this->GetApplicationGUI())
    {
      this->AddObserver(ApplicationGUIEvent, appGUI->GetGUICallbackCommand());
    }
    if (vtkIntArray* events = this->NewObservableEvents())
    {
      // The scene is passed both as the held object and as the new one: it does not change, only
      // the list of events observed on it does.
      vtkSetAndObserveXDOCNodeEventsMacro(
        this->XDOCObserverManager, this->XDOCScene, this->XDOCScene, events);
      // NewObservableEvents hands over its reference, so it is released here.
      events->Delete();
    }
  }
  this->AddGUIObservers();
  this->CreateModuleEventBindings();
}

// Clearing Active makes ProcessXDOCEvents ignore changes while the panel is left, so no transform
// runs then. Visited and Built are kept, and the next Enter reuses the page.
void vtkShapeShiftGUI::Exit()
{
  this->Active = false;
  this->RemoveGUIObservers();
  this->ReleaseModuleEventBindings();
}

void vtkShapeShiftGUI::Init()
{
  // The parameter node must exist first, as UpdateParameterNode writes the selected IDs into it.
  this->CreateParameterNode();
  this->UpdateParameterNode();
}

// Reconnects the selectors and must be paired with RemoveGUIObservers: VTK does not merge equal
// observers, so a second call without a removal between them would deliver each selection twice.
void vtkShapeShiftGUI::AddGUIObservers()
{
  if (!this->Built || !this->Visited)
  {
    return;
  }
  vtkXDOCScene* scene = this->GetXDOCScene();
  vtkOstrelNodeSelectorWidget* selectors[] = { this->ParameterSelector, this->ModelSelector,
    this->ModelOutSelector, this->TransformSelector };
  for (vtkOstrelNodeSelectorWidget* selector : selectors)
  {
    if (!selector)
    {
      continue;
    }
    if (scene)
    {
      // RemoveGUIObservers took the scene away, so a repeated visit has to hand it back before the
      // menu is refreshed.
      selector->SetXDOCScene(scene);
    }
    selector->AddObserver(
      vtkOstrelNodeSelectorWidget::NodeSelectedEvent, this->GetGUICallbackCommand());
    // Refreshed after the observer is in place, so a selection event raised by the refresh reaches
    // ProcessGUIEvents.
    selector->UpdateMenu();
  }
}

void vtkShapeShiftGUI::RemoveGUIObservers()
{
  if (!this->Built || !this->Visited)
  {
    return;
  }
  vtkOstrelNodeSelectorWidget* selectors[] = { this->ParameterSelector, this->ModelSelector,
    this->ModelOutSelector, this->TransformSelector };
  for (vtkOstrelNodeSelectorWidget* selector : selectors)
  {
    if (selector)
    {
      selector->SetXDOCScene(nullptr);
      selector->RemoveObservers(
        vtkOstrelNodeSelectorWidget::NodeSelectedEvent, this->GetGUICallbackCommand());
    }
  }
}

// Nothing is removed here; the observed nodes are let go when another selection replaces them or
// in the destructor.
void vtkShapeShiftGUI::RemoveXDOCNodeObservers() {}

// Returns a new array that the caller must delete, or null before the first visit. Its events
// concern the scene only; modifications of the nodes come through the separate node observers.
vtkIntArray* vtkShapeShiftGUI::NewObservableEvents()
{
  if (!this->Visited)
  {
    return nullptr;
  }
  vtkIntArray* events = vtkIntArray::New();
  events->InsertNextValue(vtkXDOCScene::NodeAddedEvent);
  events->InsertNextValue(vtkXDOCScene::NodeRemovedEvent);
  events->InsertNextValue(vtkXDOCScene::SceneClosedEvent);
  return events;
}

// Carries a selection from a selector into the parameter node, telling the selectors apart by the
// caller's address. It never runs the transform itself; that is left to ProcessXDOCEvents.
void vtkShapeShiftGUI::ProcessGUIEvents(vtkObject* caller, unsigned long event, void*)
{
  if (!this->Built)
  {
    return;
  }
  // The node can be null if the parameter selector last gave no usable selection. Any event then
  // brings back a parameter node, even one that is ignored just below.
  if (!this->ShapeShiftNode)
  {
    this->CreateParameterNode();
    this->UpdateParameterNode();
  }
  if (event != vtkOstrelNodeSelectorWidget::NodeSelectedEvent || !caller)
  {
    return;
  }

  if (caller == this->ParameterSelector)
  {
    vtkXDOCShapeShiftNode* node =
      vtkXDOCShapeShiftNode::SafeDownCast(this->ParameterSelector->GetSelected());
    // With an empty selection node is null, which also stops observing the previous parameter
    // node.
    vtkSetAndObserveXDOCNodeMacro(this->XDOCObserverManager, this->ShapeShiftNode, node);
  }
  else if (caller == this->ModelSelector)
  {
    vtkXDOCModelNode* model = vtkXDOCModelNode::SafeDownCast(this->ModelSelector->GetSelected());
    vtkSetAndObserveXDOCNodeMacro(this->XDOCObserverManager, this->ObservedModel, model);
    // An empty selection ends the observation of the old model but leaves the stored ID as it was.
    if (this->ShapeShiftNode && model)
    {
      this->ShapeShiftNode->SetModelID(model->GetID());
    }
  }
  else if (caller == this->ModelOutSelector)
  {
    // Unlike the input model and the transform, the output is not observed: DoTransformModel
    // writes to it, and observing it would make each result start another run.
    vtkXDOCModelNode* model =
      vtkXDOCModelNode::SafeDownCast(this->ModelOutSelector->GetSelected());
    if (this->ShapeShiftNode && model)
    {
      this->ShapeShiftNode->SetModelOutID(model->GetID());
    }
  }
  else if (caller == this->TransformSelector)
  {
    vtkXDOCTransformNode* transform =
      vtkXDOCTransformNode::SafeDownCast(this->TransformSelector->GetSelected());
    vtkSetAndObserveXDOCNodeMacro(this->XDOCObserverManager, this->ObservedTransform, transform);
    if (this->ShapeShiftNode && transform)
    {
      this->ShapeShiftNode->SetTransformID(transform->GetID());
    }
  }
}

// Ignores who sent the event, so a change of the parameter node, the input model or the transform
// has the same effect: the output is computed anew. Nothing happens unless the panel is on show.
void vtkShapeShiftGUI::ProcessXDOCEvents(vtkObject*, unsigned long event, void*)
{
  if (!this->Active || !this->Visited)
  {
    return;
  }
  if (!this->GetApplicationGUI())
  {
    vtkErrorMacro("ProcessXDOCEvents: ApplicationGUI is null");
    return;
  }
  if (!this->ShapeShiftNode)
  {
    this->CreateParameterNode();
    this->UpdateParameterNode();
  }
  // Scene events such as a node being added or removed end here; they only make sure that a
  // parameter node exists.
  if (event == vtkCommand::ModifiedEvent && this->ShapeShiftNode)
  {
    this->DoTransformModel();
  }
}

// Adopts the first parameter node in the scene and adds one only if there is none, so repeated
// calls do not pile up nodes. With two such nodes in the scene, the one at index 0 is taken.
void vtkShapeShiftGUI::CreateParameterNode()
{
  vtkXDOCScene* scene = this->GetXDOCScene();
  if (!scene)
  {
    return;
  }
  vtkXDOCShapeShiftNode* node =
    vtkXDOCShapeShiftNode::SafeDownCast(scene->GetNthNodeByClass(0, "vtkXDOCShapeShiftNode"));
  if (!node)
  {
    vtkNew<vtkXDOCShapeShiftNode> created;
    // Added without notification because ShapeShiftNode is not set yet: a node-added event
    // arriving in ProcessXDOCEvents now would find it null and call this method again.
    scene->AddNodeNoNotify(created);
    node = created; // the scene keeps it
  }
  vtkSetAndObserveXDOCNodeMacro(this->XDOCObserverManager, this->ShapeShiftNode, node);
}

// Does for the three model and transform selectors at once what ProcessGUIEvents does for a single
// selection. An empty selection leaves its ID in the parameter node untouched. Before the build
// there are no selectors to read, so it returns.
void vtkShapeShiftGUI::UpdateParameterNode()
{
  if (!this->ModelSelector || !this->ModelOutSelector || !this->TransformSelector)
  {
    return;
  }
  vtkXDOCModelNode* model = vtkXDOCModelNode::SafeDownCast(this->ModelSelector->GetSelected());
  vtkSetAndObserveXDOCNodeMacro(this->XDOCObserverManager, this->ObservedModel, model);
  if (this->ShapeShiftNode && model)
  {
    this->ShapeShiftNode->SetModelID(model->GetID());
  }
  vtkXDOCModelNode* modelOut = vtkXDOCModelNode::SafeDownCast(this->ModelOutSelector->GetSelected());
  if (this->ShapeShiftNode && modelOut)
  {
    this->ShapeShiftNode->SetModelOutID(modelOut->GetID());
  }
  vtkXDOCTransformNode* transform =
    vtkXDOCTransformNode::SafeDownCast(this->TransformSelector->GetSelected());
  vtkSetAndObserveXDOCNodeMacro(this->XDOCObserverManager, this->ObservedTransform, transform);
  if (this->ShapeShiftNode && transform)
  {
    this->ShapeShiftNode->SetTransformID(transform->GetID());
  }
}

void vtkShapeShiftGUI::UpdateGUI() {}

// Works from the IDs in the parameter node and not from the selectors. The nodes are looked up on
// every run, so no pointer to a removed node is kept from an earlier one.
void vtkShapeShiftGUI::DoTransformModel()
{
  vtkXDOCScene* scene = this->GetXDOCScene();
  if (!scene || !this->ShapeShiftNode)
  {
    return;
  }
  vtkXDOCShapeShiftNode* parameters = this->ShapeShiftNode;
  vtkXDOCTransformNode* transform =
    vtkXDOCTransformNode::SafeDownCast(scene->GetNodeByID(parameters->GetTransformID()));
  vtkXDOCModelNode* model =
    vtkXDOCModelNode::SafeDownCast(scene->GetNodeByID(parameters->GetModelID()));
  vtkXDOCModelNode* modelOut =
    vtkXDOCModelNode::SafeDownCast(scene->GetNodeByID(parameters->GetModelOutID()));

  // Writing into the observed input would modify it and bring us back here
  // with every write; a model cannot follow itself moved by a transform.
  if (model && model == modelOut)
  {
    // The test for a non-null model matters: two missing nodes are both null and would otherwise
    // count as the same model.
    return;
  }

  const int flag = parameters->GetTransformFlag();
  vtkOstrelModelsLogic::TransformModel(transform, model, flag, modelOut);
  if (!modelOut)
  {
    return;
  }

  // True only until the output has a display node. Later runs leave that node alone, so changes
  // made to its look survive, and the flag affects culling only when the node is created.
  if (!modelOut->GetNthDisplayNode(0))
  {
    vtkNew<vtkXDOCModelDisplayNode> display;
    display->SetVisibility(1);
    // The node joins the scene before its ID is used, so the ID stored in the model is one that
    // the scene can look up.
    scene->AddNodeNoNotify(display);
    modelOut->SetAndObserveDisplayNodeID(display->GetID());
    display->SetAndObservePolyData(modelOut->GetPolyData());
    if (flag)
    {
      // A flagged transform may mirror the model: keep both sides visible.
      display->SetBackfaceCulling(0);
    }
  }
  // Tested apart from the display node, so an output that has one of the two gets just the other.
  if (!modelOut->GetNthStorageNode(0))
  {
    vtkNew<vtkXDOCModelStorageNode> storage;
    scene->AddNodeNoNotify(storage);
    modelOut->SetAndObserveStorageNodeID(storage->GetID());
  }
}
