/**
 * @class vtkTRKPat2ImgRegistration
 * @brief Rigid registration from paired landmarks.
 *
 * Pair i is (target point i, source point i). With patient positions as
 * source points and image positions as targets, the result maps patient
 * coordinates into image coordinates. The fit is vtkLandmarkTransform in
 * rigid-body mode; this class owns the point sets, the checks before the fit
 * and the result matrix.
 *
 * Use: SetNumberOfPoints(n), AddPoint for every index 0 to n-1,
 * DoRegistration, then GetLandmarkTransformMatrix.
 */
#ifndef vtkTRKPat2ImgRegistration_h
#define vtkTRKPat2ImgRegistration_h

#include <vtkObject.h>

#include <set>
#include <vector>

class vtkMatrix4x4;
class vtkPoints;

class vtkTRKPat2ImgRegistration : public vtkObject
{
public:
  static vtkTRKPat2ImgRegistration* New();
  vtkTypeMacro(vtkTRKPat2ImgRegistration, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /** Revision text of this class. */
  static constexpr const char* RevisionText = "$Revision: 1.0 $";

  /** Result of the last successful registration (identity before); same object for life. */
  vtkGetObjectMacro(LandmarkTransformMatrix, vtkMatrix4x4);
  /** The count last given to SetNumberOfPoints, not the number of points added. */
  vtkGetMacro(NumberOfPoints, int);

  /**
   * Discards all pairs and allocates two sets of @a no points at (0, 0, 0).
   * A negative count, or sets that cannot be allocated, is an error and
   * changes nothing: the new sets are made before the old ones go.
   */
  void SetNumberOfPoints(int no);

  /**
   * Sets target point @a id to (t1, t2, t3) and source point @a id to
   * (s1, s2, s3); an index beyond the current size grows both sets.
   * Before SetNumberOfPoints, with a negative index, or with an infinite or
   * NaN coordinate, it is an error and changes nothing. (A double beyond the
   * range of a float, 1e300 say, arrives here as infinite.) A pair refused so
   * that holds no accepted point is remembered: DoRegistration then fails
   * naming it, instead of fitting the origin in its place.
   */
  void AddPoint(int id, float t1, float t2, float t3, float s1, float s2, float s3);

  /**
   * Fits the rigid transform: 0 on success, 1 on failure (reported as a VTK
   * error), which also covers a pair whose AddPoint was refused and that
   * holds no point, target or source points that lie on one line (the
   * rotation about it would be a guess) and a fit that is not finite.
   * A failure keeps the previous result.
   */
  int DoRegistration();

protected:
  vtkTRKPat2ImgRegistration();
  ~vtkTRKPat2ImgRegistration() override;

  vtkPoints* SourceLandmarks;
  vtkPoints* TargetLandmarks;
  vtkMatrix4x4* LandmarkTransformMatrix;
  int NumberOfPoints;

  /** The lowest index of a pair that AddPoint refused and that holds no point, or -1. */
  int GetFirstRefusedPair() const;

  /** Per index of the point sets: whether AddPoint ever set the pair. */
  std::vector<bool> GivenPairs;
  /** Pairs whose AddPoint was refused before any was accepted. */
  std::set<int> RefusedPairs;

private:
  vtkTRKPat2ImgRegistration(const vtkTRKPat2ImgRegistration&) = delete;
  void operator=(const vtkTRKPat2ImgRegistration&) = delete;
};

#endif
