/*
 * Carries out the scene side of probe collection: emptying a fiducial list, adding one labelled
 * point to it, and reading the probe position from a transform node. Each of these calls takes a
 * node ID and resolves it again, so no node pointer or measurement is held between calls.
 * Replacing a list's content takes one ResetAllFiducials call followed by one AddFiducial call per
 * point. A null ID returns silently, while an ID that yields no suitable node reports an error and
 * changes nothing.
 */
#include "vtkProbePointsLogic.h"

#include "vtkOstrelApplicationLogic.h"
#include "vtkXDOCFiducialListNode.h"
#include "vtkXDOCLinearTransformNode.h"
#include "vtkXDOCScene.h"

#include <vtkCallbackCommand.h>
#include <vtkMatrix4x4.h>
#include <vtkObjectFactory.h>

vtkObjectFactoryNewMacro(vtkProbePointsLogic);

namespace
{
const char* const ProbePointsLogicRevision = "$Revision: 1.9.12.1 $";

// Nodes are looked up in the application logic's scene at every call; the
// logic's own scene member is not used.
vtkXDOCNode* FindNode(vtkProbePointsLogic* logic, const char* id)
{
  vtkOstrelApplicationLogic* app = logic->GetApplicationLogic();
  // A missing application logic or scene gives null, just as an unknown ID does, so callers need a
  // single check.
  vtkXDOCScene* scene = app ? app->GetXDOCScene() : nullptr;
  return scene ? scene->GetNodeByID(id) : nullptr;
}
}

vtkProbePointsLogic::vtkProbePointsLogic()
{
  this->DataCallbackCommand = vtkCallbackCommand::New();
  // The command keeps a plain pointer without a reference, so it must not fire once this object is
  // destroyed.
  this->DataCallbackCommand->SetClientData(this);
  this->DataCallbackCommand->SetCallback(&vtkProbePointsLogic::DataCallback);
}

vtkProbePointsLogic::~vtkProbePointsLogic()
{
  if (this->DataCallbackCommand)
  {
    this->DataCallbackCommand->Delete();
    this->DataCallbackCommand = nullptr;
  }
}

void vtkProbePointsLogic::PrintSelf(ostream& os, vtkIndent indent)
{
  this->vtkObject::PrintSelf(os, indent);
  os << indent << "vtkProbePointsLogic:             " << this->GetClassName() << "\n";
}

void vtkProbePointsLogic::CollectRevisions(ostream& os)
{
  this->Superclass::CollectRevisions(os);
  os << "vtkProbePointsLogic " << ProbePointsLogicRevision << "\n";
}

void vtkProbePointsLogic::DataCallback(vtkObject*, unsigned long, void* clientData, void*)
{
  auto* self = static_cast<vtkProbePointsLogic*>(clientData);
  if (self)
  {
    // Prints only while debugging is switched on for the object.
    vtkDebugWithObjectMacro(self, << "In vtkProbePointsLogic DataCallback");
  }
}

void vtkProbePointsLogic::UpdateAll() {}

void vtkProbePointsLogic::ResetAllFiducials(const char* ID)
{
  if (!ID)
  {
    return;
  }
  // SafeDownCast also gives null for a node of another type, so a transform's ID ends in the same
  // error as an unknown one.
  vtkXDOCFiducialListNode* list = vtkXDOCFiducialListNode::SafeDownCast(FindNode(this, ID));
  if (!list)
  {
    vtkErrorMacro("ProbePointsLogic: The fiducial list node doesn't exist.");
    return;
  }
  list->RemoveAllFiducials();
}

void vtkProbePointsLogic::AddFiducial(const char* ID, char* name, float x, float y, float z)
{
  if (!ID)
  {
    return;
  }
  vtkXDOCFiducialListNode* list = vtkXDOCFiducialListNode::SafeDownCast(FindNode(this, ID));
  if (!list)
  {
    vtkErrorMacro("ProbePointsLogic: The fiducial list node doesn't exist.");
    return;
  }
  // The trailing 0 and 1 add the point unselected and visible.
  list->AddFiducialWithLabelXYZSelectedVisibility(name, x, y, z, 0, 1);
}

// The outputs are written only on success and nothing is returned, so callers should initialise
// them to notice a failure; the three pointers must not be null. A matrix whose last column is
// (12.5, -3, 40, 1) gives x = 12.5, y = -3, z = 40, whatever its rotation. The position is
// relative to the transform's parent; transforms further up are not applied here.
void vtkProbePointsLogic::GetNewFiducialMeasure(const char* ID, float* x, float* y, float* z)
{
  if (!ID)
  {
    return;
  }
  vtkXDOCLinearTransformNode* transform =
    vtkXDOCLinearTransformNode::SafeDownCast(FindNode(this, ID));
  if (!transform)
  {
    vtkErrorMacro("ProbePointsLogic: The tracker transform node doesn't exist.");
    return;
  }
  // The probe point is the origin of the tracked pose: the translation column.
  // The matrix is asked for afresh for each coordinate.
  *x = static_cast<float>(transform->GetMatrixTransformToParent()->GetElement(0, 3));
  *y = static_cast<float>(transform->GetMatrixTransformToParent()->GetElement(1, 3));
  *z = static_cast<float>(transform->GetMatrixTransformToParent()->GetElement(2, 3));
}
