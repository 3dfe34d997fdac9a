/*
 * Links a node to its display nodes through a list of ID strings, and resolves an ID to a node
 * only when GetNthDisplayNode asks the scene. The list is written to scene files as references
 * with the role "display", and SetSceneFileReference rebuilds it by appending one target at a
 * time. List order therefore matters: entry 0 is what GetDisplayNodeID returns.
 */
#include "vtkXDOCDisplayableNode.h"

#include "vtkXDOCScene.h"
#include "vtkXDOCSceneFileFields.h"
#include "vtkXDOCDisplayNode.h"

#include <vtkObjectFactory.h>

vtkObjectFactoryNewMacro(vtkXDOCDisplayableNode);

vtkXDOCDisplayableNode::vtkXDOCDisplayableNode() = default;

vtkXDOCDisplayableNode::~vtkXDOCDisplayableNode() = default;

void vtkXDOCDisplayableNode::Copy(vtkXDOCNode* node)
{
  this->Superclass::Copy(node);
  vtkXDOCDisplayableNode* other = vtkXDOCDisplayableNode::SafeDownCast(node);
  if (other && other != this && other->IsA(this->GetClassName()) &&
    other->DisplayNodeIDs != this->DisplayNodeIDs)
  {
    this->DisplayNodeIDs = other->DisplayNodeIDs;
    this->Modified();
  }
}

void vtkXDOCDisplayableNode::SetAndObserveDisplayNodeID(const char* displayNodeID)
{
  // The ID is copied before the list is replaced, so an argument obtained from GetNthDisplayNodeID
  // stays readable. Given "A", a list of A and B shrinks to A, while a list of just A fires
  // nothing.
  std::vector<std::string> ids;
  if (displayNodeID && *displayNodeID)
  {
    ids.emplace_back(displayNodeID);
  }
  if (ids != this->DisplayNodeIDs)
  {
    this->DisplayNodeIDs = ids;
    this->Modified();
  }
}

void vtkXDOCDisplayableNode::AddAndObserveDisplayNodeID(const char* displayNodeID)
{
  if (!displayNodeID || !*displayNodeID)
  {
    return;
  }
  // Duplicates are not filtered: adding an ID twice gives two entries.
  this->DisplayNodeIDs.emplace_back(displayNodeID);
  this->Modified();
}

int vtkXDOCDisplayableNode::GetNumberOfDisplayNodes()
{
  return static_cast<int>(this->DisplayNodeIDs.size());
}

const char* vtkXDOCDisplayableNode::GetNthDisplayNodeID(int n)
{
  if (n < 0 || n >= this->GetNumberOfDisplayNodes())
  {
    return nullptr;
  }
  // Points into the stored string, so it must not be kept across a change of the list.
  return this->DisplayNodeIDs[n].c_str();
}

vtkXDOCDisplayNode* vtkXDOCDisplayableNode::GetNthDisplayNode(int n)
{
  const char* id = this->GetNthDisplayNodeID(n);
  if (!id || !this->Scene)
  {
    return nullptr;
  }
  return vtkXDOCDisplayNode::SafeDownCast(this->Scene->GetNodeByID(id));
}

void vtkXDOCDisplayableNode::WriteSceneFileFields(vtkXDOCSceneFileWriteContext& out)
{
  this->Superclass::WriteSceneFileFields(out);
  for (const std::string& id : this->DisplayNodeIDs)
  {
    out.Reference("display", id.c_str());
  }
}

int vtkXDOCDisplayableNode::SetSceneFileReference(const std::string& role, vtkXDOCNode* target, std::string& why)
{
  // A null target or one of another type fails the cast and goes to the superclass, like a foreign
  // role.
  if (role != "display" || !vtkXDOCDisplayNode::SafeDownCast(target))
  {
    return this->Superclass::SetSceneFileReference(role, target, why);
  }
  this->AddAndObserveDisplayNodeID(target->GetID());
  return 1;
}

void vtkXDOCDisplayableNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  for (const auto& id : this->DisplayNodeIDs)
  {
    os << indent << "DisplayNodeID: " << id << "\n";
  }
}
