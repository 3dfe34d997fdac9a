/*
 * Holds a volume's voxels and their placement matrix, and carries both through copying, scene
 * files and world-space queries. A new matrix, whether from a caller, another volume or a scene
 * file, passes CheckMatrix and is then written into the one matrix object the node owns and
 * observes, so a refused matrix leaves the old one untouched. Images are swapped through
 * SetAndObserveImageData, which moves the observation along with the pointer.
 */
#include "vtkXDOCScalarVolumeNode.h"

#include "vtkXDOCSceneFileFields.h"
#include "vtkXDOCStorageNode.h"
#include "vtkXDOCVolumeStorageNode.h"
#include "vtkXDOCTransformNode.h"

#include <vtkImageData.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>

#include <cmath>
#include <sstream>

vtkObjectFactoryNewMacro(vtkXDOCScalarVolumeNode);

vtkXDOCScalarVolumeNode::vtkXDOCScalarVolumeNode()
{
  // The local reference ends with this constructor; the one taken by ReplaceObservedContent keeps
  // the matrix alive until the destructor gives it up.
  vtkNew<vtkMatrix4x4> identity;
  this->ReplaceObservedContent(nullptr, identity);
  this->IJKToRAS = identity;
}

vtkXDOCScalarVolumeNode::~vtkXDOCScalarVolumeNode()
{
  this->SetAndObserveImageData(nullptr);
  this->ReplaceObservedContent(this->IJKToRAS, nullptr);
  this->IJKToRAS = nullptr;
}

void vtkXDOCScalarVolumeNode::SetAndObserveImageData(vtkImageData* image)
{
  // Done before the same-image test, so setting the current image again still resets an origin or
  // spacing changed since.
  if (image)
  {
    // The matrix is the only geometry.
    image->SetOrigin(0, 0, 0);
    image->SetSpacing(1, 1, 1);
  }
  if (image == this->ImageData)
  {
    return;
  }
  vtkImageData* old = this->ImageData;
  this->ImageData = image;
  this->ReplaceObservedContent(old, image);
  this->Modified();
}

std::string vtkXDOCScalarVolumeNode::CheckMatrix(const double e[16])
{
  // Must come first: an infinite element can make the determinant NaN, and the comparison below is
  // false for NaN, so the matrix would pass.
  for (int n = 0; n < 16; ++n)
  {
    if (!std::isfinite(e[n]))
    {
      return "the IJK-to-RAS matrix holds a value that is not a finite number";
    }
  }
  if (e[12] != 0 || e[13] != 0 || e[14] != 0 || e[15] != 1)
  {
    return "the IJK-to-RAS matrix's last row is not 0 0 0 1";
  }
  const double a[3][3] = { { e[0], e[1], e[2] }, { e[4], e[5], e[6] }, { e[8], e[9], e[10] } };
  double scale = 1;
  for (int c = 0; c < 3; ++c)
  {
    scale *= std::sqrt(a[0][c] * a[0][c] + a[1][c] * a[1][c] + a[2][c] * a[2][c]);
  }
  // Steps of 0.001 along each axis give det and scale of 1e-9, a ratio of 1, so tiny voxels pass
  // where a fixed limit on det could refuse them. The absolute value admits left-handed matrices.
  // A zero column needs the separate scale test, as 0 < 0 is false.
  const double det = vtkMath::Determinant3x3(a[0], a[1], a[2]);
  // Relative to the product of the column lengths: 0 for a zero column or
  // two parallel ones, 1 for an orthogonal matrix.
  if (!(scale > 0) || std::fabs(det) < 1e-9 * scale)
  {
    return "the IJK-to-RAS matrix is singular (its directions do not span 3-D space)";
  }
  return std::string();
}

int vtkXDOCScalarVolumeNode::SetIJKToRASMatrix(const double elements[16])
{
  if (!elements || !CheckMatrix(elements).empty())
  {
    return 0;
  }
  // Setting equal values succeeds without firing an event.
  bool same = true;
  for (int n = 0; n < 16; ++n)
  {
    same = same && this->IJKToRAS->GetElement(n / 4, n % 4) == elements[n];
  }
  if (!same)
  {
    this->IJKToRAS->DeepCopy(elements); // fires ModifiedEvent through the observation
  }
  return 1;
}

int vtkXDOCScalarVolumeNode::SetIJKToRASMatrix(vtkMatrix4x4* matrix)
{
  return matrix ? this->SetIJKToRASMatrix(&matrix->Element[0][0]) : 0;
}

void vtkXDOCScalarVolumeNode::GetIJKToRASMatrix(vtkMatrix4x4* matrix)
{
  if (matrix)
  {
    matrix->DeepCopy(this->IJKToRAS);
  }
}

void vtkXDOCScalarVolumeNode::GetRASOfIJK(double i, double j, double k, double ras[3])
{
  const double in[4] = { i, j, k, 1 };
  double out[4];
  // The last row is 0 0 0 1, so out[3] is 1 and no division is needed. With a step of 2 along i
  // and voxel 0 at -10, i = 3 gives -4.
  this->IJKToRAS->MultiplyPoint(in, out);
  ras[0] = out[0];
  ras[1] = out[1];
  ras[2] = out[2];
}

int vtkXDOCScalarVolumeNode::GetIJKToWorldMatrix(vtkMatrix4x4* matrix)
{
  if (!matrix)
  {
    return 0;
  }
  matrix->DeepCopy(this->IJKToRAS);
  vtkXDOCTransformNode* parent = this->GetParentTransformNode();
  if (!parent)
  {
    return 1;
  }
  vtkNew<vtkMatrix4x4> toWorld;
  if (!parent->IsLinear() || !parent->GetMatrixTransformToWorld(toWorld))
  {
    return 0;
  }
  // The right-hand matrix applies first: voxel to RAS, then RAS to world.
  vtkMatrix4x4::Multiply4x4(toWorld, this->IJKToRAS, matrix);
  return 1;
}

void vtkXDOCScalarVolumeNode::Copy(vtkXDOCNode* node)
{
  this->Superclass::Copy(node);
  vtkXDOCScalarVolumeNode* other = vtkXDOCScalarVolumeNode::SafeDownCast(node);
  // The source must be of this node's own class or a subclass; otherwise only the superclass part
  // is copied.
  if (other && other != this && other->IsA(this->GetClassName()))
  {
    this->SetIJKToRASMatrix(other->IJKToRAS);
    this->SetAndObserveImageData(other->GetImageData());
  }
}

void vtkXDOCScalarVolumeNode::WriteSceneFileFields(vtkXDOCSceneFileWriteContext& out)
{
  this->Superclass::WriteSceneFileFields(out);
  std::string text;
  for (int n = 0; n < 16; ++n)
  {
    text += (n ? " " : "") + vtkXDOCStorageNode::FormatNumber(this->IJKToRAS->GetElement(n / 4, n % 4));
  }
  out.Element("IJKToRAS", {}, text);
}

int vtkXDOCScalarVolumeNode::ReadSceneFileElement(
  const vtkXDOCSceneFileElement& element, vtkXDOCSceneFileReadContext& in)
{
  if (element.Name != "IJKToRAS")
  {
    return this->Superclass::ReadSceneFileElement(element, in);
  }
  std::istringstream words(element.Text);
  double e[16];
  std::string word;
  int count = 0;
  bool numbers = true;
  while (numbers && words >> word)
  {
    // The count is tested before e is written, so a seventeenth word ends the loop as an error
    // instead of overrunning the array.
    numbers = count < 16 && vtkXDOCStorageNode::ParseNumber(word, e[count++]);
  }
  // CheckMatrix runs only once all 16 values are filled in.
  const std::string why = !numbers || count != 16 ? "is not 16 numbers" : CheckMatrix(e);
  if (!why.empty())
  {
    in.Problem(element.Line, "IJKToRAS " + why + "; the identity is kept");
    // 1 although the matrix was refused: the element was recognised, and the problem is already
    // reported.
    return 1;
  }
  this->SetIJKToRASMatrix(e);
  return 1;
}

vtkXDOCStorageNode* vtkXDOCScalarVolumeNode::NewSceneDataStorageNode(std::string& extension)
{
  // Without an image there is nothing to store, and extension is left as it was.
  if (!this->ImageData)
  {
    return nullptr;
  }
  extension = ".nrrd";
  return vtkXDOCVolumeStorageNode::New();
}

void vtkXDOCScalarVolumeNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "ImageData: " << static_cast<void*>(this->ImageData) << "\n";
  os << indent << "IJKToRAS:\n";
  this->IJKToRAS->PrintSelf(os, indent.GetNextIndent());
}
