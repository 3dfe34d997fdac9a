/*
 * Copies the translation of a named transform node into a named fiducial list, both found in the
 * application logic's scene. All checks on the scene and the transform come before the list is
 * created, so a failed call leaves the scene unchanged.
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
  // The cast gives null for a missing node and for one of another type, so both end in the error
  // below.
  auto* probe = vtkXDOCLinearTransformNode::SafeDownCast(
    scene->GetFirstNodeByName(GetProbeTransformName()));
  vtkMatrix4x4* m = probe ? probe->GetMatrixTransformToParent() : nullptr;
  if (!m)
  {
    vtkErrorMacro("AddFiducialAtProbeTip: no transform node " << GetProbeTransformName());
    return -1;
  }

  auto* list = vtkXDOCFiducialListNode::SafeDownCast(scene->GetFirstNodeByName(GetFiducialListName()));
  if (!list)
  {
    vtkNew<vtkXDOCFiducialListNode> created;
    created->SetName(GetFiducialListName());
    scene->AddNode(created);
    // Once this block ends, created drops its reference and list depends on the scene's.
    list = created;
  }
  // With two points in the list the new label is P3.
  std::string label = "P" + std::to_string(list->GetNumberOfFiducials() + 1);
  list->AddFiducialWithLabelXYZSelectedVisibility(label.c_str(), static_cast<float>(m->GetElement(0, 3)),
    static_cast<float>(m->GetElement(1, 3)), static_cast<float>(m->GetElement(2, 3)), 0, 1);
  return list->GetNumberOfFiducials();
}
