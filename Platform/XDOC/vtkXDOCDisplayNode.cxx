/*
 * Keeps the look of a shown object together with its polygon data, and carries the look through
 * copying and scene files. Copy and ReadSceneFileElement go through the setters, so an unchanged
 * value fires no ModifiedEvent. WriteSceneFileFields and ReadSceneFileElement form a pair that
 * must agree on the Display element and its attribute names; the polygon data is not part of it.
 */
#include "vtkXDOCDisplayNode.h"

#include "vtkXDOCSceneFileFields.h"
#include "vtkXDOCStorageNode.h"

#include <vtkObjectFactory.h>
#include <vtkPolyData.h>

#include <sstream>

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
  // The old pointer is kept aside because the field must already be replaced when
  // ReplaceObservedContent gets both; no reference is counted in this method itself.
  this->PolyData = polyData;
  this->ReplaceObservedContent(old, polyData);
  this->Modified();
}

void vtkXDOCDisplayNode::Copy(vtkXDOCNode* node)
{
  this->Superclass::Copy(node);
  vtkXDOCDisplayNode* other = vtkXDOCDisplayNode::SafeDownCast(node);
  // Accepts a source of this node's class or one derived from it; for any other, only the
  // superclass's Copy has run.
  if (other && other != this && other->IsA(this->GetClassName()))
  {
    this->SetVisibility(other->GetVisibility());
    this->SetBackfaceCulling(other->GetBackfaceCulling());
    this->SetColor(other->GetColor());
    this->SetAndObservePolyData(other->GetPolyData());
  }
}

void vtkXDOCDisplayNode::WriteSceneFileFields(vtkXDOCSceneFileWriteContext& out)
{
  this->Superclass::WriteSceneFileFields(out);
  const double* c = this->Color;
  out.Element("Display",
    { { "visibility", std::to_string(this->Visibility) },
      { "backfaceCulling", std::to_string(this->BackfaceCulling) },
      { "color",
        vtkXDOCStorageNode::FormatNumber(c[0]) + " " + vtkXDOCStorageNode::FormatNumber(c[1]) + " " +
          vtkXDOCStorageNode::FormatNumber(c[2]) } });
}

int vtkXDOCDisplayNode::ReadSceneFileElement(const vtkXDOCSceneFileElement& element, vtkXDOCSceneFileReadContext& in)
{
  if (element.Name != "Display")
  {
    return this->Superclass::ReadSceneFileElement(element, in);
  }
  auto flag = [&](const char* name, void (vtkXDOCDisplayNode::*set)(int)) {
    const std::string value = element.Get(name);
    // The text must match exactly, since the clamping setter would turn a 7 into 1 without a
    // report.
    if (value == "0" || value == "1")
    {
      (this->*set)(value == "1");
    }
    else
    {
      in.Problem(in.NodeLine, std::string(name) + " is not 0 or 1");
    }
  };
  flag("visibility", &vtkXDOCDisplayNode::SetVisibility);
  flag("backfaceCulling", &vtkXDOCDisplayNode::SetBackfaceCulling);
  std::istringstream words(element.Get("color"));
  std::string w[3];
  double c[3];
  if ((words >> w[0] >> w[1] >> w[2]) && vtkXDOCStorageNode::ParseNumber(w[0], c[0]) &&
    vtkXDOCStorageNode::ParseNumber(w[1], c[1]) && vtkXDOCStorageNode::ParseNumber(w[2], c[2]))
  {
    // Reached only once all three words have parsed, so "0.5 0.5 x" leaves the whole color as it
    // was.
    this->SetColor(c);
  }
  else
  {
    in.Problem(in.NodeLine, "color is not three numbers");
  }
  return 1;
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
