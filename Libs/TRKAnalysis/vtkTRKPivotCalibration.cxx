/*
 * Collects copies of tool poses and solves for the tip offset and pivot point that fit them best.
 * Calibrate first runs CheckPoses, which refuses input that is too small, not finite, not rigid or
 * too little turned, then builds one linear system from the poses and measures how far each tip
 * lands from the solved pivot. The offset, pivot and RMS error are written only after the solve
 * succeeds, so a failure keeps the earlier ones. The rotation spread and the error text are
 * different: they describe the latest attempt, as far as it got.
 */
#include "vtkTRKPivotCalibration.h"

#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkObjectFactory.h>

#include <algorithm>
#include <cmath>
#include <sstream>

vtkObjectFactoryNewMacro(vtkTRKPivotCalibration);

namespace
{
// Tolerance for a pose's rotation part to count as a rotation: tracker
// matrices come as floats or rounded text, so 1e-3 leaves room for that and
// still refuses scaled or sheared matrices.
const double RotationTolerance = 1e-3;

// Poses are stored row by row, as AddPose fills them: Element(m, 1, 3) reads m[7], the y
// translation.
double Element(const std::array<double, 16>& m, int row, int col)
{
  return m[4 * row + col];
}
}

vtkTRKPivotCalibration::vtkTRKPivotCalibration() = default;
vtkTRKPivotCalibration::~vtkTRKPivotCalibration() = default;

void vtkTRKPivotCalibration::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "NumberOfPoses: " << this->Poses.size() << "\n";
  os << indent << "TipOffset: " << this->TipOffset[0] << " " << this->TipOffset[1] << " "
     << this->TipOffset[2] << "\n";
  os << indent << "PivotPoint: " << this->PivotPoint[0] << " " << this->PivotPoint[1] << " "
     << this->PivotPoint[2] << "\n";
  os << indent << "RMSError: " << this->RMSError << "\n";
}

void vtkTRKPivotCalibration::AddPose(vtkMatrix4x4* pose)
{
  if (!pose)
  {
    vtkErrorMacro(<< "AddPose: no matrix given");
    return;
  }
  std::array<double, 16> m;
  for (int i = 0; i < 4; ++i)
  {
    for (int j = 0; j < 4; ++j)
    {
      m[4 * i + j] = pose->GetElement(i, j);
    }
  }
  this->Poses.push_back(m);
  this->Modified();
}

void vtkTRKPivotCalibration::RemoveAllPoses()
{
  this->Poses.clear();
  this->Modified();
}

// Returns the first reason found, going from cheap to costly checks. As a side effect it sets
// RotationSpread, but only when the count and every pose have passed; an earlier return leaves the
// previous value.
std::string vtkTRKPivotCalibration::CheckPoses()
{
  std::ostringstream why;
  const int n = static_cast<int>(this->Poses.size());
  if (n < MinimumNumberOfPoses)
  {
    why << "too few poses: " << n << " given, at least " << MinimumNumberOfPoses
        << " are needed";
    return why.str();
  }
  for (int p = 0; p < n; ++p)
  {
    const std::array<double, 16>& m = this->Poses[p];
    for (double v : m)
    {
      // Tested before rigidity so that the message names the real cause; a NaN would otherwise
      // fail the comparisons below and be called non-rigid.
      if (!std::isfinite(v))
      {
        why << "pose " << p << " has an element that is not a finite number";
        return why.str();
      }
    }
    bool rigid = std::abs(Element(m, 3, 0)) < RotationTolerance &&
      std::abs(Element(m, 3, 1)) < RotationTolerance &&
      std::abs(Element(m, 3, 2)) < RotationTolerance &&
      std::abs(Element(m, 3, 3) - 1.0) < RotationTolerance;
    // The columns must be orthonormal: each dot product is 1 with itself and 0 with another. A
    // scale of 1.01 gives 1.0201 on the diagonal, 0.0201 off, and is refused.
    for (int a = 0; a < 3 && rigid; ++a)
    {
      for (int b = 0; b < 3; ++b)
      {
        double dot = 0.0;
        for (int k = 0; k < 3; ++k)
        {
          dot += Element(m, k, a) * Element(m, k, b);
        }
        rigid = rigid && std::abs(dot - (a == b ? 1.0 : 0.0)) < RotationTolerance;
      }
    }
    if (!rigid)
    {
      why << "pose " << p << " is not a rigid pose (rotation and translation only)";
      return why.str();
    }
  }

  // Spread of the rotations: S = (1/N) sum (R_i - Rm)^T (R_i - Rm).
  double mean[3][3] = {};
  // The element-wise mean is in general not a rotation itself; it serves only as the centre from
  // which the deviations are measured.
  for (const auto& m : this->Poses)
  {
    for (int i = 0; i < 3; ++i)
    {
      for (int j = 0; j < 3; ++j)
      {
        mean[i][j] += Element(m, i, j) / n;
      }
    }
  }
  double s[3][3] = {};
  for (const auto& m : this->Poses)
  {
    for (int a = 0; a < 3; ++a)
    {
      for (int b = 0; b < 3; ++b)
      {
        for (int k = 0; k < 3; ++k)
        {
          // Summing over the rows k gives a symmetric matrix in the tool frame, which Jacobi
          // requires.
          s[a][b] += (Element(m, k, a) - mean[k][a]) * (Element(m, k, b) - mean[k][b]) / n;
        }
      }
    }
  }
  double* rows[3] = { s[0], s[1], s[2] };
  double v[3][3];
  double* vRows[3] = { v[0], v[1], v[2] };
  double w[3];
  vtkMath::Jacobi(rows, w, vRows);
  // Jacobi sorts in decreasing order, so w[2] is the smallest eigenvalue; the clamp absorbs a tiny
  // negative from rounding. The 5 degree limit is 0.0873 radians, so w[2] must reach about 0.0076.
  this->RotationSpread = vtkMath::DegreesFromRadians(std::sqrt(std::max(0.0, w[2])));
  // Written as a negated comparison so that a NaN spread is refused too.
  if (!(this->RotationSpread >= MinimumRotationSpread))
  {
    why << "the poses turn the tool too little: rotation spread " << this->RotationSpread
        << " degrees, at least " << MinimumRotationSpread
        << " are needed (pivot the tool in more than one direction)";
    return why.str();
  }
  return std::string();
}

int vtkTRKPivotCalibration::Calibrate()
{
  // Assigned on success as well, which clears the text of an earlier failure.
  this->CalibrationError = this->CheckPoses();
  if (!this->CalibrationError.empty())
  {
    vtkErrorMacro(<< "Calibrate: " << this->CalibrationError);
    return 1;
  }
  // Rows of [R_i  -I] (p, q)^T = -t_i; SolveLeastSquares takes X' (3N x 6),
  // Y' (3N x 1) and gives M' (6 x 1).
  const int rows = 3 * static_cast<int>(this->Poses.size());
  // The zero fill matters: the loop below writes only four of the six entries in each row. The
  // vectors are not resized afterwards, so the row pointers stay valid.
  std::vector<double> x(static_cast<size_t>(rows) * 6, 0.0), y(rows, 0.0), m(6, 0.0);
  std::vector<double*> xRows(rows), yRows(rows), mRows(6);
  for (int r = 0; r < rows; ++r)
  {
    const std::array<double, 16>& pose = this->Poses[r / 3];
    const int i = r % 3;
    double* row = &x[6 * static_cast<size_t>(r)];
    for (int j = 0; j < 3; ++j)
    {
      row[j] = Element(pose, i, j);
    }
    // Row r = 4 is pose 1, axis y: it holds R10, R11, R12, 0, -1, 0, with minus the y translation
    // on the right-hand side.
    row[3 + i] = -1.0;
    y[r] = -Element(pose, i, 3);
    xRows[r] = row;
    yRows[r] = &y[r];
  }
  for (int k = 0; k < 6; ++k)
  {
    mRows[k] = &m[k];
  }
  // The final 0 switches off the special handling of homogeneous equations, so an all-zero
  // right-hand side is solved like any other.
  if (!vtkMath::SolveLeastSquares(rows, xRows.data(), 6, yRows.data(), 1, mRows.data(), 0))
  {
    this->CalibrationError = "the least-squares system could not be solved";
    vtkErrorMacro(<< "Calibrate: " << this->CalibrationError);
    return 1;
  }
  double sum = 0.0;
  for (const auto& pose : this->Poses)
  {
    double d2 = 0.0;
    for (int i = 0; i < 3; ++i)
    {
      const double tip = Element(pose, i, 0) * m[0] + Element(pose, i, 1) * m[1] +
        Element(pose, i, 2) * m[2] + Element(pose, i, 3);
      d2 += (tip - m[3 + i]) * (tip - m[3 + i]);
    }
    sum += d2;
  }
  for (int i = 0; i < 3; ++i)
  {
    this->TipOffset[i] = m[i];
    this->PivotPoint[i] = m[3 + i];
  }
  // Divides by the number of poses, not equations: ten tips each 0.5 mm off give a sum of 2.5 and
  // an RMS of 0.5.
  this->RMSError = std::sqrt(sum / static_cast<double>(this->Poses.size()));
  this->Modified();
  return 0;
}
