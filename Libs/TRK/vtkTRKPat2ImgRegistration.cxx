#include "vtkTRKPat2ImgRegistration.h"

#include <vtkDataArray.h>
#include <vtkLandmarkTransform.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPoints.h>
#include <vtkSmartPointer.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <new>

vtkObjectFactoryNewMacro(vtkTRKPat2ImgRegistration);

namespace
{
// A new single-precision point set of n points, all at the origin, so that a
// fit over indices nobody filled is at least deterministic.
vtkSmartPointer<vtkPoints> NewZeroPoints(int n)
{
  auto points = vtkSmartPointer<vtkPoints>::New();
  points->SetDataTypeToFloat();
  points->SetNumberOfPoints(n);
  points->GetData()->Fill(0.0);
  return points;
}

// Inserts (x, y, z) at id; points that the growth adds below id start at the origin.
void InsertPointZeroFilled(vtkPoints* points, int id, double x, double y, double z)
{
  const vtkIdType oldCount = points->GetNumberOfPoints();
  points->InsertPoint(id, x, y, z);
  for (vtkIdType i = oldCount; i < id; ++i)
  {
    points->SetPoint(i, 0.0, 0.0, 0.0);
  }
  points->Modified();
}

// True when every point lies on one line (or on one spot), within the
// precision of single-precision coordinates.
bool SpanNoPlane(vtkPoints* points)
{
  const vtkIdType n = points->GetNumberOfPoints();
  double origin[3];
  points->GetPoint(0, origin);
  auto offset = [&](vtkIdType i, double d[3]) {
    points->GetPoint(i, d);
    vtkMath::Subtract(d, origin, d);
  };
  // The direction of the line: the point farthest from the first one.
  double axis[3] = { 0, 0, 0 };
  double axisLength2 = 0;
  for (vtkIdType i = 1; i < n; ++i)
  {
    double d[3];
    offset(i, d);
    if (vtkMath::Dot(d, d) > axisLength2)
    {
      axisLength2 = vtkMath::Dot(d, d);
      std::copy(d, d + 3, axis);
    }
  }
  if (axisLength2 == 0)
  {
    return true;
  }
  const double tolerance = 1e-6 * axisLength2;
  for (vtkIdType i = 1; i < n; ++i)
  {
    double d[3], c[3];
    offset(i, d);
    vtkMath::Cross(d, axis, c);
    // |d x axis| / |axis| is the distance of the point from the line.
    if (vtkMath::Norm(c) > tolerance)
    {
      return false;
    }
  }
  return true;
}
}

vtkTRKPat2ImgRegistration::vtkTRKPat2ImgRegistration()
  : SourceLandmarks(nullptr)
  , TargetLandmarks(nullptr)
  , LandmarkTransformMatrix(vtkMatrix4x4::New())
  , NumberOfPoints(0)
{
}

vtkTRKPat2ImgRegistration::~vtkTRKPat2ImgRegistration()
{
  this->LandmarkTransformMatrix->Delete();
  if (this->TargetLandmarks)
  {
    this->TargetLandmarks->Delete();
  }
  if (this->SourceLandmarks)
  {
    this->SourceLandmarks->Delete();
  }
}

void vtkTRKPat2ImgRegistration::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}

void vtkTRKPat2ImgRegistration::SetNumberOfPoints(int no)
{
  if (no < 0)
  {
    vtkErrorMacro(<< "SetNumberOfPoints: negative count " << no);
    return;
  }
  // Both new sets are made before the old ones go, so a failed allocation
  // leaves the pairs given so far in place.
  vtkSmartPointer<vtkPoints> target;
  vtkSmartPointer<vtkPoints> source;
  try
  {
    target = NewZeroPoints(no);
    source = NewZeroPoints(no);
  }
  catch (const std::bad_alloc&)
  {
    vtkErrorMacro(<< "SetNumberOfPoints: cannot allocate " << no << " points");
    return;
  }
  if (this->TargetLandmarks)
  {
    this->TargetLandmarks->Delete();
  }
  this->TargetLandmarks = target;
  this->TargetLandmarks->Register(this);
  if (this->SourceLandmarks)
  {
    this->SourceLandmarks->Delete();
  }
  this->SourceLandmarks = source;
  this->SourceLandmarks->Register(this);
  this->NumberOfPoints = no;
  this->GivenPairs.assign(static_cast<size_t>(no), false);
  this->RefusedPairs.clear();
}

int vtkTRKPat2ImgRegistration::GetFirstRefusedPair() const
{
  return this->RefusedPairs.empty() ? -1 : *this->RefusedPairs.begin();
}

void vtkTRKPat2ImgRegistration::AddPoint(
  int id, float t1, float t2, float t3, float s1, float s2, float s3)
{
  if (!this->TargetLandmarks || !this->SourceLandmarks)
  {
    vtkErrorMacro(<< "AddPoint: no point sets; call SetNumberOfPoints first");
    return;
  }
  if (id < 0)
  {
    vtkErrorMacro(<< "AddPoint: negative index " << id);
    return;
  }
  const float coordinates[] = { t1, t2, t3, s1, s2, s3 };
  if (!std::all_of(std::begin(coordinates), std::end(coordinates),
        [](float c) { return std::isfinite(c); }))
  {
    vtkErrorMacro(<< "AddPoint: coordinates of pair " << id << " are not finite (" << t1 << " "
                  << t2 << " " << t3 << " " << s1 << " " << s2 << " " << s3
                  << "); single precision holds at most " << std::numeric_limits<float>::max()
                  << " in magnitude");
    // A pair that never held a point would be fitted at the origin.
    if (id < this->TargetLandmarks->GetNumberOfPoints() &&
      !(static_cast<size_t>(id) < this->GivenPairs.size() && this->GivenPairs[id]))
    {
      this->RefusedPairs.insert(id);
    }
    return;
  }
  InsertPointZeroFilled(this->TargetLandmarks, id, t1, t2, t3);
  InsertPointZeroFilled(this->SourceLandmarks, id, s1, s2, s3);
  if (static_cast<size_t>(id) >= this->GivenPairs.size())
  {
    this->GivenPairs.resize(static_cast<size_t>(id) + 1, false);
  }
  this->GivenPairs[id] = true;
  this->RefusedPairs.erase(id);
}

int vtkTRKPat2ImgRegistration::DoRegistration()
{
  if (!this->TargetLandmarks || !this->SourceLandmarks)
  {
    vtkErrorMacro(<< "vtkTRKPat2ImgRegistration::DoRegistration(): Got NULL pointer.");
    return 1;
  }
  const vtkIdType targetCount = this->TargetLandmarks->GetNumberOfPoints();
  const vtkIdType sourceCount = this->SourceLandmarks->GetNumberOfPoints();
  if (targetCount < 2 || sourceCount < 2)
  {
    vtkErrorMacro(<< "vtkTRKPat2ImgRegistration::DoRegistration(): Number of points is less "
                     "than 2 in either TargetLandmarks or SourceLandmarks.");
    return 1;
  }
  if (targetCount != sourceCount)
  {
    vtkErrorMacro(<< "vtkTRKPat2ImgRegistration::DoRegistration(): TargetLandmarks != "
                     "SourceLandmarks in terms of number of points.");
    return 1;
  }
  const int refused = this->GetFirstRefusedPair();
  if (refused >= 0 && refused < targetCount)
  {
    vtkErrorMacro(<< "vtkTRKPat2ImgRegistration::DoRegistration(): pair " << refused
                  << " holds no point: AddPoint refused its coordinates, which are not finite "
                     "in single precision.");
    return 1;
  }
  // Points on one line leave the rotation about that line free: any answer
  // would be a guess.
  if (SpanNoPlane(this->TargetLandmarks) || SpanNoPlane(this->SourceLandmarks))
  {
    vtkErrorMacro(<< "vtkTRKPat2ImgRegistration::DoRegistration(): "
                  << (SpanNoPlane(this->TargetLandmarks) ? "TargetLandmarks" : "SourceLandmarks")
                  << " lie on one line (they span no plane).");
    return 1;
  }

  vtkNew<vtkLandmarkTransform> landmarks;
  landmarks->SetTargetLandmarks(this->TargetLandmarks);
  landmarks->SetSourceLandmarks(this->SourceLandmarks);
  landmarks->SetModeToRigidBody();
  landmarks->Update();
  vtkMatrix4x4* fit = landmarks->GetMatrix();
  for (int i = 0; i < 16; ++i)
  {
    if (!std::isfinite(fit->GetData()[i]))
    {
      vtkErrorMacro(<< "vtkTRKPat2ImgRegistration::DoRegistration(): The fit gave a non-finite "
                       "matrix.");
      return 1;
    }
  }
  this->LandmarkTransformMatrix->DeepCopy(fit);
  return 0;
}
