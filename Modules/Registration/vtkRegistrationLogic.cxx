#include "vtkRegistrationLogic.h"

#include "vtkTRKPat2ImgRegistration.h"
#include "vtkTRKRegistrationQuality.h"
#include "vtkXDOCFiducialListNode.h"
#include "vtkOstrelApplicationLogic.h"
#include "vtkXDOCLinearTransformNode.h"
#include "vtkXDOCScene.h"
#include "vtkXDOCSceneHistory.h"

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkSmartPointer.h>

#include <algorithm>
#include <cstring>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

vtkObjectFactoryNewMacro(vtkRegistrationLogic);

namespace
{
const char* const Revision = "$Revision: 1.0 $";

// The library's words name the point sets of the registration; the
// operator knows them as the two fiducial lists.
std::string InListTerms(std::string text)
{
  const std::pair<const char*, const char*> terms[] = { { "the target points", "the image fiducials" },
    { "the source points", "the patient fiducials" }, { "pairs", "pairs in use" } };
  for (const auto& term : terms)
  {
    const size_t at = text.find(term.first);
    if (at != std::string::npos)
    {
      text.replace(at, std::char_traits<char>::length(term.first), term.second);
    }
  }
  return text;
}

// The labels of a list, or an empty vector when some label is empty or
// repeated (such a list cannot be paired by label).
std::vector<std::string> UniqueLabels(vtkXDOCFiducialListNode* list)
{
  std::vector<std::string> labels;
  std::set<std::string> seen;
  for (int i = 0; i < list->GetNumberOfFiducials(); ++i)
  {
    const char* label = list->GetNthFiducialLabelText(i);
    if (!label || !*label || !seen.insert(label).second)
    {
      return {};
    }
    labels.push_back(label);
  }
  return labels;
}

// The skipped landmarks as one attribute value: labels joined by '|', with
// '|' and the backslash in a label escaped by a backslash.
std::vector<std::string> SplitLabels(const char* text)
{
  std::vector<std::string> labels;
  if (!text || !*text)
  {
    return labels;
  }
  std::string label;
  for (const char* p = text; *p; ++p)
  {
    if (*p == '\\' && p[1])
    {
      label += *++p;
    }
    else if (*p == '|')
    {
      labels.push_back(label);
      label.clear();
    }
    else
    {
      label += *p;
    }
  }
  labels.push_back(label);
  return labels;
}

std::string JoinLabels(const std::vector<std::string>& labels)
{
  std::string text;
  for (size_t i = 0; i < labels.size(); ++i)
  {
    if (i)
    {
      text += '|';
    }
    for (char c : labels[i])
    {
      if (c == '|' || c == '\\')
      {
        text += '\\';
      }
      text += c;
    }
  }
  return text;
}

double Distance(vtkMatrix4x4* m, const double patient[3], const double image[3])
{
  double in[4] = { patient[0], patient[1], patient[2], 1.0 };
  double out[4];
  m->MultiplyPoint(in, out);
  return std::sqrt((out[0] - image[0]) * (out[0] - image[0]) +
    (out[1] - image[1]) * (out[1] - image[1]) + (out[2] - image[2]) * (out[2] - image[2]));
}
}

vtkRegistrationLogic::vtkRegistrationLogic()
  : ResultMatrix(vtkMatrix4x4::New())
  , Registration(vtkTRKPat2ImgRegistration::New())
  , Quality(vtkTRKRegistrationQuality::New())
{
  this->Quality->SetRegistration(this->Registration);
  // Failures reach the operator in words through GetErrorText; the
  // library's own reports are taken here so that they do not go to the
  // output window a second time.
  vtkNew<vtkCallbackCommand> quiet;
  this->Registration->AddObserver(vtkCommand::ErrorEvent, quiet);
  this->Quality->AddObserver(vtkCommand::ErrorEvent, quiet);
}

vtkRegistrationLogic::~vtkRegistrationLogic()
{
  this->Quality->Delete();
  this->Registration->Delete();
  this->ResultMatrix->Delete();
}

void vtkRegistrationLogic::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "NumberOfPairs: " << this->Pairs.size() << "\n";
  os << indent << "PairingMode: " << this->PairingMode << "\n";
  os << indent << "Fitted: " << this->Fitted << "\n";
}

void vtkRegistrationLogic::CollectRevisions(ostream& os)
{
  this->Superclass::CollectRevisions(os);
  os << "vtkRegistrationLogic " << Revision << "\n";
}

int vtkRegistrationLogic::Fail(const std::string& why)
{
  this->ErrorText = why;
  return 1;
}

int vtkRegistrationLogic::SetFiducialLists(
  vtkXDOCFiducialListNode* image, vtkXDOCFiducialListNode* patient)
{
  std::set<std::string> excluded;
  for (const Pair& p : this->Pairs)
  {
    if (p.Excluded)
    {
      excluded.insert(p.Label);
    }
  }
  this->Pairs.clear();
  this->PairingMode = NotPaired;
  this->Fitted = 0;
  this->Modified();
  if (!image || !patient)
  {
    return this->Fail("choose an image fiducial list and a patient fiducial list");
  }

  const int n = image->GetNumberOfFiducials();
  const int m = patient->GetNumberOfFiducials();
  const std::vector<std::string> imageLabels = UniqueLabels(image);
  const std::vector<std::string> patientLabels = UniqueLabels(patient);
  std::map<std::string, int> patientIndex;
  for (int i = 0; i < static_cast<int>(patientLabels.size()); ++i)
  {
    patientIndex[patientLabels[i]] = i;
  }
  // By label when every patient label names one image fiducial: the same
  // set, or some of it when landmarks were left unmeasured.
  bool byLabel = m <= n && m > 0 && static_cast<int>(imageLabels.size()) == n &&
    static_cast<int>(patientLabels.size()) == m;
  const std::set<std::string> imageSet(imageLabels.begin(), imageLabels.end());
  for (int j = 0; byLabel && j < m; ++j)
  {
    byLabel = imageSet.count(patientLabels[j]) != 0;
  }
  if (!byLabel && n != m)
  {
    std::ostringstream why;
    why << "the lists are paired by index (their labels differ) but the image list holds " << n
        << " fiducials and the patient list " << m;
    return this->Fail(why.str());
  }

  for (int i = 0; i < n; ++i)
  {
    if (byLabel && !patientIndex.count(imageLabels[i]))
    {
      continue;
    }
    const int j = byLabel ? patientIndex[imageLabels[i]] : i;
    Pair pair;
    const char* imageLabel = image->GetNthFiducialLabelText(i);
    const char* patientLabel = patient->GetNthFiducialLabelText(j);
    pair.Label = imageLabel ? imageLabel : "";
    if (!byLabel && patientLabel && pair.Label != patientLabel)
    {
      pair.Label += pair.Label.empty() ? patientLabel : std::string(" / ") + patientLabel;
    }
    const float* a = image->GetNthFiducialXYZ(i);
    const float* b = patient->GetNthFiducialXYZ(j);
    for (int k = 0; k < 3; ++k)
    {
      pair.Image[k] = a ? a[k] : 0.0;
      pair.Patient[k] = b ? b[k] : 0.0;
    }
    pair.Excluded = excluded.count(pair.Label) != 0;
    this->Pairs.push_back(pair);
  }
  this->PairingMode = byLabel ? PairedByLabel : PairedByIndex;
  this->ErrorText.clear();
  return 0;
}

const char* vtkRegistrationLogic::GetPairingDescription()
{
  switch (this->PairingMode)
  {
    case PairedByLabel:
      return "paired by label";
    case PairedByIndex:
      return "paired by index (the lists' labels differ)";
    default:
      return "";
  }
}

const char* vtkRegistrationLogic::GetPairLabel(int i)
{
  return i >= 0 && i < this->GetNumberOfPairs() ? this->Pairs[i].Label.c_str() : "";
}

void vtkRegistrationLogic::SetPairExcluded(int i, int excluded)
{
  if (i < 0 || i >= this->GetNumberOfPairs() || this->Pairs[i].Excluded == (excluded != 0))
  {
    return;
  }
  this->Pairs[i].Excluded = excluded != 0;
  this->Fitted = 0;
  this->Modified();
}

int vtkRegistrationLogic::GetPairExcluded(int i)
{
  return i >= 0 && i < this->GetNumberOfPairs() && this->Pairs[i].Excluded ? 1 : 0;
}

int vtkRegistrationLogic::GetNumberOfUsedPairs()
{
  return static_cast<int>(std::count_if(
    this->Pairs.begin(), this->Pairs.end(), [](const Pair& p) { return !p.Excluded; }));
}

int vtkRegistrationLogic::Fit()
{
  this->Fitted = 0;
  this->Modified();
  if (this->Pairs.empty())
  {
    return this->Fail(this->ErrorText.empty() ? "there are no fiducial pairs to register"
                                              : this->ErrorText);
  }
  std::vector<int> used;
  for (int i = 0; i < this->GetNumberOfPairs(); ++i)
  {
    if (!this->Pairs[i].Excluded)
    {
      used.push_back(i);
    }
  }
  this->Registration->SetNumberOfPoints(static_cast<int>(used.size()));
  for (size_t k = 0; k < used.size(); ++k)
  {
    const Pair& p = this->Pairs[used[k]];
    this->Registration->AddPoint(static_cast<int>(k), p.Image[0], p.Image[1], p.Image[2],
      p.Patient[0], p.Patient[1], p.Patient[2]);
  }
  if (this->Quality->CheckConfiguration() != 0)
  {
    return this->Fail(InListTerms(this->Quality->GetConfigurationError()));
  }
  if (this->Registration->DoRegistration() != 0)
  {
    return this->Fail("the rigid fit failed");
  }
  this->ResultMatrix->DeepCopy(this->Registration->GetLandmarkTransformMatrix());

  std::vector<double> errors;
  for (size_t k = 0; k < used.size(); ++k)
  {
    Pair& p = this->Pairs[used[k]];
    p.Residual = this->Quality->GetResidual(static_cast<int>(k));
    // With three pairs in use, the fit without one is not defined: -1.
    p.LeaveOneOut = this->Quality->GetLeaveOneOutError(static_cast<int>(k));
    if (p.LeaveOneOut >= 0.0)
    {
      errors.push_back(p.LeaveOneOut);
    }
  }
  for (Pair& p : this->Pairs)
  {
    if (p.Excluded)
    {
      p.Residual = p.LeaveOneOut = Distance(this->ResultMatrix, p.Patient, p.Image);
    }
  }
  this->FRE = this->Quality->GetFRE();
  this->Threshold = -1.0;
  if (!errors.empty())
  {
    std::sort(errors.begin(), errors.end());
    const size_t h = errors.size() / 2;
    const double median = errors.size() % 2 ? errors[h] : 0.5 * (errors[h - 1] + errors[h]);
    this->Threshold = SuspiciousFactor * median;
  }
  this->Fitted = 1;
  this->ErrorText.clear();
  return 0;
}

double vtkRegistrationLogic::GetResidual(int i)
{
  return this->Fitted && i >= 0 && i < this->GetNumberOfPairs() ? this->Pairs[i].Residual : -1.0;
}

double vtkRegistrationLogic::GetLeaveOneOutError(int i)
{
  return this->Fitted && i >= 0 && i < this->GetNumberOfPairs() ? this->Pairs[i].LeaveOneOut
                                                                 : -1.0;
}

int vtkRegistrationLogic::IsPairSuspicious(int i)
{
  const double error = this->GetLeaveOneOutError(i);
  return this->Threshold >= 0.0 && error > this->Threshold ? 1 : 0;
}

double vtkRegistrationLogic::GetPredictedTRE(double x, double y, double z, double fle)
{
  if (!this->Fitted)
  {
    this->Fail("register first");
    return -1.0;
  }
  const double tre = this->Quality->GetPredictedTRE(x, y, z, fle);
  if (tre < 0.0)
  {
    const bool numbers =
      std::isfinite(x) && std::isfinite(y) && std::isfinite(z) && std::isfinite(fle) && fle >= 0.0;
    this->Fail(numbers
        ? "the target point is too far from the fiducials for a predicted TRE"
        : "the target point and the FLE must be numbers, the FLE not negative");
  }
  return tre;
}

int vtkRegistrationLogic::WriteTransform(vtkXDOCLinearTransformNode* node, int inverse)
{
  if (!node)
  {
    return this->Fail("no output transform node");
  }
  if (!this->Fitted)
  {
    return this->Fail("register first");
  }
  vtkNew<vtkMatrix4x4> m;
  m->DeepCopy(this->ResultMatrix);
  if (inverse)
  {
    m->Invert();
  }
  // One copy, so the node reports one change.
  node->GetMatrixTransformToParent()->DeepCopy(m);
  return 0;
}

int vtkRegistrationLogic::FindPoint(vtkXDOCFiducialListNode* list, const char* label)
{
  if (!list || !label)
  {
    return -1;
  }
  for (int i = 0; i < list->GetNumberOfFiducials(); ++i)
  {
    const char* other = list->GetNthFiducialLabelText(i);
    if (other && std::strcmp(other, label) == 0)
    {
      return i;
    }
  }
  return -1;
}

int vtkRegistrationLogic::IsLandmarkSkipped(vtkXDOCFiducialListNode* patient, const char* label)
{
  if (!patient || !label)
  {
    return 0;
  }
  const std::vector<std::string> skipped = SplitLabels(patient->GetAttribute(SkippedAttribute));
  return std::find(skipped.begin(), skipped.end(), label) != skipped.end() ? 1 : 0;
}

int vtkRegistrationLogic::GetNextLandmark(vtkXDOCFiducialListNode* image, vtkXDOCFiducialListNode* patient)
{
  if (!image)
  {
    return -1;
  }
  for (int i = 0; i < image->GetNumberOfFiducials(); ++i)
  {
    const char* label = image->GetNthFiducialLabelText(i);
    if (FindPoint(patient, label) < 0 && !IsLandmarkSkipped(patient, label))
    {
      return i;
    }
  }
  return -1;
}

vtkXDOCFiducialListNode* vtkRegistrationLogic::GetCollectionList()
{
  vtkXDOCScene* scene = this->GetXDOCScene();
  return scene && !this->CollectionListID.empty()
    ? vtkXDOCFiducialListNode::SafeDownCast(scene->GetNodeByID(this->CollectionListID.c_str()))
    : nullptr;
}

int vtkRegistrationLogic::MeasureLandmark(vtkXDOCFiducialListNode* image,
  vtkXDOCFiducialListNode* patient, int row, double x, double y, double z)
{
  const double xyz[3] = { x, y, z };
  return this->Collect(Measure, image, patient, row, xyz);
}

int vtkRegistrationLogic::RedoLandmark(
  vtkXDOCFiducialListNode* image, vtkXDOCFiducialListNode* patient, int row)
{
  return this->Collect(Redo, image, patient, row, nullptr);
}

int vtkRegistrationLogic::SkipLandmark(
  vtkXDOCFiducialListNode* image, vtkXDOCFiducialListNode* patient, int row)
{
  return this->Collect(Skip, image, patient, row, nullptr);
}

int vtkRegistrationLogic::Collect(CollectAction action, vtkXDOCFiducialListNode* image,
  vtkXDOCFiducialListNode* patient, int row, const double xyz[3])
{
  vtkXDOCScene* scene = this->GetXDOCScene();
  if (!scene || !image)
  {
    return this->Fail("choose an image fiducial list");
  }
  const char* label = image->GetNthFiducialLabelText(row);
  if (row < 0 || row >= image->GetNumberOfFiducials() || !label || !*label)
  {
    return this->Fail("no labelled image fiducial " + std::to_string(row + 1));
  }
  if (patient == image)
  {
    return this->Fail("the patient list must not be the image list");
  }
  if (action == Measure)
  {
    for (int i = 0; i < 3; ++i)
    {
      // The list stores single precision: a value it cannot hold is refused.
      if (!std::isfinite(xyz[i]) || std::fabs(xyz[i]) > 3.0e38)
      {
        return this->Fail("the measured position is not finite");
      }
    }
  }
  if (action == Redo && (!patient || (FindPoint(patient, label) < 0 && !IsLandmarkSkipped(patient, label))))
  {
    return this->Fail(std::string("\"") + label + "\" has no point to redo");
  }

  vtkOstrelApplicationLogic* app = this->GetApplicationLogic();
  vtkXDOCSceneHistory* history =
    app && app->GetXDOCScene() == scene ? app->GetSceneHistory() : nullptr;
  const char* verbs[] = { "Measure ", "Redo ", "Skip " };
  const std::string stepName = verbs[action] + std::string(label);
  if (history)
  {
    history->BeginStep(stepName.c_str());
  }
  vtkSmartPointer<vtkXDOCFiducialListNode> list = patient;
  if (!list)
  {
    list = vtkSmartPointer<vtkXDOCFiducialListNode>::New();
    list->SetName("Patient Fiducials");
    if (history)
    {
      history->SaveNode(list);
    }
    scene->AddNode(list);
  }
  else if (history)
  {
    history->SaveNode(list);
  }

  std::vector<std::string> skipped = SplitLabels(list->GetAttribute(SkippedAttribute));
  const auto at = std::find(skipped.begin(), skipped.end(), label);
  if (at != skipped.end())
  {
    skipped.erase(at);
  }
  if (action == Skip)
  {
    skipped.emplace_back(label);
  }
  const std::string joined = JoinLabels(skipped);
  if (joined != (list->GetAttribute(SkippedAttribute) ? list->GetAttribute(SkippedAttribute) : ""))
  {
    list->SetAttribute(SkippedAttribute, joined.empty() ? nullptr : joined.c_str());
  }
  const int point = FindPoint(list, label);
  if (action == Measure && point >= 0)
  {
    list->SetNthFiducialXYZ(point, static_cast<float>(xyz[0]), static_cast<float>(xyz[1]),
      static_cast<float>(xyz[2]));
  }
  else if (action == Measure)
  {
    list->AddFiducialWithLabelXYZSelectedVisibility(label, static_cast<float>(xyz[0]),
      static_cast<float>(xyz[1]), static_cast<float>(xyz[2]), 1, 1);
  }
  else if (point >= 0)
  {
    list->RemoveFiducial(point);
  }
  if (history)
  {
    history->EndStep();
  }
  this->CollectionListID = list->GetID() ? list->GetID() : "";
  this->ErrorText.clear();
  return 0;
}
