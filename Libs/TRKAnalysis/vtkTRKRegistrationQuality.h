/**
 * @class vtkTRKRegistrationQuality
 * @brief The figures that tell an operator whether to trust a rigid
 * patient-to-image registration.
 *
 * SetRegistration takes a vtkTRKPat2ImgRegistration after a successful
 * DoRegistration. The figures follow the registration's current points and
 * result matrix, so a refit of the same registration object is seen at once;
 * they are computed together in one pass and kept until the points or the
 * result change (their modification times) or another registration is set:
 * reading the figures of all n pairs costs O(n), not O(n^2).
 *
 * - GetResidual(i): distance in mm between source point i mapped by the
 *   result and target point i.
 * - GetFRE(): root mean square of the residuals.
 * - GetLeaveOneOutError(i): the distance at pair i when the rigid fit is
 *   made without it. A misplaced fiducial pulls the full fit towards itself
 *   and so hides part of its own error in the residual; left out, it shows
 *   all of it, which makes it stand out among the others. Each fit without
 *   one pair is the least-squares rotation of the full fit's centred sums
 *   with that pair taken out (the 3x3 cross-covariance and the centroids),
 *   O(1) per pair; where taking the pair out would cost precision (the pair
 *   holds most of the spread, or the rest is close to a line) the pair's
 *   fit is made again from the other points instead.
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
 * is set and holds point sets of equal size; at least 3 pairs; no pair whose
 * coordinates the registration refused (not finite in single precision) and
 * that so holds no point; every coordinate finite; neither the target nor the source points lie on one
 * line: the RMS distance of the points from their best-fitting line must be
 * at least LineTolerance (0.01 mm, far below any tracker's or image's
 * localisation error). The figures need the same conditions (the leave-one-out
 * error needs them for the remaining pairs as well); when they fail, the
 * figure is reported as an error and comes back as -1.
 */
#ifndef vtkTRKRegistrationQuality_h
#define vtkTRKRegistrationQuality_h

#include "vtkTRKAnalysisGeometry.h"

#include <vtkObject.h>

#include <map>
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
  /**
   * The check without the report; "" when the pairs are usable. When they
   * are, the axes given receive the principal axes of each set.
   */
  std::string Diagnose(const std::vector<double>& targets, const std::vector<double>& sources,
    vtkTRKAnalysis::PrincipalAxes* targetAxes = nullptr,
    vtkTRKAnalysis::PrincipalAxes* sourceAxes = nullptr);
  /** Brings the pairs up to date; reports and returns false when they are unusable. */
  bool UsablePairs(const char* figure);
  /** True when @a i names one of the pairs read; else reports it for @a figure. */
  bool IsPairIndex(const char* figure, int i);
  /** Reports the failure of @a figure with @a why. */
  void ReportFailure(const char* figure, const std::string& why);

  /** Reads and checks the pairs again when the registration changed since the last pass. */
  void UpdatePairs();
  /** Every residual and the FRE under the current result (after UpdatePairs, usable pairs). */
  void UpdateResiduals();
  /** Every leave-one-out error (after UpdatePairs, usable pairs). */
  void UpdateLeaveOneOut();
  /** The error at pair @a i of the fit made again without it, or -1 when the fit fails. */
  double RefitWithout(int i);

  vtkTRKPat2ImgRegistration* Registration = nullptr;
  std::string ConfigurationError;

  /** What the figures were computed from: the registration, its point sets and their times. */
  struct InputStamp
  {
    const void* Registration = nullptr;
    const void* Targets = nullptr;
    const void* Sources = nullptr;
    vtkMTimeType RegistrationTime = 0;
    vtkMTimeType TargetsTime = 0;
    vtkMTimeType SourcesTime = 0;
    int RefusedPair = -1; ///< the registration's first refused pair that holds no point
    bool operator==(const InputStamp& o) const;
  };
  InputStamp PairsStamp;
  bool PairsChecked = false;   ///< a pass was made for PairsStamp
  bool PairsRead = false;      ///< ReadPairs succeeded for PairsStamp
  std::string PairsProblem;    ///< why the pairs are unusable; "" when usable
  std::vector<double> Targets; ///< x, y, z of each pair's target point
  std::vector<double> Sources;
  vtkTRKAnalysis::PrincipalAxes TargetAxes;
  vtkTRKAnalysis::PrincipalAxes SourceAxes;

  bool ResidualsReady = false;
  vtkMTimeType ResidualsMatrixTime = 0; ///< the result's time when they were computed
  std::vector<double> Residuals;
  double FRE = -1.0;

  bool LeaveOneOutReady = false;
  std::vector<double> LeaveOneOut;                     ///< -1 where the fit without the pair fails
  std::map<int, std::string> LeaveOneOutProblems;      ///< why, for those pairs
  int NumberOfLeaveOneOutRefits = 0;                   ///< pairs whose fit was made again

private:
  vtkTRKRegistrationQuality(const vtkTRKRegistrationQuality&) = delete;
  void operator=(const vtkTRKRegistrationQuality&) = delete;
};

#endif
