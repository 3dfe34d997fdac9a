/*
 * Turns two fiducial lists into a table of point pairs, fits a rigid transform to the pairs in use
 * and keeps the figures of that fit. SetFiducialLists fills Pairs, SetPairExcluded may then leave
 * some out, and Fit hands the rest to Registration, asks Quality for the errors and stores them
 * back in Pairs. The Fitted flag ties these steps together: a change of the pairs clears it, a
 * completed Fit sets it, and the figure getters and WriteTransform give no result while it is 0.
 * Failing calls leave their reason in ErrorText.
 */
#include "vtkRegistrationLogic.h"

#include "vtkTRKPat2ImgRegistration.h"
#include "vtkTRKRegistrationQuality.h"
#include "vtkXDOCFiducialListNode.h"
#include "vtkXDOCLinearTransformNode.h"

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>

#include <algorithm>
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
    // Only the first occurrence of each term is replaced, and a text without the term passes
    // unchanged.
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
    // The null test comes first because a std::string cannot be made from a null pointer. The
    // insert reports false in second when the label was seen before.
    if (!label || !*label || !seen.insert(label).second)
    {
      return {};
    }
    labels.push_back(label);
  }
  return labels;
}

// The fourth coordinate is 1 so that the matrix's translation applies. Its result is ignored, as a
// rigid matrix leaves it at 1.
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
  // Quality works on the same Registration object that Fit fills, so the points are entered only
  // once.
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

// Returns 1 so that a failing method can record the reason and return in one statement.
int vtkRegistrationLogic::Fail(const std::string& why)
{
  this->ErrorText = why;
  return 1;
}

int vtkRegistrationLogic::SetFiducialLists(
  vtkXDOCFiducialListNode* image, vtkXDOCFiducialListNode* patient)
{
  // The left-out labels must be gathered before Pairs is cleared, since nothing else remembers
  // them.
  std::set<std::string> excluded;
  for (const Pair& p : this->Pairs)
  {
    if (p.Excluded)
    {
      excluded.insert(p.Label);
    }
  }
  // The old state goes before the lists are checked, so a failure leaves no pairs and no fit of
  // earlier lists behind.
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
  // UniqueLabels returns an empty vector for an unsuitable list, so the size comparisons also test
  // that the labels are usable.
  bool byLabel = n == m && n > 0 && static_cast<int>(imageLabels.size()) == n &&
    static_cast<int>(patientLabels.size()) == m;
  // With equal counts and no repeats, finding each image label among the patient labels proves
  // that both sets are the same.
  for (int i = 0; byLabel && i < n; ++i)
  {
    byLabel = patientIndex.count(imageLabels[i]) != 0;
  }
  // Two empty lists pass this test: the call succeeds with no pairs, and Fit then reports that
  // there is nothing to register.
  if (!byLabel && n != m)
  {
    std::ostringstream why;
    why << "the lists are paired by index (their labels differ) but the image list holds " << n
        << " fiducials and the patient list " << m;
    return this->Fail(why.str());
  }

  for (int i = 0; i < n; ++i)
  {
    // For image labels A, B, C and patient labels C, A, B, image row 0 takes patient row 1.
    const int j = byLabel ? patientIndex[imageLabels[i]] : i;
    Pair pair;
    const char* imageLabel = image->GetNthFiducialLabelText(i);
    const char* patientLabel = patient->GetNthFiducialLabelText(j);
    pair.Label = imageLabel ? imageLabel : "";
    // By index, labels A and B give "A / B"; an empty image label gives just "B".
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
    // Looked up only now, as the remembered labels are in the finished, possibly joined form.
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
  // A call that changes nothing returns here, so it does not throw away a valid fit.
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
  // Cleared first so that each early return below leaves the figures unavailable. ResultMatrix
  // still holds the previous fit until the new one succeeds.
  this->Fitted = 0;
  this->Modified();
  if (this->Pairs.empty())
  {
    // When the lists could not be paired, the reason SetFiducialLists recorded is repeated instead
    // of the general one.
    return this->Fail(this->ErrorText.empty() ? "there are no fiducial pairs to register"
                                              : this->ErrorText);
  }
  // Maps the library's point numbers to pair numbers. With pairs 0 to 4 and pair 1 left out it
  // holds 0, 2, 3, 4, so point 1 is pair 2.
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
    // The order image, then patient sets the direction of the fit. Swapped, the matrix would map
    // image to patient, and Distance and WriteTransform would use it the wrong way round.
    this->Registration->AddPoint(static_cast<int>(k), p.Image[0], p.Image[1], p.Image[2],
      p.Patient[0], p.Patient[1], p.Patient[2]);
  }
  // Checked before the fit because this step can say in words what is wrong with the points.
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
  // Needs the new ResultMatrix. These distances stay out of the errors vector, so a bad pair that
  // is left out does not raise the threshold.
  for (Pair& p : this->Pairs)
  {
    if (p.Excluded)
    {
      p.Residual = p.LeaveOneOut = Distance(this->ResultMatrix, p.Patient, p.Image);
    }
  }
  this->FRE = this->Quality->GetFRE();
  // Stays negative when no leave-one-out error is defined, and IsPairSuspicious then flags
  // nothing.
  this->Threshold = -1.0;
  if (!errors.empty())
  {
    std::sort(errors.begin(), errors.end());
    const size_t h = errors.size() / 2;
    // Errors 0.4, 0.6, 0.8 and 5.0 give h = 2, a median of 0.7 and a threshold of 2.1, so 5.0 is
    // flagged. Three times their mean would be 5.1 and miss it.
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
  // Threshold may date from an earlier fit, but without a current one the error is -1 and cannot
  // exceed it. An error equal to the threshold is not flagged.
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
    // Serves only to choose the message: either an input is unusable, or the inputs are sound and
    // the prediction itself failed.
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
  // The inversion works on a copy, as ResultMatrix is shared with callers of GetResultMatrix and
  // must stay patient to image.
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
