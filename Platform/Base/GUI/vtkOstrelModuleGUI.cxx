/*
 * Connects one module's GUI to the host: it holds the panel, logic and application GUI it is
 * given, builds the standard panel sections, and routes the main view's mouse and key events to
 * the module while it is shown. Enter turns the routing on and Exit turns it off, both through the
 * observer tags and the counted reference to the interactor style kept here. The application GUI
 * must therefore be set before Enter, or no event arrives. Widgets held as members are released by
 * hand, and building the help section again first drops the old one.
 */
#include "vtkOstrelModuleGUI.h"

#include "vtkKWFrame.h"
#include "vtkKWFrameWithLabel.h"
#include "vtkKWText.h"
#include "vtkKWUserInterfacePanel.h"
#include "vtkOstrelApplicationGUI.h"
#include "vtkOstrelBaseAcknowledgementLogoIcons.h"
#include "vtkOstrelInteractorStyle.h"
#include "vtkOstrelModuleCollapsibleFrame.h"
#include "vtkOstrelModuleLogic.h"

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkIntArray.h>
#include <vtkObjectFactory.h>
#include <vtkSmartPointer.h>

vtkStandardNewMacro(vtkOstrelModuleGUI);

namespace
{
// CreateModuleEventBindings adds one observer per entry, so an event missing here never reaches
// the module through these bindings.
const unsigned long ViewEvents[] = { vtkCommand::LeftButtonPressEvent,
  vtkCommand::LeftButtonReleaseEvent, vtkCommand::MiddleButtonPressEvent,
  vtkCommand::MiddleButtonReleaseEvent, vtkCommand::RightButtonPressEvent,
  vtkCommand::RightButtonReleaseEvent, vtkCommand::MouseWheelForwardEvent,
  vtkCommand::MouseWheelBackwardEvent, vtkCommand::KeyPressEvent };

// Packs @a w at the top of @a page, before what the page already shows.
void PackFirst(vtkKWWidget* w, vtkKWWidget* page)
{
  // Tk answers with the packed widgets' names in packing order, separated by spaces.
  const char* slaves = w->Call({ "pack", "slaves", page->GetWidgetName() });
  std::string first;
  if (slaves)
  {
    std::string all = slaves;
    // With ".p.a .p.b" this gives ".p.a"; with a single name find returns npos and substr takes
    // the whole string.
    first = all.substr(0, all.find(' '));
  }
  // "-before" needs a widget that is already packed, so an empty page gets the plain form.
  if (first.empty())
  {
    w->Call({ "pack", w->GetWidgetName(), "-side", "top", "-anchor", "nw", "-fill", "x", "-padx",
      "2", "-pady", "2", "-in", page->GetWidgetName() });
  }
  else
  {
    w->Call({ "pack", w->GetWidgetName(), "-side", "top", "-anchor", "nw", "-fill", "x", "-padx",
      "2", "-pady", "2", "-in", page->GetWidgetName(), "-before", first });
  }
}
}

// The macro's setter registers the new panel, unregisters the old one and calls Modified, but only
// when the pointer changes.
vtkCxxSetObjectMacro(vtkOstrelModuleGUI, UIPanel, vtkKWUserInterfacePanel);

vtkOstrelModuleGUI::vtkOstrelModuleGUI() = default;

// The bindings go first, while the callback command and the style they refer to still exist.
// Virtual calls made from here reach this class's versions, so a subclass that overrides
// ReleaseModuleEventBindings has to undo its own additions in its own destructor.
vtkOstrelModuleGUI::~vtkOstrelModuleGUI()
{
  this->ReleaseModuleEventBindings();
  this->ReleaseHelpAndAboutFrame();
  this->SetUIPanel(nullptr);
  if (this->AcknowledgementIcons)
  {
    this->AcknowledgementIcons->Delete();
    this->AcknowledgementIcons = nullptr;
  }
  this->SetLogic(&this->ModuleLogic, nullptr);
}

void vtkOstrelModuleGUI::CollectRevisions(ostream& os)
{
  this->Superclass::CollectRevisions(os);
  os << "vtkOstrelModuleGUI $Revision: 1.0 $\n";
}

void vtkOstrelModuleGUI::Enter()
{
  // Nothing in this class sets the flag back, so it stays true after Exit. An override that skips
  // this method loses both the flag and the view events.
  this->Visited = true;
  this->CreateModuleEventBindings();
}

void vtkOstrelModuleGUI::Exit()
{
  this->ReleaseModuleEventBindings();
}

const char* vtkOstrelModuleGUI::GetCategory() const
{
  return nullptr;
}

void vtkOstrelModuleGUI::SetModuleLogic(vtkOstrelLogic* logic)
{
  this->SetLogic(&this->ModuleLogic, logic);
}

void vtkOstrelModuleGUI::Init() {}

vtkIntArray* vtkOstrelModuleGUI::NewObservableEvents()
{
  return nullptr;
}

void vtkOstrelModuleGUI::SetApplicationGUI(vtkOstrelApplicationGUI* appGUI)
{
  if (this->ApplicationGUI != appGUI)
  {
    // The observers sit on the old application GUI's style, so they are removed before the pointer
    // changes. They are not made again here; that takes another Enter or
    // CreateModuleEventBindings.
    this->ReleaseModuleEventBindings();
    this->ApplicationGUI = appGUI;
    this->Modified();
  }
}

vtkOstrelBaseAcknowledgementLogoIcons* vtkOstrelModuleGUI::GetAcknowledgementIcons()
{
  if (!this->AcknowledgementIcons)
  {
    this->AcknowledgementIcons = vtkOstrelBaseAcknowledgementLogoIcons::New();
  }
  // No reference is added for the caller, who must not delete the result.
  return this->AcknowledgementIcons;
}

void vtkOstrelModuleGUI::BuildHelpAndAboutFrame(vtkKWWidget* page, const char* help, const char* about)
{
  if (!page || !page->IsCreated())
  {
    vtkErrorMacro("BuildHelpAndAboutFrame: the page is not created");
    return;
  }
  // Done after the page check, so a call with an unusable page leaves the existing section in
  // place.
  this->ReleaseHelpAndAboutFrame();

  this->HelpAndAboutFrame = vtkOstrelModuleCollapsibleFrame::New();
  this->HelpAndAboutFrame->SetParent(page);
  this->HelpAndAboutFrame->Create();
  this->HelpAndAboutFrame->SetLabelText("Help & About");
  PackFirst(this->HelpAndAboutFrame, page);

  // This local reference ends with the method; the frame then lives on through its parent. The
  // texts and the logo frame are kept in members instead, because the getters hand them out later.
  vtkNew<vtkKWFrameWithLabel> helpFrame;
  helpFrame->SetParent(this->HelpAndAboutFrame->GetFrame());
  helpFrame->SetLabelText("Help");
  helpFrame->Create();
  helpFrame->Call({ "pack", helpFrame->GetWidgetName(), "-side", "top", "-fill", "x", "-padx", "2",
    "-pady", "2" });
  this->HelpText = vtkKWText::New();
  this->HelpText->SetParent(helpFrame->GetFrame());
  this->HelpText->SetHeight(5);
  this->HelpText->Create();
  this->HelpText->SetText(help);
  this->HelpText->Call({ "pack", this->HelpText->GetWidgetName(), "-side", "top", "-fill", "x" });

  vtkNew<vtkKWFrameWithLabel> aboutFrame;
  aboutFrame->SetParent(this->HelpAndAboutFrame->GetFrame());
  aboutFrame->SetLabelText("About");
  aboutFrame->Create();
  aboutFrame->Call({ "pack", aboutFrame->GetWidgetName(), "-side", "top", "-fill", "x", "-padx", "2",
    "-pady", "2" });
  this->AboutText = vtkKWText::New();
  this->AboutText->SetParent(aboutFrame->GetFrame());
  this->AboutText->SetHeight(3);
  this->AboutText->Create();
  this->AboutText->SetText(about);
  this->AboutText->Call({ "pack", this->AboutText->GetWidgetName(), "-side", "top", "-fill", "x" });
  this->LogoFrame = vtkKWFrame::New();
  this->LogoFrame->SetParent(aboutFrame->GetFrame());
  this->LogoFrame->Create();
  this->LogoFrame->Call({ "pack", this->LogoFrame->GetWidgetName(), "-side", "top", "-fill", "x",
    "-pady", "2" });
}

void vtkOstrelModuleGUI::ReleaseHelpAndAboutFrame()
{
  // Entries are null when no section was built, which makes this method harmless to call at any
  // time, as the destructor does.
  vtkKWWidget* owned[] = { this->HelpText, this->AboutText, this->LogoFrame };
  for (vtkKWWidget* w : owned)
  {
    if (w)
    {
      w->Delete();
    }
  }
  this->HelpText = nullptr;
  this->AboutText = nullptr;
  this->LogoFrame = nullptr;
  if (this->HelpAndAboutFrame)
  {
    // The page keeps its children alive, so the section is detached from it first; Delete alone
    // would give up only this object's reference.
    this->HelpAndAboutFrame->SetParent(nullptr);
    this->HelpAndAboutFrame->Delete();
    this->HelpAndAboutFrame = nullptr;
  }
}

void vtkOstrelModuleGUI::CreateModuleEventBindings()
{
  // Existing tags mean the bindings are already on; a second set would deliver each event twice.
  if (!this->EventBindingTags.empty() || !this->ApplicationGUI)
  {
    return;
  }
  vtkOstrelInteractorStyle* style = this->ApplicationGUI->GetInteractorStyle();
  if (!style)
  {
    return;
  }
  // The counted reference keeps the style alive until its observers are removed, even if the
  // application GUI lets go of it earlier.
  style->Register(this);
  this->EventBindingSource = style;
  for (unsigned long event : ViewEvents)
  {
    this->EventBindingTags.push_back(style->AddObserver(event, this->GUICallbackCommand));
  }
}

void vtkOstrelModuleGUI::ReleaseModuleEventBindings()
{
  // Makes a repeated release do nothing, for example the destructor's after Exit.
  if (!this->EventBindingSource)
  {
    return;
  }
  for (unsigned long tag : this->EventBindingTags)
  {
    this->EventBindingSource->RemoveObserver(tag);
  }
  this->EventBindingTags.clear();
  // The member is cleared before UnRegister, which may destroy the style, so no dangling pointer
  // is left behind.
  vtkObject* source = this->EventBindingSource;
  this->EventBindingSource = nullptr;
  source->UnRegister(this);
}

void vtkOstrelModuleGUI::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "UIPanel: " << this->UIPanel << "\n";
  os << indent << "ApplicationGUI: " << this->ApplicationGUI << "\n";
  os << indent << "ModuleLogic: " << this->ModuleLogic << "\n";
  os << indent << "Built: " << this->Built << "\n";
  os << indent << "Visited: " << this->Visited << "\n";
}

vtkKWFrame* vtkOstrelModuleGUI::BuildSection(vtkKWWidget* page, const char* title)
{
  vtkOstrelModuleCollapsibleFrame* section = vtkOstrelModuleCollapsibleFrame::New();
  section->SetParent(page);
  section->Create();
  section->SetLabelText(title);
  section->ExpandFrame();
  // Without "-before", pack appends, so sections appear in the order they are built. The page must
  // already be created, since its Tk name is used here.
  this->Script("pack %s -side top -anchor nw -fill x -padx 2 -pady 2 -in %s",
    section->GetWidgetName(), page->GetWidgetName());
  vtkKWFrame* frame = vtkKWFrame::New();
  frame->SetParent(section->GetFrame());
  frame->Create();
  this->Script("pack %s -side top -anchor nw -fill x -padx 2 -pady 2", frame->GetWidgetName());
  // Both Delete calls give up only the references from New. The parents hold the widgets, so the
  // returned pointer stays valid as long as the section does, and the caller must not delete it.
  frame->Delete();
  section->Delete();
  return frame;
}
