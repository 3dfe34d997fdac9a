/*
 * Keeps the display settings and one polygon data reference; each change of that reference here,
 * its release in the destructor included, goes through SetAndObservePolyData, so reference and
 * observer stay in step.
 */
#include "vtkXDOCDisplayNode.h"

#include <vtkObjectFactory.h>
#include <vtkPolyData.h>

vtkObjectFactoryNewMacro(vtkXDOCDisplayNode);

vtkXDOCDisplayNode::vtkXDOCDisplayNode() = default;

vtkXDOCDisplayNode::~vtkXDOCDisplayNode()
{
  this->SetAndObservePolyData(nullptr);
}

void vtkXDOCDisplayNode::SetAndObservePolyData(vtkPolyData* polyData)
{
  if (polyData == this->PolyData)
  {
    return;
  }
  vtkPolyData* old = this->PolyData;
  this->PolyData = polyData;
  // The member already holds the new pointer at this point, so code that runs during the swap gets
  // the new data from GetPolyData().
  this->ReplaceObservedContent(old, polyData);
  this->Modified();
}

void vtkXDOCDisplayNode::Copy(vtkXDOCNode* node)
{
  this->Superclass::Copy(node);
  vtkXDOCDisplayNode* other = vtkXDOCDisplayNode::SafeDownCast(node);
  if (other && other != this && other->IsA(this->GetClassName()))
  {
    // Each setter compares first, so equal settings add no event, while several differing ones
    // call Modified() once each.
    this->SetVisibility(other->GetVisibility());
    this->SetBackfaceCulling(other->GetBackfaceCulling());
    this->SetColor(other->GetColor());
    this->SetAndObservePolyData(other->GetPolyData());
  }
}

void vtkXDOCDisplayNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "PolyData: " << static_cast<void*>(this->PolyData) << "\n";
  os << indent << "Visibility: " << this->Visibility << "\n";
  os << indent << "BackfaceCulling: " << this->BackfaceCulling << "\n";
  os << indent << "Color: (" << this->Color[0] << ", " << this->Color[1] << ", " << this->Color[2]
     << ")\n";
}
