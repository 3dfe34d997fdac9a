/*
 * Computes quality figures for a paired-point registration: residuals, their RMS, a leave-one-out
 * error and a predicted error at a chosen point. Each query copies the point pairs afresh through
 * ReadPairs and vets them with Diagnose, so points changed between queries are noticed.
 * GetResidual and GetFRE measure with the matrix the registration holds, so DoRegistration must
 * have succeeded on the current points for them to describe that fit. GetLeaveOneOutError makes
 * its own fit, and GetPredictedTRE needs only the target points. A figure that cannot be computed
 * reports a VTK error and returns -1, while only CheckConfiguration records the reason in
 * ConfigurationError.
 */
#include "vtkTRKRegistrationQuality.h"

#include "vtkTRKAnalysisGeometry.h"
#include "vtkTRKPat2ImgRegistration.h"

#include <vtkLandmarkTransform.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPoints.h>

#include <algorithm>
#include <cmath>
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
    // The member is declared in the base, so this expression has the type of a pointer to a base
    // member and applies to r without a cast. Naming it through the base class instead would break
    // the protected access rule. No RegistrationPoints object is ever created.
    return r->*(&RegistrationPoints::TargetLandmarks);
  }
  static vtkPoints* Sources(vtkTRKPat2ImgRegistration* r)
  {
    return r->*(&RegistrationPoints::SourceLandmarks);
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
  // The fourth component of 1 makes the matrix's translation column take part in the product.
  double in[4] = { source[0], source[1], source[2], 1.0 };
  double mapped[4];
  m->MultiplyPoint(in, mapped);
  return std::sqrt(vtkTRKAnalysis::Distance2(mapped, target));
}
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
}

int vtkTRKRegistrationQuality::GetNumberOfPairs()
{
  std::vector<double> targets, sources;
  std::string why;
  // A missing registration or unequal sets count as 0 pairs. The reason is dropped without a VTK
  // error, so this can be called just to look.
  return this->ReadPairs(targets, sources, why) ? static_cast<int>(targets.size() / 3) : 0;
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

// Returns an empty string for usable pairs, otherwise the first problem found. It assumes vectors
// of equal length, as ReadPairs delivers them.
std::string vtkTRKRegistrationQuality::Diagnose(
  const std::vector<double>& targets, const std::vector<double>& sources)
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
      // The loop runs over single coordinates, so dividing by 3 recovers the pair: coordinate 7
      // belongs to pair 2.
      text << "pair " << i / 3 << " has a coordinate that is not a finite number";
      return text.str();
    }
  }
  const struct
  {
    const std::vector<double>* Points;
    const char* Name;
  } sets[] = { { &targets, "target" }, { &sources, "source" } };
  for (const auto& set : sets)
  {
    const vtkTRKAnalysis::PrincipalAxes axes = vtkTRKAnalysis::ComputePrincipalAxes(*set.Points);
    // Axis 0 has the largest spread, so this is the RMS distance from the best-fitting line. For
    // (0, 0, 0), (10, 0, 0) and (5, 3, 0) the centroid is (5, 1, 0), the line runs along x, and
    // the result is sqrt((1 + 1 + 4) / 3), about 1.41.
    const double offLine = std::sqrt(axes.AxisDistance2[0]);
    // The negated form also refuses a NaN distance, which could come from coordinates so large
    // that their squares overflow.
    if (!(offLine >= LineTolerance))
    {
      text << "the " << set.Name << " points lie on one line (RMS distance " << offLine
           << " mm from it, at least " << LineTolerance << " mm is needed)";
      return text.str();
    }
  }
  return std::string();
}

void vtkTRKRegistrationQuality::ReportFailure(const char* figure, const std::string& why)
{
  vtkErrorMacro(<< figure << ": " << why);
}

// Reports under the caller's name, so the message shows which figure was asked for. Valid indices
// run from 0 to n - 1.
bool vtkTRKRegistrationQuality::IsPairIndex(const char* figure, int i, int n)
{
  if (i >= 0 && i < n)
  {
    return true;
  }
  std::ostringstream why;
  why << "no pair " << i << " (the registration holds " << n << ")";
  this->ReportFailure(figure, why.str());
  return false;
}

bool vtkTRKRegistrationQuality::UsablePairs(
  const char* figure, std::vector<double>& targets, std::vector<double>& sources)
{
  std::string why;
  // Diagnose runs only after a successful read; otherwise the empty vectors would replace the real
  // reason with "too few pairs".
  if (this->ReadPairs(targets, sources, why))
  {
    why = this->Diagnose(targets, sources);
  }
  if (!why.empty())
  {
    this->ReportFailure(figure, why);
    return false;
  }
  return true;
}

int vtkTRKRegistrationQuality::CheckConfiguration()
{
  std::vector<double> targets, sources;
  std::string why;
  if (this->ReadPairs(targets, sources, why))
  {
    why = this->Diagnose(targets, sources);
  }
  // Stored in both cases, so a good configuration clears the text of an earlier failure.
  this->ConfigurationError = why;
  if (!why.empty())
  {
    this->ReportFailure("CheckConfiguration", why);
    return 1;
  }
  return 0;
}

double vtkTRKRegistrationQuality::GetResidual(int i)
{
  std::vector<double> targets, sources;
  if (!this->UsablePairs("GetResidual", targets, sources))
  {
    // A distance cannot be negative, so -1 is distinguishable from every real residual, including
    // a perfect 0.
    return -1.0;
  }
  const int n = static_cast<int>(targets.size() / 3);
  if (!this->IsPairIndex("GetResidual", i, n))
  {
    return -1.0;
  }
  // Before the first successful DoRegistration this matrix is the identity, and the answer is then
  // the plain distance between the two points.
  return PairDistance(
    this->Registration->GetLandmarkTransformMatrix(), &targets[3 * i], &sources[3 * i]);
}

double vtkTRKRegistrationQuality::GetFRE()
{
  std::vector<double> targets, sources;
  if (!this->UsablePairs("GetFRE", targets, sources))
  {
    return -1.0;
  }
  const size_t n = targets.size() / 3;
  double sum = 0.0;
  for (size_t i = 0; i < n; ++i)
  {
    const double d = PairDistance(
      this->Registration->GetLandmarkTransformMatrix(), &targets[3 * i], &sources[3 * i]);
    // Squares are summed so that the result is an RMS, not a mean: residuals 1, 2 and 2 give
    // sqrt(9 / 3), about 1.73.
    sum += d * d;
  }
  return std::sqrt(sum / static_cast<double>(n));
}

double vtkTRKRegistrationQuality::GetLeaveOneOutError(int i)
{
  std::vector<double> targets, sources;
  if (!this->UsablePairs("GetLeaveOneOutError", targets, sources))
  {
    return -1.0;
  }
  const int n = static_cast<int>(targets.size() / 3);
  if (!this->IsPairIndex("GetLeaveOneOutError", i, n))
  {
    return -1.0;
  }
  std::vector<double> keptTargets, keptSources;
  for (int k = 0; k < n; ++k)
  {
    if (k != i)
    {
      // The end is formed by adding 3 to the pointer, since indexing with 3 * k + 3 would step
      // outside the vector for the last pair.
      keptTargets.insert(keptTargets.end(), &targets[3 * k], &targets[3 * k] + 3);
      keptSources.insert(keptSources.end(), &sources[3 * k], &sources[3 * k] + 3);
    }
  }
  // The full set passing does not mean the rest will. With three pairs only two remain, which is
  // too few; with four, the remaining three may lie on one line.
  const std::string why = this->Diagnose(keptTargets, keptSources);
  if (!why.empty())
  {
    std::ostringstream text;
    text << "without pair " << i << ", " << why;
    this->ReportFailure("GetLeaveOneOutError", text.str());
    return -1.0;
  }
  vtkNew<vtkPoints> t, s;
  for (int k = 0; k < n - 1; ++k)
  {
    t->InsertNextPoint(&keptTargets[3 * k]);
    s->InsertNextPoint(&keptSources[3 * k]);
  }
  // The same fit as the registration's own: VTK's landmark transform, rigid.
  vtkNew<vtkLandmarkTransform> fit;
  fit->SetTargetLandmarks(t);
  fit->SetSourceLandmarks(s);
  // Needed because the transform's default mode is similarity, which would also fit a scale.
  fit->SetModeToRigidBody();
  fit->Update();
  // The pair left out of the fit is the one measured, so its own error cannot pull the transform
  // towards it.
  return PairDistance(fit->GetMatrix(), &targets[3 * i], &sources[3 * i]);
}

double vtkTRKRegistrationQuality::GetPredictedTRE(double x, double y, double z, double fle)
{
  std::vector<double> targets, sources;
  if (!this->UsablePairs("GetPredictedTRE", targets, sources))
  {
    return -1.0;
  }
  // A zero FLE is accepted and predicts 0. These checks come after the pair checks, so a bad
  // configuration is reported first.
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z) || !std::isfinite(fle) ||
    fle < 0.0)
  {
    std::ostringstream why;
    why << "the point (" << x << ", " << y << ", " << z << ") and the FLE " << fle
        << " must be finite numbers, the FLE not negative";
    this->ReportFailure("GetPredictedTRE", why.str());
    return -1.0;
  }
  // The axes come from the target points, so the point asked about must be given in target
  // coordinates.
  const vtkTRKAnalysis::PrincipalAxes axes = vtkTRKAnalysis::ComputePrincipalAxes(targets);
  const double r[3] = { x - axes.Centroid[0], y - axes.Centroid[1], z - axes.Centroid[2] };
  const double r2 = r[0] * r[0] + r[1] * r[1] + r[2] * r[2];
  double sum = 0.0;
  for (int k = 0; k < 3; ++k)
  {
    const double along =
      r[0] * axes.Axes[k][0] + r[1] * axes.Axes[k][1] + r[2] * axes.Axes[k][2];
    // Squared distance from axis k by Pythagoras: the full squared length less the part along the
    // unit axis. Rounding can push it just below zero for a point on the axis, hence the clamp.
    const double d2 = std::max(0.0, r2 - along * along);
    // Axis 0 has the smallest divisor, and Diagnose has already required its root to reach
    // LineTolerance; the other two are at least as large.
    sum += d2 / axes.AxisDistance2[k];
  }
  const double n = static_cast<double>(targets.size() / 3);
  // At the centroid the sum is 0, so an FLE of 1 with four pairs predicts sqrt(1 / 4) = 0.5. Where
  // all three ratios are 1 the sum is 3 and the prediction rises to sqrt(2 / 4), about 0.71.
  return std::sqrt(fle * fle / n * (1.0 + sum / 3.0));
}
