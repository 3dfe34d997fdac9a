#include "vtkTRKDataManager.h"

#include <vtkAppendPolyData.h>
#include <vtkCylinderSource.h>
#include <vtkObjectFactory.h>
#include <vtkSphereSource.h>
#include <vtkXDOCLinearTransformNode.h>
#include <vtkXDOCModelDisplayNode.h>
#include <vtkXDOCModelNode.h>
#include <vtkXDOCScene.h>

#include <cstdio>

vtkObjectFactoryNewMacro(vtkTRKDataManager);

vtkCxxSetObjectMacro(vtkTRKDataManager, XDOCScene, vtkXDOCScene);

int vtkTRKDataManager::index = 0;

vtkTRKDataManager::vtkTRKDataManager()
  : XDOCScene(nullptr)
{
}

vtkTRKDataManager::~vtkTRKDataManager()
{
  if (this->XDOCScene)
  {
    this->XDOCScene->UnRegister(this);
  }
}

void vtkTRKDataManager::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}

const char* vtkTRKDataManager::RegisterStream(int streamType)
{
  this->StreamID.clear();
  if (streamType != 0)
  {
    return this->StreamID.c_str();
  }
  if (!this->XDOCScene)
  {
    vtkErrorMacro(<< "RegisterStream: no XDOC scene set");
    return this->StreamID.c_str();
  }

  vtkXDOCModelNode* locatorModel = vtkXDOCModelNode::New();
  vtkXDOCModelDisplayNode* locatorDisp = vtkXDOCModelDisplayNode::New();
  vtkXDOCLinearTransformNode* locatorTransform = vtkXDOCLinearTransformNode::New();

  locatorTransform->SetHideFromEditors(1);
  locatorTransform->SetName("TRKDataManagerTransform");

  locatorDisp->SetVisibility(0);

  this->XDOCScene->SaveStateForUndo();
  this->XDOCScene->AddNode(locatorDisp);
  this->XDOCScene->AddNode(locatorTransform);
  this->XDOCScene->AddNode(locatorModel);

  locatorDisp->SetScene(this->XDOCScene);

  char name[32];
  std::snprintf(name, sizeof(name), "trk_matrix_%d", vtkTRKDataManager::index);
  locatorModel->SetName(name);
  locatorModel->SetHideFromEditors(1);
  locatorModel->SetScene(this->XDOCScene);
  locatorModel->SetAndObserveDisplayNodeID(locatorDisp->GetID());
  locatorModel->SetAndObserveTransformNodeID(locatorTransform->GetID());

  this->StreamID = locatorModel->GetID() ? locatorModel->GetID() : "";

  // Needle: the sphere marks the tip at the lower end of the shaft.
  vtkCylinderSource* cylinder = vtkCylinderSource::New();
  cylinder->SetHeight(100.0);
  cylinder->SetRadius(1.5);
  cylinder->Update();

  vtkSphereSource* sphere = vtkSphereSource::New();
  sphere->SetRadius(3.0);
  sphere->SetCenter(0.0, -50.0, 0.0);
  sphere->Update();

  vtkAppendPolyData* append = vtkAppendPolyData::New();
  append->AddInputData(sphere->GetOutput());
  append->AddInputData(cylinder->GetOutput());
  append->Update();

  locatorModel->SetAndObservePolyData(append->GetOutput());
  locatorDisp->SetAndObservePolyData(locatorModel->GetPolyData());

  this->Modified();
  this->XDOCScene->Modified();

  locatorModel->Delete();
  cylinder->Delete();
  sphere->Delete();
  append->Delete();
  locatorDisp->Delete();
  locatorTransform->Delete();

  // Each registered model gets a name of its own: trk_matrix_0, trk_matrix_1, ...
  ++vtkTRKDataManager::index;

  return this->StreamID.c_str();
}
