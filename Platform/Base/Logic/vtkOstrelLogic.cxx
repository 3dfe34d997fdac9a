/*
 * Holds a scene for a logic object and turns VTK's plain function callbacks into virtual calls.
 * The constructor stores the object itself as client data; when an observed event fires, a static
 * callback casts that pointer back and calls the matching Process method, so a subclass's override
 * receives it. Scene changes go through the observer manager, which is given the address of
 * XDOCScene and so updates the member itself.
 */
#include "vtkOstrelLogic.h"

#include "vtkObserverManager.h"
#include "vtkXDOCScene.h"

#include <vtkCallbackCommand.h>
#include <vtkIntArray.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>

namespace
{
const char* const Revision = "$Revision: 1.0 $";
}

vtkObjectFactoryNewMacro(vtkOstrelLogic);

vtkOstrelLogic::vtkOstrelLogic()
{
  this->XDOCObserverManager = vtkObserverManager::New();
  this->XDOCObserverManager->AssignOwner(this);
  this->XDOCObserverManager->GetCallbackCommand()->SetClientData(this);
  this->XDOCObserverManager->GetCallbackCommand()->SetCallback(&vtkOstrelLogic::XDOCCallback);
  this->LogicCallbackCommand = vtkCallbackCommand::New();
  this->LogicCallbackCommand->SetClientData(this);
  this->LogicCallbackCommand->SetCallback(&vtkOstrelLogic::LogicCallback);
}

vtkOstrelLogic::~vtkOstrelLogic()
{
  // Must precede the manager's Delete: the scene is let go through the manager, which also ends
  // its observation.
  this->XDOCObserverManager->SetObject(&this->XDOCScene, nullptr);
  this->XDOCObserverManager->Delete();
  this->LogicCallbackCommand->Delete();
}

void vtkOstrelLogic::CollectRevisions(ostream& os)
{
  os << "vtkOstrelLogic " << Revision << "\n";
}

void vtkOstrelLogic::SetXDOCScene(vtkXDOCScene* scene)
{
  if (this->XDOCObserverManager->SetObject(&this->XDOCScene, scene))
  {
    this->Modified();
  }
}

void vtkOstrelLogic::SetAndObserveXDOCScene(vtkXDOCScene* scene)
{
  // Other scene events do not arrive unless a caller passes its own list to
  // SetAndObserveXDOCSceneEvents.
  vtkNew<vtkIntArray> events;
  events->InsertNextValue(vtkXDOCScene::NodeAddedEvent);
  events->InsertNextValue(vtkXDOCScene::NodeRemovedEvent);
  events->InsertNextValue(vtkXDOCScene::SceneClosedEvent);
  this->SetAndObserveXDOCSceneEvents(scene, events);
}

void vtkOstrelLogic::SetAndObserveXDOCSceneEvents(vtkXDOCScene* scene, vtkIntArray* events)
{
  if (this->XDOCObserverManager->SetAndObserveObjectEvents(&this->XDOCScene, scene, events))
  {
    this->Modified();
  }
}

void vtkOstrelLogic::ProcessXDOCEvents(vtkObject*, unsigned long, void*) {}

void vtkOstrelLogic::ProcessLogicEvents(vtkObject*, unsigned long, void*) {}

void vtkOstrelLogic::XDOCCallback(vtkObject* caller, unsigned long eid, void* clientData, void* callData)
{
  // The cast is valid because the constructor stored a vtkOstrelLogic pointer; client data of
  // another type would break it.
  static_cast<vtkOstrelLogic*>(clientData)->ProcessXDOCEvents(caller, eid, callData);
}

void vtkOstrelLogic::LogicCallback(vtkObject* caller, unsigned long eid, void* clientData, void* callData)
{
  static_cast<vtkOstrelLogic*>(clientData)->ProcessLogicEvents(caller, eid, callData);
}

void vtkOstrelLogic::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "XDOCScene: " << static_cast<void*>(this->XDOCScene) << "\n";
}
