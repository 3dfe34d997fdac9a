#include "vtkTRKAnalysisGeometry.h"

#include <vtkMath.h>

#include <algorithm>

namespace vtkTRKAnalysis
{
PrincipalAxes ComputePrincipalAxes(const std::vector<double>& xyz)
{
  PrincipalAxes out;
  const size_t n = xyz.size() / 3;
  for (int j = 0; j < 3; ++j)
  {
    double sum = 0.0;
    for (size_t i = 0; i < n; ++i)
    {
      sum += xyz[3 * i + j];
    }
    out.Centroid[j] = sum / static_cast<double>(n);
  }
  double c[3][3] = {};
  for (size_t i = 0; i < n; ++i)
  {
    const double d[3] = { xyz[3 * i] - out.Centroid[0], xyz[3 * i + 1] - out.Centroid[1],
      xyz[3 * i + 2] - out.Centroid[2] };
    for (int a = 0; a < 3; ++a)
    {
      for (int b = 0; b < 3; ++b)
      {
        c[a][b] += d[a] * d[b] / static_cast<double>(n);
      }
    }
  }
  double* rows[3] = { c[0], c[1], c[2] };
  double v[3][3];
  double* vRows[3] = { v[0], v[1], v[2] };
  double w[3];
  // Sorted in decreasing order, eigenvectors in the columns of v.
  vtkMath::Jacobi(rows, w, vRows);
  const double total = w[0] + w[1] + w[2];
  for (int k = 0; k < 3; ++k)
  {
    for (int j = 0; j < 3; ++j)
    {
      out.Axes[k][j] = v[j][k];
    }
    // The spread off axis k is the spread along the two other axes.
    out.AxisDistance2[k] = std::max(0.0, total - w[k]);
  }
  return out;
}
}
