/*
 * Stores labelled points in a vector and gives access to them by index, firing ModifiedEvent when
 * a method here changes them. The accessors check the index against the current size first, so a
 * bad index never reaches the vector. Flags are reduced to 0 or 1 before they are stored or
 * compared. For a scene save, a list without a storage node is given a CSV one.
 */
#include "vtkXDOCFiducialListNode.h"

#include "vtkXDOCFiducialListStorageNode.h"

#include <vtkObjectFactory.h>

vtkObjectFactoryNewMacro(vtkXDOCFiducialListNode);

vtkXDOCFiducialListNode::vtkXDOCFiducialListNode() = default;

vtkXDOCFiducialListNode::~vtkXDOCFiducialListNode() = default;

void vtkXDOCFiducialListNode::Copy(vtkXDOCNode* node)
{
  this->Superclass::Copy(node);
  vtkXDOCFiducialListNode* other = vtkXDOCFiducialListNode::SafeDownCast(node);
  if (other && other != this && other->IsA(this->GetClassName()))
  {
    // Replaces the whole list without comparing, so ModifiedEvent fires even when both lists were
    // equal.
    this->Fiducials = other->Fiducials;
    this->Modified();
  }
}

void vtkXDOCFiducialListNode::RemoveAllFiducials()
{
  if (this->Fiducials.empty())
  {
    return;
  }
  this->Fiducials.clear();
  this->Modified();
}

void vtkXDOCFiducialListNode::RemoveFiducial(int n)
{
  if (n < 0 || n >= this->GetNumberOfFiducials())
  {
    return;
  }
  // Later fiducials move down by one: after removing 1 from a list of 3, the former 2 is found at
  // 1. A loop that removes several should run from the end.
  this->Fiducials.erase(this->Fiducials.begin() + n);
  this->Modified();
}

int vtkXDOCFiducialListNode::AddFiducialWithLabelXYZSelectedVisibility(
  const char* label, float x, float y, float z, int selected, int visibility)
{
  Fiducial f;
  f.Label = label ? label : "";
  f.XYZ[0] = x;
  f.XYZ[1] = y;
  f.XYZ[2] = z;
  f.Selected = selected ? 1 : 0;
  f.Visibility = visibility ? 1 : 0;
  this->Fiducials.push_back(f);
  this->Modified();
  // The new entry is last, so its index is the new size less one: 0 for the first fiducial.
  return this->GetNumberOfFiducials() - 1;
}

int vtkXDOCFiducialListNode::GetNumberOfFiducials()
{
  return static_cast<int>(this->Fiducials.size());
}

float* vtkXDOCFiducialListNode::GetNthFiducialXYZ(int n)
{
  if (n < 0 || n >= this->GetNumberOfFiducials())
  {
    return nullptr;
  }
  // Writing through this pointer changes the point without a ModifiedEvent; SetNthFiducialXYZ
  // fires it.
  return this->Fiducials[n].XYZ;
}

int vtkXDOCFiducialListNode::SetNthFiducialXYZ(int n, float x, float y, float z)
{
  if (n < 0 || n >= this->GetNumberOfFiducials())
  {
    return 0;
  }
  float* xyz = this->Fiducials[n].XYZ;
  if (xyz[0] != x || xyz[1] != y || xyz[2] != z)
  {
    xyz[0] = x;
    xyz[1] = y;
    xyz[2] = z;
    this->Modified();
  }
  // The result tells whether the index was valid, not whether the point moved.
  return 1;
}

const char* vtkXDOCFiducialListNode::GetNthFiducialLabelText(int n)
{
  if (n < 0 || n >= this->GetNumberOfFiducials())
  {
    return nullptr;
  }
  return this->Fiducials[n].Label.c_str();
}

int vtkXDOCFiducialListNode::SetNthFiducialLabelText(int n, const char* label)
{
  if (n < 0 || n >= this->GetNumberOfFiducials())
  {
    return 0;
  }
  std::string text = label ? label : "";
  if (this->Fiducials[n].Label != text)
  {
    this->Fiducials[n].Label = text;
    this->Modified();
  }
  return 1;
}

int vtkXDOCFiducialListNode::GetNthFiducialSelected(int n)
{
  if (n < 0 || n >= this->GetNumberOfFiducials())
  {
    return 0;
  }
  return this->Fiducials[n].Selected;
}

int vtkXDOCFiducialListNode::SetNthFiducialSelected(int n, int selected)
{
  if (n < 0 || n >= this->GetNumberOfFiducials())
  {
    return 0;
  }
  // Reduced before the comparison, so passing 5 to a fiducial that is already selected stores
  // nothing and fires no event.
  int value = selected ? 1 : 0;
  if (this->Fiducials[n].Selected != value)
  {
    this->Fiducials[n].Selected = value;
    this->Modified();
  }
  return 1;
}

int vtkXDOCFiducialListNode::GetNthFiducialVisibility(int n)
{
  if (n < 0 || n >= this->GetNumberOfFiducials())
  {
    // The same 0 stands for a hidden fiducial and for a bad index; callers that must tell them
    // apart need GetNumberOfFiducials.
    return 0;
  }
  return this->Fiducials[n].Visibility;
}

int vtkXDOCFiducialListNode::SetNthFiducialVisibility(int n, int visibility)
{
  if (n < 0 || n >= this->GetNumberOfFiducials())
  {
    return 0;
  }
  int value = visibility ? 1 : 0;
  if (this->Fiducials[n].Visibility != value)
  {
    this->Fiducials[n].Visibility = value;
    this->Modified();
  }
  return 1;
}

vtkXDOCStorageNode* vtkXDOCFiducialListNode::NewSceneDataStorageNode(std::string& extension)
{
  if (this->GetNumberOfStorageNodes() > 0)
  {
    return this->Superclass::NewSceneDataStorageNode(extension);
  }
  extension = ".csv";
  // New hands its reference to the caller, who has to release it.
  return vtkXDOCFiducialListStorageNode::New();
}

void vtkXDOCFiducialListNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "NumberOfFiducials: " << this->GetNumberOfFiducials() << "\n";
  for (const Fiducial& f : this->Fiducials)
  {
    os << indent.GetNextIndent() << f.Label << " (" << f.XYZ[0] << ", " << f.XYZ[1] << ", "
       << f.XYZ[2] << ") selected " << f.Selected << " visibility " << f.Visibility << "\n";
  }
}
