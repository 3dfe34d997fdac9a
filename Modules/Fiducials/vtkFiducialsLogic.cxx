/*
 * Carries out edits of fiducial lists, which are looked up by node ID in this logic's scene. The
 * public operations clear ErrorText, find the list and check the arguments, and only then open a
 * history step, save the nodes involved and change them; that order keeps a refused edit free of
 * both changes and steps. Refusals go through Fail, whose reason stays in ErrorText until the next
 * operation clears it. Points are addressed by zero-based index, so an index kept by a caller may
 * name another point after a removal or a reorder.
 */
#include "vtkFiducialsLogic.h"

#include "vtkOstrelApplicationLogic.h"
#include "vtkXDOCFiducialListNode.h"
#include "vtkXDOCScene.h"
#include "vtkXDOCSceneHistory.h"

#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkSmartPointer.h>

#include <cmath>
#include <vector>

vtkObjectFactoryNewMacro(vtkFiducialsLogic);

namespace
{
const char* const Revision = "$Revision: 1.0 $";

/** Opens a step of the history on construction and closes it when it goes. */
class Step
{
public:
  Step(vtkXDOCSceneHistory* history, const char* name)
    : History(history)
  {
    // A null history is allowed: the edit then goes ahead unrecorded.
    if (this->History)
    {
      this->History->BeginStep(name);
    }
  }
  // Runs when the operation's scope ends, after its return expression has been evaluated, so the
  // append in AddFiducial's return statement still falls inside the step.
  ~Step()
  {
    if (this->History)
    {
      this->History->EndStep();
    }
  }
  // Operations call this before they change the node or the scene; a move between lists calls it
  // for both lists within one step.
  void Save(vtkXDOCNode* node)
  {
    if (this->History)
    {
      this->History->SaveNode(node);
    }
  }
  // A copy would end the same step a second time.
  Step(const Step&) = delete;
  Step& operator=(const Step&) = delete;

private:
  vtkXDOCSceneHistory* History;
};
}

vtkFiducialsLogic::vtkFiducialsLogic() = default;

vtkFiducialsLogic::~vtkFiducialsLogic() = default;

void vtkFiducialsLogic::CollectRevisions(ostream& os)
{
  this->Superclass::CollectRevisions(os);
  os << "vtkFiducialsLogic " << Revision << "\n";
}

// Returns false so that a check can refuse in one statement; in the operations that return int
// this becomes 0. AddFiducial returns -1 itself, because 0 is a valid index there.
bool vtkFiducialsLogic::Fail(const std::string& why)
{
  this->ErrorText = why;
  return false;
}

vtkXDOCSceneHistory* vtkFiducialsLogic::History()
{
  vtkOstrelApplicationLogic* app = this->GetApplicationLogic();
  // The application logic's history is used only when both logics work on the same scene;
  // otherwise the answer is null and Step does nothing.
  return app && app->GetXDOCScene() == this->GetXDOCScene() ? app->GetSceneHistory() : nullptr;
}

vtkXDOCFiducialListNode* vtkFiducialsLogic::ListWith(const char* listID, int n)
{
  vtkXDOCFiducialListNode* list = this->List(listID);
  // When List has failed, the reason it gave is kept. The message counts from one: index 4 in a
  // list of four points is reported as fiducial 5.
  if (list && (n < 0 || n >= list->GetNumberOfFiducials()))
  {
    this->Fail("no fiducial " + std::to_string(n + 1) + " in the list");
    return nullptr;
  }
  return list;
}

vtkXDOCFiducialListNode* vtkFiducialsLogic::List(const char* listID)
{
  vtkXDOCScene* scene = this->GetXDOCScene();
  if (!scene)
  {
    this->Fail("no scene");
    return nullptr;
  }
  // The cast gives null for an unknown ID and also for a node of another class, so both are
  // refused alike.
  auto* list = vtkXDOCFiducialListNode::SafeDownCast(scene->GetNodeByID(listID));
  if (!list)
  {
    this->Fail(std::string("no fiducial list ") + (listID ? listID : "(none)"));
  }
  return list;
}

// Compares labels exactly, so "F1" and "f1" may share a list. The point at index except is
// skipped, which lets an edited point keep its own label; -1 matches no index and is passed when a
// point is to be appended. The list must not be null.
bool vtkFiducialsLogic::CheckLabel(vtkXDOCFiducialListNode* list, const char* label, int except)
{
  if (!label || !*label)
  {
    return this->Fail("a fiducial needs a label");
  }
  for (int i = 0; i < list->GetNumberOfFiducials(); ++i)
  {
    const char* other = list->GetNthFiducialLabelText(i);
    if (i != except && other && std::string(other) == label)
    {
      return this->Fail(std::string("the list already has a fiducial \"") + label + "\"");
    }
  }
  return true;
}

bool vtkFiducialsLogic::CheckPoint(double x, double y, double z)
{
  // The list keeps floats: a finite double beyond their range would turn into inf.
  const double limit = 3.0e38;
  for (double v : { x, y, z })
  {
    // The isfinite test is needed for NaN, which compares false with the limit. A finite value
    // such as 1e39 is caught by the second test.
    if (!std::isfinite(v) || std::fabs(v) > limit)
    {
      return this->Fail("a fiducial's coordinates must be finite numbers");
    }
  }
  return true;
}

const char* vtkFiducialsLogic::CreateList(const char* name)
{
  this->ErrorText.clear();
  vtkXDOCScene* scene = this->GetXDOCScene();
  if (!scene)
  {
    this->Fail("no scene");
    return nullptr;
  }
  if (!name || !*name)
  {
    this->Fail("a list needs a name");
    return nullptr;
  }
  vtkNew<vtkXDOCFiducialListNode> list;
  list->SetName(name);
  Step step(this->History(), "New fiducial list");
  step.Save(list);
  scene->AddNode(list);
  // The ID is kept in a member because the caller gets a bare pointer; the next successful
  // CreateList overwrites that text.
  this->LastID = list->GetID();
  return this->LastID.c_str();
}

int vtkFiducialsLogic::DeleteList(const char* listID)
{
  this->ErrorText.clear();
  vtkXDOCFiducialListNode* list = this->List(listID);
  if (!list)
  {
    return 0;
  }
  Step step(this->History(), "Delete fiducial list");
  step.Save(list);
  this->GetXDOCScene()->RemoveNode(list);
  return 1;
}

int vtkFiducialsLogic::RenameList(const char* listID, const char* name)
{
  this->ErrorText.clear();
  vtkXDOCFiducialListNode* list = this->List(listID);
  if (!list)
  {
    return 0;
  }
  // Only an empty name is refused. Two lists may bear the same name, since they are found by ID.
  if (!name || !*name)
  {
    return this->Fail("a list needs a name");
  }
  Step step(this->History(), "Rename fiducial list");
  step.Save(list);
  list->SetName(name);
  return 1;
}

int vtkFiducialsLogic::AddFiducial(const char* listID, const char* label, double x, double y, double z)
{
  this->ErrorText.clear();
  vtkXDOCFiducialListNode* list = this->List(listID);
  // The order matters: CheckLabel reads the list, so it may run only once the list is known to
  // exist.
  if (!list || !this->CheckLabel(list, label, -1) || !this->CheckPoint(x, y, z))
  {
    return -1;
  }
  Step step(this->History(), "Add fiducial");
  step.Save(list);
  return list->AddFiducialWithLabelXYZSelectedVisibility(
    label, static_cast<float>(x), static_cast<float>(y), static_cast<float>(z), 0, 1);
}

int vtkFiducialsLogic::SetFiducial(const char* listID, int n, const char* label, double x, double y,
  double z, int selected, int visible)
{
  this->ErrorText.clear();
  vtkXDOCFiducialListNode* list = this->ListWith(listID, n);
  if (!list)
  {
    return 0;
  }
  if (!this->CheckLabel(list, label, n) || !this->CheckPoint(x, y, z))
  {
    return 0;
  }
  const float* p = list->GetNthFiducialXYZ(n);
  // Coordinates are compared after narrowing to float, as they are stored: a typed 0.1 equals the
  // stored 0.1f, while the double 0.1 would not. The flags are reduced to 0 or 1 for the same
  // reason.
  const bool same = std::string(list->GetNthFiducialLabelText(n)) == label &&
    p[0] == static_cast<float>(x) && p[1] == static_cast<float>(y) && p[2] == static_cast<float>(z) &&
    list->GetNthFiducialSelected(n) == (selected ? 1 : 0) &&
    list->GetNthFiducialVisibility(n) == (visible ? 1 : 0);
  if (same)
  {
    // Nothing to undo.
    return 1;
  }
  Step step(this->History(), "Edit fiducial");
  step.Save(list);
  list->SetNthFiducialLabelText(n, label);
  list->SetNthFiducialXYZ(n, static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
  list->SetNthFiducialSelected(n, selected ? 1 : 0);
  list->SetNthFiducialVisibility(n, visible ? 1 : 0);
  return 1;
}

int vtkFiducialsLogic::RemoveFiducial(const char* listID, int n)
{
  this->ErrorText.clear();
  vtkXDOCFiducialListNode* list = this->ListWith(listID, n);
  if (!list)
  {
    return 0;
  }
  Step step(this->History(), "Delete fiducial");
  step.Save(list);
  list->RemoveFiducial(n);
  return 1;
}

void vtkFiducialsLogic::Reorder(vtkXDOCFiducialListNode* list, const int* order, int count)
{
  // Built aside and copied back, so that observers see one change.
  vtkSmartPointer<vtkXDOCFiducialListNode> copy;
  copy.TakeReference(vtkXDOCFiducialListNode::SafeDownCast(list->NewInstance()));
  // Starting from a full copy lets the final copy back return the list's other copied attributes
  // along with the points; only the points are emptied and refilled.
  copy->Copy(list);
  copy->RemoveAllFiducials();
  for (int i = 0; i < count; ++i)
  {
    const int k = order[i];
    const float* p = list->GetNthFiducialXYZ(k);
    copy->AddFiducialWithLabelXYZSelectedVisibility(list->GetNthFiducialLabelText(k), p[0], p[1], p[2],
      list->GetNthFiducialSelected(k), list->GetNthFiducialVisibility(k));
  }
  list->Copy(copy);
}

int vtkFiducialsLogic::ReorderFiducial(const char* listID, int n, int to)
{
  this->ErrorText.clear();
  vtkXDOCFiducialListNode* list = this->List(listID);
  if (!list)
  {
    return 0;
  }
  const int count = list->GetNumberOfFiducials();
  if (n < 0 || n >= count || to < 0 || to >= count)
  {
    return this->Fail("no such position in the list");
  }
  if (n == to)
  {
    return 1;
  }
  std::vector<int> order;
  for (int i = 0; i < count; ++i)
  {
    if (i != n)
    {
      order.push_back(i);
    }
  }
  // The vector holds the other count - 1 indices, so to may equal its size and insert at the end.
  // With four points, n = 0 and to = 2, the rest is 1 2 3 and the order becomes 1 2 0 3, which
  // puts the point at index 2 of the result.
  order.insert(order.begin() + to, n);
  Step step(this->History(), "Reorder fiducials");
  step.Save(list);
  this->Reorder(list, order.data(), count);
  return 1;
}

int vtkFiducialsLogic::MoveFiducialToList(const char* listID, int n, const char* otherListID)
{
  this->ErrorText.clear();
  vtkXDOCFiducialListNode* list = this->ListWith(listID, n);
  vtkXDOCFiducialListNode* other = list ? this->List(otherListID) : nullptr;
  if (!list || !other)
  {
    return 0;
  }
  if (other == list)
  {
    return this->Fail("the fiducial is in that list already");
  }
  const std::string label = list->GetNthFiducialLabelText(n);
  if (!this->CheckLabel(other, label.c_str(), -1))
  {
    return 0;
  }
  const float* p = list->GetNthFiducialXYZ(n);
  // Label and position are copied out of the source list, so the append does not depend on
  // pointers into it.
  const float xyz[3] = { p[0], p[1], p[2] };
  Step step(this->History(), "Move fiducial to list");
  step.Save(list);
  step.Save(other);
  other->AddFiducialWithLabelXYZSelectedVisibility(label.c_str(), xyz[0], xyz[1], xyz[2],
    list->GetNthFiducialSelected(n), list->GetNthFiducialVisibility(n));
  // Removal comes last, because the flags are read from index n in the call above.
  list->RemoveFiducial(n);
  return 1;
}

void vtkFiducialsLogic::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "ErrorText: " << this->ErrorText << "\n";
}
