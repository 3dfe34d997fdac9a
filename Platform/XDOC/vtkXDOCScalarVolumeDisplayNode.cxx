/*
 * Holds the window and level with which a scalar volume is shown, set by hand, from the volume or
 * from a scene file. Every route ends in SetWindowAndLevel, which checks both numbers and leaves
 * the AutoWindowLevel flag alone. SetWindow and SetLevel turn that flag off first, so a value set
 * by hand is not replaced by the next automatic pass.
 */
#include "vtkXDOCScalarVolumeDisplayNode.h"

#include "vtkXDOCScalarVolumeNode.h"
#include "vtkXDOCSceneFileFields.h"
#include "vtkXDOCStorageNode.h"

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>

#include <cmath>

vtkObjectFactoryNewMacro(vtkXDOCScalarVolumeDisplayNode);

vtkXDOCScalarVolumeDisplayNode::vtkXDOCScalarVolumeDisplayNode() = default;

vtkXDOCScalarVolumeDisplayNode::~vtkXDOCScalarVolumeDisplayNode() = default;

void vtkXDOCScalarVolumeDisplayNode::SetWindowAndLevel(double window, double level)
{
  // Written as !(window > 0) so that NaN is refused too. Bad input is ignored without a message;
  // both values change together under one ModifiedEvent.
  if (!(window > 0) || !std::isfinite(window) || !std::isfinite(level))
  {
    return;
  }
  if (window != this->Window || level != this->Level)
  {
    this->Window = window;
    this->Level = level;
    this->Modified();
  }
}

void vtkXDOCScalarVolumeDisplayNode::SetWindow(double window)
{
  if (!(window > 0) || !std::isfinite(window))
  {
    vtkErrorMacro(<< "SetWindow: the window must be a positive number, not " << window);
    return;
  }
  // The literal 0 selects the overload that sets the flag; nullptr would select the one that takes
  // a volume.
  this->SetAutoWindowLevel(0);
  this->SetWindowAndLevel(window, this->Level);
}

void vtkXDOCScalarVolumeDisplayNode::SetLevel(double level)
{
  if (!std::isfinite(level))
  {
    vtkErrorMacro(<< "SetLevel: the level must be a finite number");
    return;
  }
  this->SetAutoWindowLevel(0);
  this->SetWindowAndLevel(this->Window, level);
}

// Returns 0 and changes nothing when the flag is off or the volume has no scalars. Otherwise
// returns 1, even if the values stay the same.
int vtkXDOCScalarVolumeDisplayNode::SetAutoWindowLevel(vtkXDOCScalarVolumeNode* volume)
{
  if (!this->AutoWindowLevel || !volume || !volume->GetImageData() ||
    !volume->GetImageData()->GetPointData()->GetScalars())
  {
    return 0;
  }
  double width = 0;
  double center = 0;
  const char* w = volume->GetAttribute("DICOM.WindowWidth");
  const char* c = volume->GetAttribute("DICOM.WindowCenter");
  // The DICOM pair is used only when both texts parse and the width is positive; if either fails,
  // both values come from the scalar range instead.
  if (w && c && vtkXDOCStorageNode::ParseNumber(w, width) && vtkXDOCStorageNode::ParseNumber(c, center) &&
    width > 0)
  {
    this->SetWindowAndLevel(width, center);
    return 1;
  }
  double range[2];
  volume->GetImageData()->GetPointData()->GetScalars()->GetRange(range, 0);
  // Only the first component counts. A range of -1000 to 3000 gives window 4000 and level 1000; a
  // constant image of 5 gives window 1 and level 5, since a window of 0 would be refused.
  const double window = range[1] > range[0] ? range[1] - range[0] : 1;
  this->SetWindowAndLevel(window, 0.5 * (range[0] + range[1]));
  return 1;
}

void vtkXDOCScalarVolumeDisplayNode::Copy(vtkXDOCNode* node)
{
  this->Superclass::Copy(node);
  auto* other = vtkXDOCScalarVolumeDisplayNode::SafeDownCast(node);
  if (other && other != this && other->IsA(this->GetClassName()))
  {
    // Goes around SetWindow and SetLevel, which would turn off this node's flag and fire extra
    // events.
    this->SetWindowAndLevel(other->Window, other->Level);
    this->SetInterpolate(other->Interpolate);
    this->SetAutoWindowLevel(other->AutoWindowLevel);
  }
}

void vtkXDOCScalarVolumeDisplayNode::WriteSceneFileFields(vtkXDOCSceneFileWriteContext& out)
{
  this->Superclass::WriteSceneFileFields(out);
  out.Element("VolumeDisplay",
    { { "window", vtkXDOCStorageNode::FormatNumber(this->Window) },
      { "level", vtkXDOCStorageNode::FormatNumber(this->Level) },
      { "interpolate", std::to_string(this->Interpolate) },
      { "autoWindowLevel", std::to_string(this->AutoWindowLevel) } });
}

int vtkXDOCScalarVolumeDisplayNode::ReadSceneFileElement(
  const vtkXDOCSceneFileElement& element, vtkXDOCSceneFileReadContext& in)
{
  if (element.Name != "VolumeDisplay")
  {
    return this->Superclass::ReadSceneFileElement(element, in);
  }
  double window = 0;
  double level = 0;
  // Window and level are taken as a pair: if one is bad, both keep their present values and the
  // flags below are still read.
  if (vtkXDOCStorageNode::ParseNumber(element.Get("window"), window) && window > 0 &&
    vtkXDOCStorageNode::ParseNumber(element.Get("level"), level))
  {
    this->SetWindowAndLevel(window, level);
  }
  else
  {
    in.Problem(element.Line, "window and level are not a positive number and a number");
  }
  for (const char* name : { "interpolate", "autoWindowLevel" })
  {
    const std::string value = element.Get(name);
    // Each flag is judged by itself, so a bad one keeps its value and does not stop the other.
    if (value != "0" && value != "1")
    {
      in.Problem(element.Line, std::string(name) + " is not 0 or 1");
      continue;
    }
    std::string(name) == "interpolate" ? this->SetInterpolate(value == "1") : this->SetAutoWindowLevel(value == "1");
  }
  return 1;
}

void vtkXDOCScalarVolumeDisplayNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Window: " << this->Window << "\n";
  os << indent << "Level: " << this->Level << "\n";
  os << indent << "Interpolate: " << this->Interpolate << "\n";
  os << indent << "AutoWindowLevel: " << this->AutoWindowLevel << "\n";
}
