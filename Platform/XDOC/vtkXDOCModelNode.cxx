/*
 * Keeps one polygon data pointer, changed in a single setter that moves the observation and fires
 * Modified; the destructor calls it with null to let go, and Copy calls it with the other node's
 * data.
 */
#include "vtkXDOCModelNode.h"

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
  // Also covers null on null, so destroying an empty node does nothing more here.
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
    this->SetAndObservePolyData(other->GetPolyData());
  }
}

void vtkXDOCModelNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "PolyData: " << static_cast<void*>(this->PolyData) << "\n";
}
