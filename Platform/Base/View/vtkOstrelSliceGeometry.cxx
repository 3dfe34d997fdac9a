/*
 * Turns a plane number into fixed patient-space axes, letters and a name, and uses those axes with
 * Center and MmPerPixel to map canvas pixels to RAS points and back. The two mappings are inverses
 * for points in the plane, so a sign changed in one must change in the other.
 */
#include "vtkOstrelSliceGeometry.h"

namespace
{
// Rows: axial, sagittal, coronal.
const double Normals[3][3] = { { 0, 0, 1 }, { 1, 0, 0 }, { 0, 1, 0 } };
const double Rights[3][3] = { { -1, 0, 0 }, { 0, -1, 0 }, { -1, 0, 0 } };
const double Ups[3][3] = { { 0, 1, 0 }, { 0, 0, 1 }, { 0, 0, 1 } };
const char* const Letters[3] = { "RLAP", "APSI", "RLSI" };
const char* const Names[3] = { "Axial", "Sagittal", "Coronal" };

// A plane outside 0 to 2 reads as row 0, so the table lookups stay in bounds.
int Clamped(int plane)
{
  return plane < 0 || plane > 2 ? 0 : plane;
}

void CopyRow(const double row[3], double out[3])
{
  for (int k = 0; k < 3; ++k)
  {
    out[k] = row[k];
  }
}

double Dot(const double a[3], const double b[3])
{
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
}

void vtkOstrelSliceGeometry::Normal(double n[3]) const
{
  CopyRow(Normals[Clamped(this->Plane)], n);
}

void vtkOstrelSliceGeometry::Right(double r[3]) const
{
  CopyRow(Rights[Clamped(this->Plane)], r);
}

void vtkOstrelSliceGeometry::Up(double u[3]) const
{
  CopyRow(Ups[Clamped(this->Plane)], u);
}

const char* vtkOstrelSliceGeometry::EdgeLetters() const
{
  return Letters[Clamped(this->Plane)];
}

const char* vtkOstrelSliceGeometry::Name(int plane)
{
  return Names[Clamped(plane)];
}

void vtkOstrelSliceGeometry::PixelToRAS(double x, double y, int w, int h, double ras[3]) const
{
  double r[3], u[3];
  this->Right(r);
  this->Up(u);
  // Axial, Center at the origin, 1 mm per pixel, canvas 200 x 100: pixel (150, 20) gives dx 50 and
  // dy 30, hence RAS (-50, 30, 0).
  const double dx = (x - w / 2.0) * this->MmPerPixel;
  const double dy = (h / 2.0 - y) * this->MmPerPixel;
  for (int k = 0; k < 3; ++k)
  {
    ras[k] = this->Center[k] + dx * r[k] + dy * u[k];
  }
}

void vtkOstrelSliceGeometry::RASToPixel(const double ras[3], int w, int h, double xy[2]) const
{
  double r[3], u[3];
  this->Right(r);
  this->Up(u);
  const double d[3] = { ras[0] - this->Center[0], ras[1] - this->Center[1], ras[2] - this->Center[2] };
  // Divides by MmPerPixel, which must not be zero.
  xy[0] = w / 2.0 + Dot(d, r) / this->MmPerPixel;
  xy[1] = h / 2.0 - Dot(d, u) / this->MmPerPixel;
}

double vtkOstrelSliceGeometry::DistanceFromPlane(const double ras[3]) const
{
  double n[3];
  this->Normal(n);
  const double d[3] = { ras[0] - this->Center[0], ras[1] - this->Center[1], ras[2] - this->Center[2] };
  return Dot(d, n);
}
