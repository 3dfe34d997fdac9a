#include "vtkXDOCModelNode.h"

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkObjectFactory.h>
#include <vtkPolyData.h>

vtkObjectFactoryNewMacro(vtkXDOCModelNode);

vtkXDOCModelNode::vtkXDOCModelNode()
{
  this->DataCallback = vtkCallbackCommand::New();
  this->DataCallback->SetClientData(this);
  this->DataCallback->SetCallback(&vtkXDOCModelNode::DataModifiedCallback);
}

vtkXDOCModelNode::~vtkXDOCModelNode()
{
  this->SetAndObservePolyData(nullptr);
  this->DataCallback->Delete();
}

void vtkXDOCModelNode::DataModifiedCallback(vtkObject*, unsigned long, void* clientData, void*)
{
  static_cast<vtkXDOCModelNode*>(clientData)->Modified();
}

void vtkXDOCModelNode::SetAndObservePolyData(vtkPolyData* polyData)
{
  if (polyData == this->PolyData)
  {
    return;
  }
  vtkPolyData* old = this->PolyData;
  if (polyData)
  {
    polyData->Register(this);
    polyData->AddObserver(vtkCommand::ModifiedEvent, this->DataCallback);
  }
  this->PolyData = polyData;
  if (old)
  {
    old->RemoveObserver(this->DataCallback);
    old->UnRegister(this);
  }
  this->Modified();
}

void vtkXDOCModelNode::Copy(vtkXDOCNode* node)
{
  this->Superclass::Copy(node);
  vtkXDOCModelNode* other = vtkXDOCModelNode::SafeDownCast(node);
  if (other && other != this && other->IsA(this->GetClassName()))
  {
    this->SetAndObservePolyData(other->GetPolyData());
  }
}

void vtkXDOCModelNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "PolyData: " << static_cast<void*>(this->PolyData) << "\n";
}
