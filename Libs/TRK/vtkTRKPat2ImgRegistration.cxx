#include "vtkTRKPat2ImgRegistration.h"

#include <vtkDataArray.h>
#include <vtkLandmarkTransform.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPoints.h>

vtkObjectFactoryNewMacro(vtkTRKPat2ImgRegistration);

namespace
{
// A new single-precision point set of n points, all at the origin, so that a
// fit over indices nobody filled is at least deterministic.
vtkPoints* NewZeroPoints(int n)
{
  vtkPoints* points = vtkPoints::New();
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
  if (this->TargetLandmarks)
  {
    this->TargetLandmarks->Delete();
  }
  this->TargetLandmarks = NewZeroPoints(no);
  if (this->SourceLandmarks)
  {
    this->SourceLandmarks->Delete();
  }
  this->SourceLandmarks = NewZeroPoints(no);
  this->NumberOfPoints = no;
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
  InsertPointZeroFilled(this->TargetLandmarks, id, t1, t2, t3);
  InsertPointZeroFilled(this->SourceLandmarks, id, s1, s2, s3);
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

  vtkNew<vtkLandmarkTransform> landmarks;
  landmarks->SetTargetLandmarks(this->TargetLandmarks);
  landmarks->SetSourceLandmarks(this->SourceLandmarks);
  landmarks->SetModeToRigidBody();
  landmarks->Update();
  this->LandmarkTransformMatrix->DeepCopy(landmarks->GetMatrix());
  return 0;
}
