/**
 * @class vtkRegistrationLogic
 * @brief The Registration module's logic: pairs an image and a patient
 * fiducial list, fits patient to image, and gives the figures of the fit.
 *
 * SetFiducialLists pairs the two lists: by label when both carry the same
 * set of labels, each once (so the operator may collect in any order), else
 * by index, which needs lists of equal length. Fit registers the pairs that
 * are not left out (vtkTRKPat2ImgRegistration, image points as targets,
 * patient points as sources, so the result maps patient coordinates into
 * image coordinates) and computes the figures with vtkTRKRegistrationQuality:
 * per pair the residual and the leave-one-out error, the FRE of the pairs
 * used, and the predicted TRE at a target point for a given FLE.
 *
 * For a pair that is left out, the residual is its distance under the fit
 * of the others, which is by definition also its leave-one-out error.
 *
 * A patient list whose labels are some of the image labels (each once) is
 * paired by label too: the image fiducials without a patient point, such as
 * landmarks skipped in the guided collection, are not pairs.
 *
 * The guided collection fills the patient list row by row of the image
 * list: MeasureLandmark stores a measured point under the image label,
 * RedoLandmark takes it out again, SkipLandmark marks a landmark that cannot
 * be reached (the mark is kept on the patient list, so it is saved with it).
 * Each is one step of the scene history, so that Undo takes it back.
 *
 * A pair is suspicious when its leave-one-out error exceeds
 * SuspiciousFactor (3) times the median leave-one-out error of the pairs
 * used. Failures (no lists, too few pairs, degenerate points, lists of
 * different lengths paired by index) return 1 with the reason in words in
 * GetErrorText(); they are not VTK error reports, since the panel shows
 * them to the operator itself.
 */
#ifndef vtkRegistrationLogic_h
#define vtkRegistrationLogic_h

#include "vtkOstrelModuleLogic.h"

#include <string>
#include <vector>

class vtkMatrix4x4;
class vtkTRKPat2ImgRegistration;
class vtkTRKRegistrationQuality;
class vtkXDOCFiducialListNode;
class vtkXDOCLinearTransformNode;

class vtkRegistrationLogic : public vtkOstrelModuleLogic
{
public:
  static vtkRegistrationLogic* New();
  vtkTypeMacro(vtkRegistrationLogic, vtkOstrelModuleLogic);
  void PrintSelf(ostream& os, vtkIndent indent) override;
  void CollectRevisions(ostream& os) override;

  /** A pair is suspicious above this multiple of the median leave-one-out error. */
  static constexpr double SuspiciousFactor = 3.0;

  enum PairingMode
  {
    NotPaired = 0,
    PairedByLabel = 1,
    PairedByIndex = 2
  };

  /**
   * Reads the pairs from the two lists (copied: later changes of the lists
   * need another call). Pairs left out before stay left out when the new
   * pairs carry the same labels. 0 on success, 1 (see GetErrorText) when
   * the lists cannot be paired; the pairs are then empty.
   */
  int SetFiducialLists(vtkXDOCFiducialListNode* image, vtkXDOCFiducialListNode* patient);
  /** How the last SetFiducialLists paired the lists (PairingMode). */
  vtkGetMacro(PairingMode, int);
  /** "paired by label", "paired by index (the lists' labels differ)" or "". */
  const char* GetPairingDescription();

  int GetNumberOfPairs() { return static_cast<int>(this->Pairs.size()); }
  /** The pair's label: the image label, with the patient label after it when they differ. */
  const char* GetPairLabel(int i);
  /** Leaves pair @a i out of the fit (1) or takes it in again (0); Fit is not called. */
  void SetPairExcluded(int i, int excluded);
  int GetPairExcluded(int i);
  /** The number of pairs the fit uses. */
  int GetNumberOfUsedPairs();

  /** Fits the pairs not left out: 0 on success, 1 (see GetErrorText) on failure. */
  int Fit();
  /** 1 after a successful Fit on the current pairs. */
  vtkGetMacro(Fitted, int);

  /** Figures of the last successful Fit; -1 before one or out of range. */
  double GetResidual(int i);
  double GetLeaveOneOutError(int i);
  double GetFRE() { return this->Fitted ? this->FRE : -1.0; }
  double GetSuspiciousThreshold() { return this->Fitted ? this->Threshold : -1.0; }
  int IsPairSuspicious(int i);
  /** Predicted RMS TRE at (x, y, z) in image space for the RMS FLE; -1 on failure. */
  double GetPredictedTRE(double x, double y, double z, double fle);

  /** The fit's matrix, patient to image (identity before the first fit; same object for life). */
  vtkMatrix4x4* GetResultMatrix() { return this->ResultMatrix; }
  /**
   * Writes the result into the node's transform to parent: patient to image,
   * or image to patient when @a inverse is 1. 0 on success, 1 without a fit
   * or node.
   */
  int WriteTransform(vtkXDOCLinearTransformNode* node, int inverse);

  /**
   * The guided collection. The next landmark is the first image fiducial
   * that has no patient point and is not skipped (-1 when none is left).
   */
  int GetNextLandmark(vtkXDOCFiducialListNode* image, vtkXDOCFiducialListNode* patient);
  /** The index of the patient point labelled @a label, or -1. */
  static int FindPoint(vtkXDOCFiducialListNode* list, const char* label);
  /** 1 when the landmark @a label is marked skipped in the patient list. */
  static int IsLandmarkSkipped(vtkXDOCFiducialListNode* patient, const char* label);
  /**
   * Stores (x, y, z) as the patient point of image row @a row (replacing one
   * of that label, clearing a skip mark). With no patient list, a new one
   * named "Patient Fiducials" is made in the same step; GetCollectionList
   * gives the list used. 0 on success, 1 (see GetErrorText) on failure.
   */
  int MeasureLandmark(vtkXDOCFiducialListNode* image, vtkXDOCFiducialListNode* patient, int row,
    double x, double y, double z);
  /** Takes the patient point and the skip mark of image row @a row out. */
  int RedoLandmark(vtkXDOCFiducialListNode* image, vtkXDOCFiducialListNode* patient, int row);
  /** Marks image row @a row skipped (and takes its patient point out). */
  int SkipLandmark(vtkXDOCFiducialListNode* image, vtkXDOCFiducialListNode* patient, int row);
  /** The patient list the last collection call changed, or null. */
  vtkXDOCFiducialListNode* GetCollectionList();
  /** The patient list's attribute that holds the skipped landmarks. */
  static constexpr const char* SkippedAttribute = "RegistrationSkipped";

  /** Why the last failing call failed; "" after a success. */
  const char* GetErrorText() { return this->ErrorText.c_str(); }

protected:
  vtkRegistrationLogic();
  ~vtkRegistrationLogic() override;

  int Fail(const std::string& why);
  enum CollectAction
  {
    Measure,
    Redo,
    Skip
  };
  int Collect(CollectAction action, vtkXDOCFiducialListNode* image,
    vtkXDOCFiducialListNode* patient, int row, const double xyz[3]);

  struct Pair
  {
    std::string Label;
    double Image[3];
    double Patient[3];
    bool Excluded = false;
    double Residual = -1.0;
    double LeaveOneOut = -1.0;
  };
  std::vector<Pair> Pairs;
  int PairingMode = NotPaired;
  int Fitted = 0;
  double FRE = -1.0;
  double Threshold = -1.0;
  std::string ErrorText;
  std::string CollectionListID;
  vtkMatrix4x4* ResultMatrix;
  vtkTRKPat2ImgRegistration* Registration;
  vtkTRKRegistrationQuality* Quality;

private:
  vtkRegistrationLogic(const vtkRegistrationLogic&) = delete;
  void operator=(const vtkRegistrationLogic&) = delete;
};

#endif
