/**
 * @class vtkTRKRegistrationQuality
 * @brief The figures that tell an operator whether to trust a rigid
 * patient-to-image registration.
 *
 * SetRegistration takes a vtkTRKPat2ImgRegistration after a successful
 * DoRegistration. Every figure is computed at the call from the
 * registration's current points and result matrix, so a refit of the same
 * registration object is seen at once.
 *
 * - GetResidual(i): distance in mm between source point i mapped by the
 *   result and target point i.
 * - GetFRE(): root mean square of the residuals.
 * - GetLeaveOneOutError(i): the distance at pair i when the rigid fit is
 *   made without it. A misplaced fiducial pulls the full fit towards itself
 *   and so hides part of its own error in the residual; left out, it shows
 *   all of it, which makes it stand out among the others.
 * - GetPredictedTRE(x, y, z, fle): the expected root mean square target
 *   registration error at (x, y, z), given in the target space (the first
 *   triple of AddPoint), for fiducials localised with an RMS error of fle
 *   (3D, isotropic, independent), by the first-order closed form for rigid
 *   point-based registration:
 *   TRE^2 = FLE^2 / N * (1 + 1/3 * sum_k d_k^2 / f_k^2),
 *   where the sum runs over the three principal axes of the target
 *   fiducials (through their centroid), d_k is the distance of the point
 *   from axis k and f_k the RMS distance of the fiducials from axis k.
 * - CheckConfiguration(): 0 when the pairs allow the figures, else 1 with
 *   the reason in words as a VTK error and in GetConfigurationError().
 *
 * Conditions that CheckConfiguration tests, in this order: a registration
 * is set and holds point sets of equal size; at least 3 pairs; every
 * coordinate finite; neither the target nor the source points lie on one
 * line: the RMS distance of the points from their best-fitting line must be
 * at least LineTolerance (0.01 mm, far below any tracker's or image's
 * localisation error). The figures need the same conditions (the leave-one-out
 * error needs them for the remaining pairs as well); when they fail, the
 * figure is reported as an error and comes back as -1.
 */
#ifndef vtkTRKRegistrationQuality_h
#define vtkTRKRegistrationQuality_h

#include <vtkObject.h>

#include <string>
#include <vector>

class vtkTRKPat2ImgRegistration;

class vtkTRKRegistrationQuality : public vtkObject
{
public:
  static vtkTRKRegistrationQuality* New();
  vtkTypeMacro(vtkTRKRegistrationQuality, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /** The RMS distance from the best-fitting line below which points count as collinear (mm). */
  static constexpr double LineTolerance = 0.01;

  /** The registration whose figures are computed (counted reference). */
  virtual void SetRegistration(vtkTRKPat2ImgRegistration* registration);
  vtkGetObjectMacro(Registration, vtkTRKPat2ImgRegistration);

  /** The number of pairs the registration holds now (0 without one). */
  int GetNumberOfPairs();

  /** 0 when the pairs allow the figures; else 1, reported (see the class comment). */
  int CheckConfiguration();
  /** Why the last CheckConfiguration failed; "" after a successful one. */
  const char* GetConfigurationError() { return this->ConfigurationError.c_str(); }

  /** Distance (mm) at pair @a i under the registration's result; -1 on error. */
  double GetResidual(int i);
  /** RMS of the residuals (mm); -1 on error. */
  double GetFRE();
  /** Distance (mm) at pair @a i under the rigid fit of the other pairs; -1 on error. */
  double GetLeaveOneOutError(int i);
  /** Expected RMS TRE (mm) at a point of the target space for the RMS FLE @a fle; -1 on error. */
  double GetPredictedTRE(double x, double y, double z, double fle);

protected:
  vtkTRKRegistrationQuality();
  ~vtkTRKRegistrationQuality() override;

  /** The pairs as doubles; false (reason in @a why) when the registration holds none. */
  bool ReadPairs(std::vector<double>& targets, std::vector<double>& sources, std::string& why);
  /** The check without the report; "" when the pairs are usable. */
  std::string Diagnose(const std::vector<double>& targets, const std::vector<double>& sources);
  /** Reads and checks the pairs; reports and returns false when they are unusable. */
  bool UsablePairs(const char* figure, std::vector<double>& targets, std::vector<double>& sources);
  /** True when @a i names one of the @a n pairs; else reports it for @a figure. */
  bool IsPairIndex(const char* figure, int i, int n);
  /** Reports the failure of @a figure with @a why. */
  void ReportFailure(const char* figure, const std::string& why);

  vtkTRKPat2ImgRegistration* Registration = nullptr;
  std::string ConfigurationError;

private:
  vtkTRKRegistrationQuality(const vtkTRKRegistrationQuality&) = delete;
  void operator=(const vtkTRKRegistrationQuality&) = delete;
};

#endif
