/*
 * Keeps the registration panel's state and turns it into name and value texts and back.
 * GetSceneFileProperties writes the fields out, and SetSceneFileProperty takes one pair at a time,
 * checks it and passes it to the ordinary setter, so a read value fires ModifiedEvent like any
 * other change. The names must be the same in both methods. A new field has to be added to both
 * and to Copy, and a new string also to the destructor.
 */
#include "vtkXDOCRegistrationNode.h"

#include <vtkObjectFactory.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

vtkObjectFactoryNewMacro(vtkXDOCRegistrationNode);

namespace
{
// Seventeen significant digits bring a double back bit for bit: 0.1 is written as
// 0.10000000000000001 and reads as 0.1 again. The longest such text has 24 characters, well within
// the buffer.
std::string Exact(double value)
{
  char text[40];
  std::snprintf(text, sizeof(text), "%.17g", value);
  return text;
}

bool ReadDouble(const char* text, double& value)
{
  char* end = nullptr;
  errno = 0;
  value = std::strtod(text, &end);
  // Empty text leaves end at the start, "1.5mm" stops at the m, an overflow sets errno, and "inf"
  // or "nan" parse but are not finite; all of them fail. The value is overwritten even then, so
  // callers read into a local.
  return end != text && !*end && !errno && std::isfinite(value);
}

bool ReadInt(const char* text, int low, int high, int& value)
{
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(text, &end, 10);
  // The range is checked while the number is still a long, so the cast below cannot cut it short.
  if (end == text || *end || errno || v < low || v > high)
  {
    return false;
  }
  value = static_cast<int>(v);
  return true;
}
}

vtkXDOCRegistrationNode::vtkXDOCRegistrationNode() = default;

vtkXDOCRegistrationNode::~vtkXDOCRegistrationNode()
{
  // The string setters allocate these with new[], and the node owns them. One missing from this
  // list would leak.
  char** texts[] = { &this->ImageListID, &this->PatientListID, &this->OutputTransformID,
    &this->ProbeTransformID, &this->TargetText, &this->FLEText };
  for (char** text : texts)
  {
    delete[] * text;
    *text = nullptr;
  }
}

void vtkXDOCRegistrationNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "ImageListID: " << (this->ImageListID ? this->ImageListID : "(none)") << "\n";
  os << indent << "PatientListID: " << (this->PatientListID ? this->PatientListID : "(none)") << "\n";
  os << indent << "ExcludedLabels: " << this->ExcludedLabels.size() << "\n";
  os << indent << "Fitted: " << this->Fitted << "\n";
}

void vtkXDOCRegistrationNode::Copy(vtkXDOCNode* node)
{
  this->Superclass::Copy(node);
  vtkXDOCRegistrationNode* other = vtkXDOCRegistrationNode::SafeDownCast(node);
  if (!other || other == this)
  {
    return;
  }
  // The setter makes its own copy of the text, so the two nodes never share a pointer that both
  // would delete.
  this->SetImageListID(other->ImageListID);
  this->SetPatientListID(other->PatientListID);
  this->SetOutputTransformID(other->OutputTransformID);
  this->SetProbeTransformID(other->ProbeTransformID);
  this->SetTargetText(other->TargetText);
  this->SetFLEText(other->FLEText);
  this->SetInverse(other->Inverse);
  this->SetAveragingCount(other->AveragingCount);
  this->SetExcludedLabels(other->ExcludedLabels);
  this->SetFitted(other->Fitted);
  this->SetResultMatrix(other->ResultMatrix);
  this->SetFRE(other->FRE);
  this->SetPredictedTRE(other->PredictedTRE);
}

void vtkXDOCRegistrationNode::SetExcludedLabels(const std::vector<std::string>& labels)
{
  // Order counts: the same labels in another order are a change.
  if (labels != this->ExcludedLabels)
  {
    this->ExcludedLabels = labels;
    this->Modified();
  }
}

const char* vtkXDOCRegistrationNode::GetNthExcludedLabel(int n)
{
  return n >= 0 && n < this->GetNumberOfExcludedLabels() ? this->ExcludedLabels[n].c_str() : nullptr;
}

void vtkXDOCRegistrationNode::SetResultMatrix(const double elements[16])
{
  // Null is ignored. The comparison is by bytes, so 0.0 and -0.0 count as different.
  if (elements && std::memcmp(elements, this->ResultMatrix, sizeof(this->ResultMatrix)) != 0)
  {
    std::memcpy(this->ResultMatrix, elements, sizeof(this->ResultMatrix));
    this->Modified();
  }
}

void vtkXDOCRegistrationNode::GetSceneFileProperties(
  std::vector<std::pair<std::string, std::string>>& properties)
{
  properties.clear();
  const std::pair<const char*, const char*> texts[] = { { "ImageListID", this->ImageListID },
    { "PatientListID", this->PatientListID }, { "OutputTransformID", this->OutputTransformID },
    { "ProbeTransformID", this->ProbeTransformID }, { "Target", this->TargetText },
    { "FLE", this->FLEText } };
  for (const auto& text : texts)
  {
    // An unset string writes no property, while an empty one does.
    if (text.second)
    {
      properties.emplace_back(text.first, text.second);
    }
  }
  properties.emplace_back("Inverse", std::to_string(this->Inverse));
  properties.emplace_back("AveragingCount", std::to_string(this->AveragingCount));
  for (const std::string& label : this->ExcludedLabels)
  {
    properties.emplace_back("ExcludedLabel", label);
  }
  properties.emplace_back("Fitted", std::to_string(this->Fitted));
  std::ostringstream matrix;
  for (int i = 0; i < 16; ++i)
  {
    matrix << (i ? " " : "") << Exact(this->ResultMatrix[i]);
  }
  properties.emplace_back("ResultMatrix", matrix.str());
  properties.emplace_back("FRE", Exact(this->FRE));
  properties.emplace_back("PredictedTRE", Exact(this->PredictedTRE));
}

int vtkXDOCRegistrationNode::SetSceneFileProperty(const char* name, const char* value)
{
  if (!name || !value)
  {
    return 0;
  }
  const std::string key = name;
  using TextSetter = void (vtkXDOCRegistrationNode::*)(const char*);
  const std::pair<const char*, TextSetter> texts[] = {
    { "ImageListID", &vtkXDOCRegistrationNode::SetImageListID },
    { "PatientListID", &vtkXDOCRegistrationNode::SetPatientListID },
    { "OutputTransformID", &vtkXDOCRegistrationNode::SetOutputTransformID },
    { "ProbeTransformID", &vtkXDOCRegistrationNode::SetProbeTransformID },
    { "Target", &vtkXDOCRegistrationNode::SetTargetText },
    { "FLE", &vtkXDOCRegistrationNode::SetFLEText },
  };
  for (const auto& text : texts)
  {
    if (key == text.first)
    {
      (this->*text.second)(value);
      return 1;
    }
  }
  int i = 0;
  double d = 0.0;
  if (key == "Inverse" || key == "Fitted")
  {
    // Out of range is refused here, not clamped: "2" returns 0, although the setter alone would
    // turn it into 1.
    if (!ReadInt(value, 0, 1, i))
    {
      return 0;
    }
    key == "Inverse" ? this->SetInverse(i) : this->SetFitted(i);
  }
  else if (key == "AveragingCount")
  {
    if (!ReadInt(value, 1, 1000, i))
    {
      return 0;
    }
    this->SetAveragingCount(i);
  }
  else if (key == "ExcludedLabel")
  {
    // Each property adds one label to those already held, in file order and with duplicates kept.
    std::vector<std::string> labels = this->ExcludedLabels;
    labels.emplace_back(value);
    this->SetExcludedLabels(labels);
  }
  else if (key == "ResultMatrix")
  {
    double m[16];
    std::istringstream in(value);
    std::string word;
    int count = 0;
    while (in >> word)
    {
      // The count is tested first, so a seventeenth word is refused before anything is written
      // past the array.
      if (count == 16 || !ReadDouble(word.c_str(), m[count]))
      {
        return 0;
      }
      ++count;
    }
    if (count != 16)
    {
      return 0;
    }
    // Reached only with sixteen good numbers; a bad matrix leaves the old one whole.
    this->SetResultMatrix(m);
  }
  else if (key == "FRE" || key == "PredictedTRE")
  {
    // There is no lower limit, so the -1 that stands for no figure reads back.
    if (!ReadDouble(value, d))
    {
      return 0;
    }
    key == "FRE" ? this->SetFRE(d) : this->SetPredictedTRE(d);
  }
  else
  {
    return 0;
  }
  return 1;
}
