/*
 * Turns a request for a stream of type 0 into a model, a display node and a transform node, linked
 * by ID in the scene. The scene and the needle function are checked before a node is made, so a
 * refused call leaves the scene untouched. Afterwards the manager keeps just the model's ID as
 * text.
 */
#include "vtkTRKDataManager.h"

#include "vtkTRKLocatorGeometry.h"

#include <vtkObjectFactory.h>
#include <vtkPolyData.h>
#include <vtkTclLazyLibrary.h>
#include <vtkXDOCLinearTransformNode.h>
#include <vtkXDOCModelDisplayNode.h>
#include <vtkXDOCModelNode.h>
#include <vtkXDOCScene.h>

#include <cstdio>

vtkObjectFactoryNewMacro(vtkTRKDataManager);

vtkCxxSetObjectMacro(vtkTRKDataManager, XDOCScene, vtkXDOCScene);

int vtkTRKDataManager::index = 0;

namespace
{
// VTK's sources, opened with their library at the first registration.
vtkTclLazyLibrary& GeometryLibrary()
{
  static vtkTclLazyLibrary library(&GeometryLibrary, "libTRKLocatorGeometry.so");
  return library;
}
}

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
  // Clearing first makes each early return below yield "", and ends the validity of the pointer an
  // earlier call returned.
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
  // Without its geometry nothing is registered, rather than a model that
  // nothing could draw.
  auto newNeedle =
    reinterpret_cast<vtkTRKLocatorGeometryFunction>(GeometryLibrary().Symbol(VTK_TRK_LOCATOR_GEOMETRY));
  if (!newNeedle)
  {
    vtkErrorMacro(<< "RegisterStream: cannot build the locator model: " << GeometryLibrary().GetError());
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
  // With index 2 the name is trk_matrix_2. The longest int still fits: 11 characters of prefix, 11
  // of number and the terminator make 23 of 32.
  std::snprintf(name, sizeof(name), "trk_matrix_%d", vtkTRKDataManager::index);
  locatorModel->SetName(name);
  locatorModel->SetHideFromEditors(1);
  locatorModel->SetScene(this->XDOCScene);
  locatorModel->SetAndObserveDisplayNodeID(locatorDisp->GetID());
  locatorModel->SetAndObserveTransformNodeID(locatorTransform->GetID());

  // A null ID becomes "", since a std::string must not be assigned a null pointer.
  this->StreamID = locatorModel->GetID() ? locatorModel->GetID() : "";

  vtkPolyData* needle = newNeedle();
  locatorModel->SetAndObservePolyData(needle);
  locatorDisp->SetAndObservePolyData(locatorModel->GetPolyData());

  this->Modified();
  this->XDOCScene->Modified();

  // These calls drop the references this method got from New and newNeedle; the needle goes after
  // the model has been given it.
  locatorModel->Delete();
  needle->Delete();
  locatorDisp->Delete();
  locatorTransform->Delete();

  // Each registered model gets a name of its own: trk_matrix_0, trk_matrix_1, ...
  ++vtkTRKDataManager::index;

  return this->StreamID.c_str();
}
