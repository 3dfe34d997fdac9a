/*
 * Ties a model to its polygon data and hands that data to storage and display nodes. Each change
 * of the pointer goes through SetAndObservePolyData, which keeps reference, observation and
 * ModifiedEvent in step. The scene methods do nothing for a model without data.
 */
#include "vtkXDOCModelNode.h"

#include "vtkXDOCDisplayNode.h"
#include "vtkXDOCModelStorageNode.h"

#include <vtkObjectFactory.h>
#include <vtkPolyData.h>

vtkObjectFactoryNewMacro(vtkXDOCModelNode);

vtkXDOCModelNode::vtkXDOCModelNode() = default;

vtkXDOCModelNode::~vtkXDOCModelNode()
{
  this->SetAndObservePolyData(nullptr);
}

void vtkXDOCModelNode::SetAndObservePolyData(vtkPolyData* polyData)
{
  if (polyData == this->PolyData)
  {
    return;
  }
  vtkPolyData* old = this->PolyData;
  this->PolyData = polyData;
  this->ReplaceObservedContent(old, polyData);
  this->Modified();
}

void vtkXDOCModelNode::Copy(vtkXDOCNode* node)
{
  this->Superclass::Copy(node);
  vtkXDOCModelNode* other = vtkXDOCModelNode::SafeDownCast(node);
  if (other && other != this && other->IsA(this->GetClassName()))
  {
    // The data object is shared, so a later change to it shows in both models; a source without
    // data clears this one's.
    this->SetAndObservePolyData(other->GetPolyData());
  }
}

vtkXDOCStorageNode* vtkXDOCModelNode::NewSceneDataStorageNode(std::string& extension)
{
  if (!this->PolyData)
  {
    return nullptr;
  }
  vtkXDOCStorageNode* own = this->GetNthStorageNode(0);
  extension = ".vtp";
  // A model read from .obj is saved as .vtp, since .obj can be read but not written; one from .stl
  // stays .stl.
  if (vtkXDOCModelStorageNode::SafeDownCast(own) && own->GetFileName() &&
    vtkXDOCModelStorageNode::CanWriteExtension(own->GetFileName()))
  {
    extension = own->GetFileExtension();
  }
  return vtkXDOCModelStorageNode::New();
}

void vtkXDOCModelNode::SceneFileRead()
{
  if (!this->PolyData)
  {
    return;
  }
  for (int k = 0; k < this->GetNumberOfDisplayNodes(); ++k)
  {
    vtkXDOCDisplayNode* display = this->GetNthDisplayNode(k);
    // A display node that already has data of its own keeps it.
    if (display && !display->GetPolyData())
    {
      display->SetAndObservePolyData(this->PolyData);
    }
  }
}

void vtkXDOCModelNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "PolyData: " << static_cast<void*>(this->PolyData) << "\n";
}
