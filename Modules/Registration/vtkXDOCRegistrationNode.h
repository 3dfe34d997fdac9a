/**
 * @class vtkXDOCRegistrationNode
 * @brief The Registration module's parameter node: what the panel shows, so
 * that a saved scene reopens with the panel as it was left.
 *
 * Holds the IDs of the image and patient fiducial lists, the output and the
 * probe transform nodes, the target and FLE texts as typed, the inverse
 * flag, the averaging count, the labels of the pairs left out, and the last
 * result: whether a fit succeeded, its matrix (patient to image), its FRE
 * and the predicted TRE (-1 when none was shown). Each setter fires
 * ModifiedEvent only when the value changes.
 *
 * Scene files carry every field as a Property; a left-out pair is one
 * "ExcludedLabel" property each, so labels need no separator.
 */
#ifndef vtkXDOCRegistrationNode_h
#define vtkXDOCRegistrationNode_h

#include "vtkXDOCNode.h"

#include <string>
#include <vector>

class vtkXDOCRegistrationNode : public vtkXDOCNode
{
public:
  static vtkXDOCRegistrationNode* New();
  vtkTypeMacro(vtkXDOCRegistrationNode, vtkXDOCNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /** Copies every field too. */
  void Copy(vtkXDOCNode* node) override;

  vtkSetStringMacro(ImageListID);
  vtkGetStringMacro(ImageListID);
  vtkSetStringMacro(PatientListID);
  vtkGetStringMacro(PatientListID);
  vtkSetStringMacro(OutputTransformID);
  vtkGetStringMacro(OutputTransformID);
  vtkSetStringMacro(ProbeTransformID);
  vtkGetStringMacro(ProbeTransformID);
  /** The target and FLE entries' texts, as typed. */
  vtkSetStringMacro(TargetText);
  vtkGetStringMacro(TargetText);
  vtkSetStringMacro(FLEText);
  vtkGetStringMacro(FLEText);
  vtkSetClampMacro(Inverse, int, 0, 1);
  vtkGetMacro(Inverse, int);
  vtkSetClampMacro(AveragingCount, int, 1, 1000);
  vtkGetMacro(AveragingCount, int);

  /** The labels of the pairs left out of the fit. */
  void SetExcludedLabels(const std::vector<std::string>& labels);
  const std::vector<std::string>& GetExcludedLabels() { return this->ExcludedLabels; }
  int GetNumberOfExcludedLabels() { return static_cast<int>(this->ExcludedLabels.size()); }
  const char* GetNthExcludedLabel(int n);

  /** The last result: 1 after a successful fit, with its matrix and figures. */
  vtkSetClampMacro(Fitted, int, 0, 1);
  vtkGetMacro(Fitted, int);
  /** Row-major 4x4, patient to image. */
  void SetResultMatrix(const double elements[16]);
  const double* GetResultMatrix() { return this->ResultMatrix; }
  vtkSetMacro(FRE, double);
  vtkGetMacro(FRE, double);
  vtkSetMacro(PredictedTRE, double);
  vtkGetMacro(PredictedTRE, double);

  void GetSceneFileProperties(std::vector<std::pair<std::string, std::string>>& properties) override;
  /** Numbers must read whole and finite; an unknown name or a bad value gives 0. */
  int SetSceneFileProperty(const char* name, const char* value) override;

protected:
  vtkXDOCRegistrationNode();
  ~vtkXDOCRegistrationNode() override;

  char* ImageListID = nullptr;
  char* PatientListID = nullptr;
  char* OutputTransformID = nullptr;
  char* ProbeTransformID = nullptr;
  char* TargetText = nullptr;
  char* FLEText = nullptr;
  int Inverse = 0;
  int AveragingCount = 1;
  std::vector<std::string> ExcludedLabels;
  int Fitted = 0;
  double ResultMatrix[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
  double FRE = -1.0;
  double PredictedTRE = -1.0;

private:
  vtkXDOCRegistrationNode(const vtkXDOCRegistrationNode&) = delete;
  void operator=(const vtkXDOCRegistrationNode&) = delete;
};

#endif
