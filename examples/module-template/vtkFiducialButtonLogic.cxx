/*
 * Finds the scene through the application logic, carries the fixed tip offset through the probe's
 * transform to world coordinates and appends the result to a fiducial list; both failure checks
 * come before anything in the scene changes.
 */
#include "vtkFiducialButtonLogic.h"

#include "vtkOstrelApplicationLogic.h"
#include "vtkXDOCFiducialListNode.h"
#include "vtkXDOCLinearTransformNode.h"
#include "vtkXDOCScene.h"

#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>

#include <string>

vtkStandardNewMacro(vtkFiducialButtonLogic);

int vtkFiducialButtonLogic::AddFiducialAtProbeTip()
{
  vtkOstrelApplicationLogic* app = this->GetApplicationLogic();
  vtkXDOCScene* scene = app ? app->GetXDOCScene() : nullptr;
  if (!scene)
  {
    vtkErrorMacro("AddFiducialAtProbeTip: no scene");
    return -1;
  }
  auto* probe = vtkXDOCLinearTransformNode::SafeDownCast(
    scene->GetFirstNodeByName(GetProbeTransformName()));
  vtkNew<vtkMatrix4x4> toWorld;
  if (!probe || !probe->GetMatrixTransformToWorld(toWorld))
  {
    vtkErrorMacro("AddFiducialAtProbeTip: no transform node " << GetProbeTransformName());
    return -1;
  }
  // The fourth component 1 lets the translation apply: an unrotated probe at (10, 20, 30) gives a
  // tip of (10, -30, 30).
  const double model[4] = { TipInModel[0], TipInModel[1], TipInModel[2], 1 };
  double tip[4];
  toWorld->MultiplyPoint(model, tip);

  auto* list = vtkXDOCFiducialListNode::SafeDownCast(scene->GetFirstNodeByName(GetFiducialListName()));
  if (!list)
  {
    vtkNew<vtkXDOCFiducialListNode> created;
    created->SetName(GetFiducialListName());
    scene->AddNode(created);
    // The plain pointer outlives the vtkNew, so it relies on the scene's own reference.
    list = created;
  }
  // Numbered from the current count: an empty list gives P1.
  std::string label = "P" + std::to_string(list->GetNumberOfFiducials() + 1);
  list->AddFiducialWithLabelXYZSelectedVisibility(label.c_str(), static_cast<float>(tip[0]),
    static_cast<float>(tip[1]), static_cast<float>(tip[2]), 0, 1);
  return list->GetNumberOfFiducials();
}
