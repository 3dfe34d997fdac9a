/**
 * @file vtkTRKAnalysisGeometry.h
 * @brief Small geometry shared by the TRKAnalysis classes (not exported).
 */
#ifndef vtkTRKAnalysisGeometry_h
#define vtkTRKAnalysisGeometry_h

#include <vector>

namespace vtkTRKAnalysis
{
/** Squared distance of two points. */
inline double Distance2(const double a[3], const double b[3])
{
  const double d[3] = { a[0] - b[0], a[1] - b[1], a[2] - b[2] };
  return d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
}

/** Principal axes of a point set through its centroid, in decreasing order of spread. */
struct PrincipalAxes
{
  double Centroid[3];
  /** Unit directions; Axes[0] is the direction of largest spread. */
  double Axes[3][3];
  /** Mean squared distance of the points from each axis (line through the centroid). */
  double AxisDistance2[3];
};

/** The axes of the points (x, y, z triples); at least one point. */
PrincipalAxes ComputePrincipalAxes(const std::vector<double>& xyz);
}

#endif
