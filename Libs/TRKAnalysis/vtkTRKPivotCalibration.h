/**
 * @class vtkTRKPivotCalibration
 * @brief Finds a tracked tool's tip from poses taken while it pivots about
 * the tip.
 *
 * Each pose is the tool frame's 4x4 homogeneous matrix (rotation R_i,
 * translation t_i) in tracker space. A tip that stays put while the tool
 * turns satisfies R_i * p + t_i = q for every pose, with p the tip offset in
 * the tool frame and q the pivot point in tracker space. Calibrate solves
 * these 3N equations for (p, q) in the least-squares sense with
 * vtkMath::SolveLeastSquares; GetRMSError is the RMS distance between
 * R_i * p + t_i and q over the poses.
 *
 * Calibrate answers 0 on success and 1 on failure, as DoRegistration does,
 * and reports failures as VTK errors in words (also kept for
 * GetCalibrationError). It needs:
 * - at least MinimumNumberOfPoses (10) poses;
 * - every pose finite, with an orthonormal rotation part and a last row
 *   (0, 0, 0, 1);
 * - a rotation spread of at least MinimumRotationSpread (5 degrees). The
 *   spread is the square root of the smallest eigenvalue of
 *   (1/N) sum_i (R_i - R_mean)^T (R_i - R_mean), in radians shown as
 *   degrees: it is what determines the tip along its least-determined
 *   direction. A tool swept through a cone of half-angle a about the pivot
 *   has a spread of about a / sqrt(2); a tool spun about one axis only has
 *   0, since the tip's position along that axis is then unknown.
 * A failed Calibrate leaves the previous result in place.
 */
#ifndef vtkTRKPivotCalibration_h
#define vtkTRKPivotCalibration_h

#include <vtkObject.h>

#include <array>
#include <string>
#include <vector>

class vtkMatrix4x4;

class vtkTRKPivotCalibration : public vtkObject
{
public:
  static vtkTRKPivotCalibration* New();
  vtkTypeMacro(vtkTRKPivotCalibration, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /** Calibrate needs this many poses or more. */
  static constexpr int MinimumNumberOfPoses = 10;
  /** Calibrate needs a rotation spread of this many degrees or more. */
  static constexpr double MinimumRotationSpread = 5.0;

  /** Copies the pose; nothing is checked before Calibrate. */
  void AddPose(vtkMatrix4x4* pose);
  int GetNumberOfPoses() { return static_cast<int>(this->Poses.size()); }
  /** Forgets the poses (the last result stays until the next successful Calibrate). */
  void RemoveAllPoses();

  /** Solves for the tip offset and the pivot point: 0 on success, 1 on failure. */
  int Calibrate();
  /** Why the last Calibrate failed; "" after a successful one. */
  const char* GetCalibrationError() { return this->CalibrationError.c_str(); }

  /** Tip offset in the tool frame (mm); zeros before the first successful Calibrate. */
  vtkGetVector3Macro(TipOffset, double);
  /** Pivot point in tracker space (mm). */
  vtkGetVector3Macro(PivotPoint, double);
  /** RMS distance of the poses' tips from the pivot point (mm). */
  vtkGetMacro(RMSError, double);
  /** The rotation spread (degrees) that the last Calibrate measured. */
  vtkGetMacro(RotationSpread, double);

protected:
  vtkTRKPivotCalibration();
  ~vtkTRKPivotCalibration() override;

  /** "" when the poses can be calibrated. */
  std::string CheckPoses();

  std::vector<std::array<double, 16>> Poses;
  double TipOffset[3] = { 0, 0, 0 };
  double PivotPoint[3] = { 0, 0, 0 };
  double RMSError = 0;
  double RotationSpread = 0;
  std::string CalibrationError;

private:
  vtkTRKPivotCalibration(const vtkTRKPivotCalibration&) = delete;
  void operator=(const vtkTRKPivotCalibration&) = delete;
};

#endif
