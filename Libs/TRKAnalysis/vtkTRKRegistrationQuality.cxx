#include "vtkTRKRegistrationQuality.h"

#include "vtkTRKPat2ImgRegistration.h"

#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkObjectFactory.h>
#include <vtkPoints.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

vtkObjectFactoryNewMacro(vtkTRKRegistrationQuality);
// The generated setter registers the new object, releases the old one and marks this object
// modified when the pointer changes.
vtkCxxSetObjectMacro(vtkTRKRegistrationQuality, Registration, vtkTRKPat2ImgRegistration);

namespace
{
// The registration keeps its point sets protected and offers no getter. A
// pointer to member formed through a derived class may be applied to any
// object of the base, which reads them without touching the TRK class.
struct RegistrationPoints : vtkTRKPat2ImgRegistration
{
  static vtkPoints* Targets(vtkTRKPat2ImgRegistration* r)
  {
    return r->*(&RegistrationPoints::TargetLandmarks);
  }
  static vtkPoints* Sources(vtkTRKPat2ImgRegistration* r)
  {
    return r->*(&RegistrationPoints::SourceLandmarks);
  }
  static int FirstRefusedPair(vtkTRKPat2ImgRegistration* r)
  {
    return (r->*(&RegistrationPoints::GetFirstRefusedPair))();
  }
};

std::vector<double> Coordinates(vtkPoints* points)
{
  std::vector<double> out(3 * static_cast<size_t>(points->GetNumberOfPoints()));
  for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i)
  {
    // Writes three doubles starting at 3 * i, so point 2 fills entries 6 to 8. An empty set skips
    // the loop and gives an empty vector.
    points->GetPoint(i, &out[3 * i]);
  }
  return out;
}

// Distance between target i and source i mapped by the 4x4 matrix m.
double PairDistance(vtkMatrix4x4* m, const double* target, const double* source)
{
  double in[4] = { source[0], source[1], source[2], 1.0 };
  double mapped[4];
  m->MultiplyPoint(in, mapped);
  return std::sqrt(vtkTRKAnalysis::Distance2(mapped, target));
}

/** Pair k's source and target point, less the centroids @a cs and @a ct. */
struct CentredPair
{
  double A[3];
  double B[3];
};

CentredPair Centred(
  const double* s, const double* t, const double* cs, const double* ct, size_t k)
{
  return { { s[3 * k] - cs[0], s[3 * k + 1] - cs[1], s[3 * k + 2] - cs[2] },
    { t[3 * k] - ct[0], t[3 * k + 1] - ct[1], t[3 * k + 2] - ct[2] } };
}

/** m += u v^T */
void AddOuter(double m[3][3], const double u[3], const double v[3])
{
  for (int p = 0; p < 3; ++p)
  {
    for (int q = 0; q < 3; ++q)
    {
      m[p][q] += u[p] * v[q];
    }
  }
}

double Norm(const double v[3])
{
  return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

/**
 * The rotation R that minimises sum |R a_k - b_k|^2, from h = sum a_k b_k^T
 * of centred source points a and target points b, by the unit quaternion of largest eigenvalue of Horn's
 * symmetric 4x4 matrix (the method of VTK's landmark transform). @a gap
 * receives the distance of that eigenvalue from the next, which bounds how
 * far a perturbation of h can turn the rotation.
 */
void RotationFromCrossCovariance(const double h[3][3], double r[3][3], double* gap)
{
  const double sxx = h[0][0], sxy = h[0][1], sxz = h[0][2];
  const double syx = h[1][0], syy = h[1][1], syz = h[1][2];
  const double szx = h[2][0], szy = h[2][1], szz = h[2][2];
  double n[4][4] = {
    { sxx + syy + szz, syz - szy, szx - sxz, sxy - syx },
    { syz - szy, sxx - syy - szz, sxy + syx, szx + sxz },
    { szx - sxz, sxy + syx, -sxx + syy - szz, syz + szy },
    { sxy - syx, szx + sxz, syz + szy, -sxx - syy + szz },
  };
  double v[4][4];
  double w[4];
  double* nRows[4] = { n[0], n[1], n[2], n[3] };
  double* vRows[4] = { v[0], v[1], v[2], v[3] };
  // Eigenvalues in decreasing order, eigenvectors in the columns of v.
  vtkMath::JacobiN(nRows, 4, w, vRows);
  *gap = w[0] - w[1];
  const double q0 = v[0][0], qx = v[1][0], qy = v[2][0], qz = v[3][0];
  r[0][0] = q0 * q0 + qx * qx - qy * qy - qz * qz;
  r[0][1] = 2 * (qx * qy - q0 * qz);
  r[0][2] = 2 * (qx * qz + q0 * qy);
  r[1][0] = 2 * (qx * qy + q0 * qz);
  r[1][1] = q0 * q0 - qx * qx + qy * qy - qz * qz;
  r[1][2] = 2 * (qy * qz - q0 * qx);
  r[2][0] = 2 * (qx * qz - q0 * qy);
  r[2][1] = 2 * (qy * qz + q0 * qx);
  r[2][2] = q0 * q0 - qx * qx - qy * qy + qz * qz;
}

/** |R a - b| for the 3x3 rotation r. */
double RotatedDistance(const double r[3][3], const double a[3], const double b[3])
{
  double d[3];
  for (int j = 0; j < 3; ++j)
  {
    d[j] = r[j][0] * a[0] + r[j][1] * a[1] + r[j][2] * a[2] - b[j];
  }
  return Norm(d);
}

/**
 * The mean squared distance of points from their best-fitting line: the sum
 * of the two smaller eigenvalues of their covariance @a c, by the closed form
 * for the eigenvalues of a symmetric 3x3 matrix.
 */
double OffLineSpread2(const double c[3][3])
{
  const double trace = c[0][0] + c[1][1] + c[2][2];
  const double p1 = c[0][1] * c[0][1] + c[0][2] * c[0][2] + c[1][2] * c[1][2];
  const double q = trace / 3.0;
  const double d0 = c[0][0] - q, d1 = c[1][1] - q, d2 = c[2][2] - q;
  const double p2 = d0 * d0 + d1 * d1 + d2 * d2 + 2.0 * p1;
  if (p2 <= 0.0)
  {
    return std::max(0.0, trace - q);
  }
  const double p = std::sqrt(p2 / 6.0);
  // det((c - q I) / p) / 2, the cosine of three times the largest root's angle.
  const double b00 = d0 / p, b11 = d1 / p, b22 = d2 / p;
  const double b01 = c[0][1] / p, b02 = c[0][2] / p, b12 = c[1][2] / p;
  double half = 0.5 *
    (b00 * (b11 * b22 - b12 * b12) - b01 * (b01 * b22 - b12 * b02) +
      b02 * (b01 * b12 - b11 * b02));
  half = std::min(1.0, std::max(-1.0, half));
  const double largest = q + 2.0 * p * std::cos(std::acos(half) / 3.0);
  return std::max(0.0, trace - largest);
}

// Above this bound on its rounding error (mm), a leave-one-out error taken by
// removing the pair from the full sums is computed again from the other
// pairs. Far below the accuracy anyone reads the figure with, and far above
// the rounding of a refit of ordinary fiducial sets.
constexpr double DowndateTolerance = 1e-10;
}

bool vtkTRKRegistrationQuality::InputStamp::operator==(const InputStamp& o) const
{
  return this->Registration == o.Registration && this->Targets == o.Targets &&
    this->Sources == o.Sources && this->RegistrationTime == o.RegistrationTime &&
    this->TargetsTime == o.TargetsTime && this->SourcesTime == o.SourcesTime &&
    this->RefusedPair == o.RefusedPair;
}

vtkTRKRegistrationQuality::vtkTRKRegistrationQuality() = default;

vtkTRKRegistrationQuality::~vtkTRKRegistrationQuality()
{
  // Gives back the reference that the setter took.
  this->SetRegistration(nullptr);
}

void vtkTRKRegistrationQuality::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Registration: " << this->Registration << "\n";
  os << indent << "LeaveOneOutRefits: " << this->NumberOfLeaveOneOutRefits << "\n";
}

int vtkTRKRegistrationQuality::GetNumberOfPairs()
{
  this->UpdatePairs();
  return this->PairsRead ? static_cast<int>(this->Targets.size() / 3) : 0;
}

// On true both vectors are filled and have equal length; on false they are left as passed in and
// why says what is missing. Quality of the points is left to Diagnose.
bool vtkTRKRegistrationQuality::ReadPairs(
  std::vector<double>& targets, std::vector<double>& sources, std::string& why)
{
  if (!this->Registration)
  {
    why = "no registration is set";
    return false;
  }
  vtkPoints* t = RegistrationPoints::Targets(this->Registration);
  vtkPoints* s = RegistrationPoints::Sources(this->Registration);
  if (!t || !s)
  {
    why = "the registration holds no points";
    return false;
  }
  // Pairs are matched by index, so unequal counts would leave points without a partner and let
  // later loops run past the shorter vector.
  if (t->GetNumberOfPoints() != s->GetNumberOfPoints())
  {
    std::ostringstream text;
    text << "the registration holds " << t->GetNumberOfPoints() << " target points but "
         << s->GetNumberOfPoints() << " source points";
    why = text.str();
    return false;
  }
  targets = Coordinates(t);
  sources = Coordinates(s);
  return true;
}

std::string vtkTRKRegistrationQuality::Diagnose(const std::vector<double>& targets,
  const std::vector<double>& sources, vtkTRKAnalysis::PrincipalAxes* targetAxes,
  vtkTRKAnalysis::PrincipalAxes* sourceAxes)
{
  const size_t n = targets.size() / 3;
  std::ostringstream text;
  if (n < 3)
  {
    text << "too few pairs: " << n << " given, at least 3 are needed";
    return text.str();
  }
  for (size_t i = 0; i < 3 * n; ++i)
  {
    if (!std::isfinite(targets[i]) || !std::isfinite(sources[i]))
    {
      text << "pair " << i / 3 << " has a coordinate that is not a finite number";
      return text.str();
    }
  }
  const struct
  {
    const std::vector<double>* Points;
    const char* Name;
  } sets[] = { { &targets, "target" }, { &sources, "source" } };
  vtkTRKAnalysis::PrincipalAxes axes[2];
  for (int k = 0; k < 2; ++k)
  {
    axes[k] = vtkTRKAnalysis::ComputePrincipalAxes(*sets[k].Points);
    const double offLine = std::sqrt(axes[k].AxisDistance2[0]);
    if (!(offLine >= LineTolerance))
    {
      text << "the " << sets[k].Name << " points lie on one line (RMS distance " << offLine
           << " mm from it, at least " << LineTolerance << " mm is needed)";
      return text.str();
    }
  }
  if (targetAxes)
  {
    *targetAxes = axes[0];
  }
  if (sourceAxes)
  {
    *sourceAxes = axes[1];
  }
  return std::string();
}

void vtkTRKRegistrationQuality::UpdatePairs()
{
  InputStamp stamp;
  if (this->Registration)
  {
    vtkPoints* t = RegistrationPoints::Targets(this->Registration);
    vtkPoints* s = RegistrationPoints::Sources(this->Registration);
    stamp.Registration = this->Registration;
    stamp.RegistrationTime = this->Registration->GetMTime();
    stamp.Targets = t;
    stamp.Sources = s;
    stamp.TargetsTime = t ? t->GetMTime() : 0;
    stamp.SourcesTime = s ? s->GetMTime() : 0;
    stamp.RefusedPair = RegistrationPoints::FirstRefusedPair(this->Registration);
  }
  // Modification times only grow, so point sets made again at a freed
  // address still differ in their times.
  if (this->PairsChecked && stamp == this->PairsStamp)
  {
    return;
  }
  this->PairsStamp = stamp;
  this->PairsChecked = true;
  this->ResidualsReady = false;
  this->LeaveOneOutReady = false;
  this->Residuals.clear();
  this->LeaveOneOut.clear();
  this->LeaveOneOutProblems.clear();
  this->Targets.clear();
  this->Sources.clear();
  std::string why;
  this->PairsRead = this->ReadPairs(this->Targets, this->Sources, why);
  if (this->PairsRead)
  {
    const size_t n = this->Targets.size() / 3;
    if (n >= 3 && stamp.RefusedPair >= 0 && static_cast<size_t>(stamp.RefusedPair) < n)
    {
      // The pair sits at the origin, where nobody put it.
      why = "pair " + std::to_string(stamp.RefusedPair) +
        " holds no point: the registration refused its coordinates, which are not finite in "
        "single precision";
    }
    else
    {
      why = this->Diagnose(this->Targets, this->Sources, &this->TargetAxes, &this->SourceAxes);
    }
  }
  this->PairsProblem = why;
}

void vtkTRKRegistrationQuality::ReportFailure(const char* figure, const std::string& why)
{
  vtkErrorMacro(<< figure << ": " << why);
}

bool vtkTRKRegistrationQuality::IsPairIndex(const char* figure, int i)
{
  const int n = static_cast<int>(this->Targets.size() / 3);
  if (i >= 0 && i < n)
  {
    return true;
  }
  std::ostringstream why;
  why << "no pair " << i << " (the registration holds " << n << ")";
  this->ReportFailure(figure, why.str());
  return false;
}

bool vtkTRKRegistrationQuality::UsablePairs(const char* figure)
{
  this->UpdatePairs();
  if (!this->PairsProblem.empty())
  {
    this->ReportFailure(figure, this->PairsProblem);
    return false;
  }
  return true;
}

int vtkTRKRegistrationQuality::CheckConfiguration()
{
  this->UpdatePairs();
  this->ConfigurationError = this->PairsProblem;
  if (!this->ConfigurationError.empty())
  {
    this->ReportFailure("CheckConfiguration", this->ConfigurationError);
    return 1;
  }
  return 0;
}

void vtkTRKRegistrationQuality::UpdateResiduals()
{
  vtkMatrix4x4* m = this->Registration->GetLandmarkTransformMatrix();
  if (this->ResidualsReady && this->ResidualsMatrixTime == m->GetMTime())
  {
    return;
  }
  const size_t n = this->Targets.size() / 3;
  this->Residuals.resize(n);
  double sum = 0.0;
  for (size_t i = 0; i < n; ++i)
  {
    const double d = PairDistance(m, &this->Targets[3 * i], &this->Sources[3 * i]);
    this->Residuals[i] = d;
    sum += d * d;
  }
  this->FRE = std::sqrt(sum / static_cast<double>(n));
  this->ResidualsMatrixTime = m->GetMTime();
  this->ResidualsReady = true;
}

double vtkTRKRegistrationQuality::GetResidual(int i)
{
  if (!this->UsablePairs("GetResidual") || !this->IsPairIndex("GetResidual", i))
  {
    return -1.0;
  }
  this->UpdateResiduals();
  return this->Residuals[i];
}

double vtkTRKRegistrationQuality::GetFRE()
{
  if (!this->UsablePairs("GetFRE"))
  {
    return -1.0;
  }
  this->UpdateResiduals();
  return this->FRE;
}

double vtkTRKRegistrationQuality::RefitWithout(int i)
{
  const size_t n = this->Targets.size() / 3;
  const double* t = this->Targets.data();
  const double* s = this->Sources.data();
  double cs[3] = { 0, 0, 0 }, ct[3] = { 0, 0, 0 };
  for (size_t k = 0; k < n; ++k)
  {
    if (k != static_cast<size_t>(i))
    {
      for (int j = 0; j < 3; ++j)
      {
        cs[j] += s[3 * k + j];
        ct[j] += t[3 * k + j];
      }
    }
  }
  for (int j = 0; j < 3; ++j)
  {
    cs[j] /= static_cast<double>(n - 1);
    ct[j] /= static_cast<double>(n - 1);
  }
  double h[3][3] = {};
  for (size_t k = 0; k < n; ++k)
  {
    if (k != static_cast<size_t>(i))
    {
      const CentredPair c = Centred(s, t, cs, ct, k);
      AddOuter(h, c.A, c.B);
    }
  }
  double r[3][3], gap;
  RotationFromCrossCovariance(h, r, &gap);
  const CentredPair left = Centred(s, t, cs, ct, i);
  ++this->NumberOfLeaveOneOutRefits;
  return RotatedDistance(r, left.A, left.B);
}

void vtkTRKRegistrationQuality::UpdateLeaveOneOut()
{
  if (this->LeaveOneOutReady)
  {
    return;
  }
  const size_t n = this->Targets.size() / 3;
  const double* t = this->Targets.data();
  const double* s = this->Sources.data();
  const double* cs = this->SourceAxes.Centroid;
  const double* ct = this->TargetAxes.Centroid;
  const double eps = std::numeric_limits<double>::epsilon();
  this->LeaveOneOut.assign(n, -1.0);
  this->LeaveOneOutProblems.clear();
  this->NumberOfLeaveOneOutRefits = 0;

  // Centred sums of the full set: the cross-covariance and the two scatter
  // matrices (for the check that the rest does not lie on one line).
  double h[3][3] = {}, ss[3][3] = {}, st[3][3] = {};
  for (size_t k = 0; k < n; ++k)
  {
    const CentredPair c = Centred(s, t, cs, ct, k);
    AddOuter(h, c.A, c.B);
    AddOuter(ss, c.A, c.A);
    AddOuter(st, c.B, c.B);
  }
  const double traceS = ss[0][0] + ss[1][1] + ss[2][2];
  const double traceT = st[0][0] + st[1][1] + st[2][2];

  auto keptDiagnosis = [&](int i) {
    std::vector<double> keptTargets, keptSources;
    keptTargets.reserve(3 * n);
    keptSources.reserve(3 * n);
    for (size_t k = 0; k < n; ++k)
    {
      if (k != static_cast<size_t>(i))
      {
        keptTargets.insert(keptTargets.end(), t + 3 * k, t + 3 * k + 3);
        keptSources.insert(keptSources.end(), s + 3 * k, s + 3 * k + 3);
      }
    }
    return this->Diagnose(keptTargets, keptSources);
  };

  // Without pair i, with a and b its centred points and m = n - 1, the
  // centroids move by -a/m and -b/m, the centred sums lose n/m a b^T, and
  // the pair lies at n/m a and n/m b from the new centroids.
  const double m = static_cast<double>(n) - 1.0;
  const double f = static_cast<double>(n) / m;
  const double line2 = LineTolerance * LineTolerance;
  for (size_t i = 0; i < n; ++i)
  {
    const int pair = static_cast<int>(i);
    const CentredPair c = Centred(s, t, cs, ct, i);
    const double* a = c.A;
    const double* b = c.B;
    const double na = Norm(a), nb = Norm(b);

    // The rest must be usable as a set of its own. The downdated spread
    // decides only when it clears the tolerance with room for its rounding;
    // anything near the bound (or below) is checked on the points themselves,
    // which also gives the reason in words.
    bool usable = n - 1 >= 3;
    if (usable)
    {
      double ks[3][3], kt[3][3];
      for (int p = 0; p < 3; ++p)
      {
        for (int q = 0; q < 3; ++q)
        {
          ks[p][q] = (ss[p][q] - f * a[p] * a[q]) / m;
          kt[p][q] = (st[p][q] - f * b[p] * b[q]) / m;
        }
      }
      const double roundS = 64.0 * eps * (traceS + f * na * na) / m;
      const double roundT = 64.0 * eps * (traceT + f * nb * nb) / m;
      usable = OffLineSpread2(ks) >= 4.0 * line2 + roundS &&
        OffLineSpread2(kt) >= 4.0 * line2 + roundT;
    }
    if (!usable)
    {
      const std::string why = keptDiagnosis(pair);
      if (!why.empty())
      {
        this->LeaveOneOutProblems[pair] = "without pair " + std::to_string(pair) + ", " + why;
        continue;
      }
    }

    double hi[3][3];
    for (int p = 0; p < 3; ++p)
    {
      for (int q = 0; q < 3; ++q)
      {
        hi[p][q] = h[p][q] - f * a[p] * b[q];
      }
    }
    double r[3][3], gap;
    RotationFromCrossCovariance(hi, r, &gap);
    // Rounding of the removed term, turned into an angle by the eigenvalue
    // gap and into millimetres by the pair's distance from the centroid.
    const double bound = 8.0 * eps * f * na * nb / gap * f * na;
    if (!(gap > 0.0) || !(bound <= DowndateTolerance))
    {
      this->LeaveOneOut[i] = this->RefitWithout(pair);
      continue;
    }
    const double fa[3] = { f * a[0], f * a[1], f * a[2] };
    const double fb[3] = { f * b[0], f * b[1], f * b[2] };
    this->LeaveOneOut[i] = RotatedDistance(r, fa, fb);
  }
  this->LeaveOneOutReady = true;
}

double vtkTRKRegistrationQuality::GetLeaveOneOutError(int i)
{
  if (!this->UsablePairs("GetLeaveOneOutError") || !this->IsPairIndex("GetLeaveOneOutError", i))
  {
    return -1.0;
  }
  this->UpdateLeaveOneOut();
  auto problem = this->LeaveOneOutProblems.find(i);
  if (problem != this->LeaveOneOutProblems.end())
  {
    this->ReportFailure("GetLeaveOneOutError", problem->second);
    return -1.0;
  }
  return this->LeaveOneOut[i];
}

double vtkTRKRegistrationQuality::GetPredictedTRE(double x, double y, double z, double fle)
{
  if (!this->UsablePairs("GetPredictedTRE"))
  {
    return -1.0;
  }
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z) || !std::isfinite(fle) ||
    fle < 0.0)
  {
    std::ostringstream why;
    why << "the point (" << x << ", " << y << ", " << z << ") and the FLE " << fle
        << " must be finite numbers, the FLE not negative";
    this->ReportFailure("GetPredictedTRE", why.str());
    return -1.0;
  }
  const vtkTRKAnalysis::PrincipalAxes& axes = this->TargetAxes;
  const double r[3] = { x - axes.Centroid[0], y - axes.Centroid[1], z - axes.Centroid[2] };
  const double r2 = r[0] * r[0] + r[1] * r[1] + r[2] * r[2];
  double sum = 0.0;
  for (int k = 0; k < 3; ++k)
  {
    const double along =
      r[0] * axes.Axes[k][0] + r[1] * axes.Axes[k][1] + r[2] * axes.Axes[k][2];
    // Rounding may leave a point on the axis a tiny negative distance; a
    // NaN (an overflow) must stay one and be refused below.
    const double d2 = r2 - along * along;
    sum += d2 < 0.0 ? 0.0 : d2 / axes.AxisDistance2[k];
  }
  const double n = static_cast<double>(this->Targets.size() / 3);
  const double tre = std::sqrt(fle * fle / n * (1.0 + sum / 3.0));
  if (!std::isfinite(tre))
  {
    std::ostringstream why;
    why << "the point (" << x << ", " << y << ", " << z
        << ") is too far from the fiducials: the figure is not a finite number";
    this->ReportFailure("GetPredictedTRE", why.str());
    return -1.0;
  }
  return tre;
}
