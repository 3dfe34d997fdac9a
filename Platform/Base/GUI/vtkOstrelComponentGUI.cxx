/*
 * Connects a GUI object to three event sources, each through a static callback that casts the
 * client data back to the object and calls a virtual handler. The constructor points the three
 * commands at this object, and the destructor clears those pointers, so a command that survives
 * elsewhere as an observer does nothing when it fires. The scene pointer is changed through the
 * observer manager, which must therefore exist before any scene is set and be deleted only after
 * the scene is released.
 */
#include "vtkOstrelComponentGUI.h"

#include "vtkObserverManager.h"
#include "vtkXDOCScene.h"

#include <vtkCallbackCommand.h>
#include <vtkIntArray.h>
#include <vtkObjectFactory.h>

vtkStandardNewMacro(vtkOstrelComponentGUI);

vtkOstrelComponentGUI::vtkOstrelComponentGUI()
{
  this->GUICallbackCommand = vtkCallbackCommand::New();
  this->GUICallbackCommand->SetClientData(this);
  this->GUICallbackCommand->SetCallback(&vtkOstrelComponentGUI::GUICallback);
  this->LogicCallbackCommand = vtkCallbackCommand::New();
  this->LogicCallbackCommand->SetClientData(this);
  this->LogicCallbackCommand->SetCallback(&vtkOstrelComponentGUI::LogicCallback);
  this->XDOCObserverManager = vtkObserverManager::New();
  this->XDOCObserverManager->AssignOwner(this);
  // The manager's own command is redirected to XDOCCallback, which is how events of the scene and
  // other managed objects end up in ProcessXDOCEvents of the subclass.
  this->XDOCObserverManager->GetCallbackCommand()->SetClientData(this);
  this->XDOCObserverManager->GetCallbackCommand()->SetCallback(&vtkOstrelComponentGUI::XDOCCallback);
}

vtkOstrelComponentGUI::~vtkOstrelComponentGUI()
{
  // The scene goes first, because releasing it needs the manager that is deleted below.
  this->XDOCObserverManager->SetObject(&this->XDOCScene, nullptr);
  // Observers the subclass left on widgets or logics may outlive this
  // object: cut them off from it.
  this->XDOCObserverManager->GetCallbackCommand()->SetClientData(nullptr);
  this->XDOCObserverManager->Delete();
  this->GUICallbackCommand->SetClientData(nullptr);
  this->GUICallbackCommand->Delete();
  this->LogicCallbackCommand->SetClientData(nullptr);
  this->LogicCallbackCommand->Delete();
  this->SetGUIName(nullptr);
}

void vtkOstrelComponentGUI::CollectRevisions(ostream& os)
{
  os << "vtkOstrelComponentGUI $Revision: 1.0 $\n";
}

void vtkOstrelComponentGUI::AddGUIObservers() {}
void vtkOstrelComponentGUI::RemoveGUIObservers() {}
void vtkOstrelComponentGUI::BuildGUI() {}
void vtkOstrelComponentGUI::TearDownGUI() {}
void vtkOstrelComponentGUI::ProcessLogicEvents(vtkObject*, unsigned long, void*) {}
void vtkOstrelComponentGUI::ProcessGUIEvents(vtkObject*, unsigned long, void*) {}
void vtkOstrelComponentGUI::ProcessXDOCEvents(vtkObject*, unsigned long, void*) {}

void vtkOstrelComponentGUI::GUICallback(vtkObject* caller, unsigned long eid, void* clientData, void* callData)
{
  // Null client data means the object has been destroyed while its command was still attached to a
  // widget, so the event is dropped.
  if (auto* self = static_cast<vtkOstrelComponentGUI*>(clientData))
  {
    self->ProcessGUIEvents(caller, eid, callData);
  }
}

void vtkOstrelComponentGUI::LogicCallback(vtkObject* caller, unsigned long eid, void* clientData, void* callData)
{
  if (auto* self = static_cast<vtkOstrelComponentGUI*>(clientData))
  {
    self->ProcessLogicEvents(caller, eid, callData);
  }
}

void vtkOstrelComponentGUI::XDOCCallback(vtkObject* caller, unsigned long eid, void* clientData, void* callData)
{
  if (auto* self = static_cast<vtkOstrelComponentGUI*>(clientData))
  {
    self->ProcessXDOCEvents(caller, eid, callData);
  }
}

void vtkOstrelComponentGUI::SetXDOCScene(vtkXDOCScene* scene)
{
  if (this->XDOCObserverManager->SetObject(&this->XDOCScene, scene))
  {
    this->Modified();
  }
}

void vtkOstrelComponentGUI::SetAndObserveXDOCScene(vtkXDOCScene* scene)
{
  if (this->XDOCObserverManager->SetAndObserveObject(&this->XDOCScene, scene))
  {
    this->Modified();
  }
}

void vtkOstrelComponentGUI::SetAndObserveXDOCSceneEvents(vtkXDOCScene* scene, vtkIntArray* events)
{
  if (this->XDOCObserverManager->SetAndObserveObjectEvents(&this->XDOCScene, scene, events))
  {
    this->Modified();
  }
}

// Swaps a counted reference. The new object is registered before the old one is released, so it
// survives even if the old one held its last other reference, and the member already has its new
// value when the old object's destructor may run. Passing the object already held changes no count
// and fires nothing.
void vtkOstrelComponentGUI::ReplaceObject(vtkObject** member, vtkObject* object)
{
  if (*member == object)
  {
    return;
  }
  vtkObject* old = *member;
  if (object)
  {
    object->Register(this);
  }
  *member = object;
  if (old)
  {
    old->UnRegister(this);
  }
  this->Modified();
}

// Dereferences its argument, so it needs a non-null logic; SetLogic calls it only after a failed
// cast of one.
void vtkOstrelComponentGUI::ReportWrongLogic(vtkObject* logic)
{
  vtkErrorMacro("SetLogic: a " << logic->GetClassName() << " is not of the logic member's class");
}

void vtkOstrelComponentGUI::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "GUIName: " << (this->GUIName ? this->GUIName : "(none)") << "\n";
  os << indent << "XDOCScene: " << this->XDOCScene << "\n";
}
