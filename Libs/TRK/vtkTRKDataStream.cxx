#include "vtkTRKDataStream.h"

#include <vtkCommand.h>
#include <vtkKWApplication.h>
#include <vtkKWTkUtilities.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>

#include <cmath>

vtkObjectFactoryNewMacro(vtkTRKDataStream);

vtkCxxSetObjectMacro(vtkTRKDataStream, RegMatrix, vtkMatrix4x4);

namespace
{
// Scales v to unit length in single precision; a zero vector stays as it is.
void NormalizeFloat(float v[3])
{
  float sum = 0.0f;
  for (int i = 0; i < 3; ++i)
  {
    sum += v[i] * v[i];
  }
  if (sum == 0.0f)
  {
    return;
  }
  const float factor = static_cast<float>(1.0 / std::sqrt(static_cast<double>(sum)));
  for (int i = 0; i < 3; ++i)
  {
    v[i] *= factor;
  }
}
}

vtkTRKDataStream::vtkTRKDataStream()
  : Speed(0)
  , Tracking(0)
  , MultiFactor(1.0f)
  , LocatorMatrix(vtkMatrix4x4::New())
  , RegMatrix(nullptr)
  , LocatorNormalTransform(vtkTransform::New())
{
}

vtkTRKDataStream::~vtkTRKDataStream()
{
  // Ticks still scheduled for this stream are dropped by the timer layer
  // once the stream is gone, so nothing has to be cancelled here.
  this->LocatorMatrix->Delete();
  if (this->RegMatrix)
  {
    this->RegMatrix->UnRegister(this);
  }
  this->LocatorNormalTransform->Delete();
}

void vtkTRKDataStream::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}

void vtkTRKDataStream::SetLocatorTransforms()
{
  float p[3], n[3], t[3];
  for (int i = 0; i < 3; ++i)
  {
    p[i] = static_cast<float>(this->LocatorMatrix->GetElement(i, 0));
    n[i] = static_cast<float>(this->LocatorMatrix->GetElement(i, 1));
    t[i] = static_cast<float>(this->LocatorMatrix->GetElement(i, 2));
  }

  // B is T made perpendicular to N; it comes from the unnormalised N x T.
  float a[3], b[3];
  vtkMath::Cross(n, t, a);
  vtkMath::Cross(a, n, b);
  NormalizeFloat(n);
  NormalizeFloat(b);

  // The model's +Y axis (tip to shaft end) must point away from N.
  const float u[3] = { -n[0], -n[1], -n[2] };
  float c[3];
  vtkMath::Cross(b, u, c);

  vtkNew<vtkMatrix4x4> rotation;
  const float* columns[3] = { b, u, c };
  for (int col = 0; col < 3; ++col)
  {
    for (int row = 0; row < 3; ++row)
    {
      rotation->SetElement(row, col, columns[col][row]);
    }
    rotation->SetElement(3, col, 0.0);
  }
  for (int row = 0; row < 3; ++row)
  {
    rotation->SetElement(row, 3, 0.0);
  }
  rotation->SetElement(3, 3, 1.0);

  // Sphere centre (0, -50, 0) to the origin, rotate, then onto the tip.
  vtkNew<vtkTransform> transform;
  transform->PostMultiply();
  transform->Identity();
  transform->Translate(0.0, 50.0, 0.0);
  transform->Concatenate(rotation);
  transform->Translate(p[0], p[1], p[2]);

  this->LocatorNormalTransform->DeepCopy(transform);
}

void vtkTRKDataStream::ProcessTimerEvents()
{
  if (!this->Tracking)
  {
    this->StopPulling();
    return;
  }

  // An observer may release the last reference to the stream (a script that
  // deletes it from its tick handler); keep it alive until the tick is over.
  vtkSmartPointer<vtkTRKDataStream> keepAlive(this);

  this->PullRealTime();
  // A tick is news for the observers, not a change of the stream itself.
  this->InvokeEvent(vtkCommand::ModifiedEvent, nullptr);
  vtkKWTkUtilities::CreateTimerHandler(
    vtkKWApplication::GetMainInterp(), this->Speed, this, "ProcessTimerEvents");
}

void vtkTRKDataStream::QuaternionToXYZ(float quat[4], float zAxis[3], float xAxis[3])
{
  const double q0 = quat[0];
  const double q1 = quat[1];
  const double q2 = quat[2];
  const double q3 = quat[3];

  xAxis[0] = static_cast<float>(1.0 - 2.0 * q1 * q1 - 2.0 * q2 * q2);
  xAxis[1] = static_cast<float>(2.0 * q0 * q1 + 2.0 * q2 * q3);
  xAxis[2] = static_cast<float>(2.0 * q0 * q2 - 2.0 * q1 * q3);

  zAxis[0] = static_cast<float>(2.0 * q0 * q2 + 2.0 * q1 * q3);
  zAxis[1] = static_cast<float>(2.0 * q1 * q2 - 2.0 * q0 * q3);
  zAxis[2] = static_cast<float>(1.0 - 2.0 * q0 * q0 - 2.0 * q1 * q1);
}

void vtkTRKDataStream::ApplyTransform(float position[3], float norm[3], float transnorm[3])
{
  if (!this->RegMatrix)
  {
    return;
  }
  float* vectors[3] = { position, norm, transnorm };
  for (int v = 0; v < 3; ++v)
  {
    // The point carries w = 1 and is translated; the directions carry w = 0.
    const float in[4] = { vectors[v][0], vectors[v][1], vectors[v][2], v == 0 ? 1.0f : 0.0f };
    float out[4];
    this->RegMatrix->MultiplyPoint(in, out);
    for (int i = 0; i < 3; ++i)
    {
      vectors[v][i] = out[i];
    }
  }
}
