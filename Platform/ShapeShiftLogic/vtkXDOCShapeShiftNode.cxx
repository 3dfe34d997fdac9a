/*
 * Keeps the module's three scene IDs and its flag, and moves them between nodes and scene files.
 * Writing turns the members into name and value texts; reading takes such pairs back one at a time
 * through the same setters that scripts use. The names in the two methods must stay equal, or a
 * saved value is refused on load.
 */
#include "vtkXDOCShapeShiftNode.h"

#include <vtkObjectFactory.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

vtkObjectFactoryNewMacro(vtkXDOCShapeShiftNode);

vtkXDOCShapeShiftNode::vtkXDOCShapeShiftNode() = default;

vtkXDOCShapeShiftNode::~vtkXDOCShapeShiftNode()
{
  // Setting null frees the text that the string setter allocated.
  this->SetModelID(nullptr);
  this->SetTransformID(nullptr);
  this->SetModelOutID(nullptr);
}

void vtkXDOCShapeShiftNode::Copy(vtkXDOCNode* node)
{
  this->Superclass::Copy(node);
  vtkXDOCShapeShiftNode* other = vtkXDOCShapeShiftNode::SafeDownCast(node);
  // The cast gives null for an unrelated node. The IsA test also refuses a source less derived
  // than this object, and a self-copy is skipped.
  if (other && other != this && other->IsA(this->GetClassName()))
  {
    this->SetModelID(other->GetModelID());
    this->SetTransformID(other->GetTransformID());
    this->SetModelOutID(other->GetModelOutID());
    this->SetTransformFlag(other->GetTransformFlag());
  }
}

void vtkXDOCShapeShiftNode::GetSceneFileProperties(std::vector<std::pair<std::string, std::string>>& properties)
{
  // Whatever the caller's list held before is discarded.
  properties.clear();
  const std::pair<const char*, const char*> ids[] = { { "ModelID", this->ModelID },
    { "TransformID", this->TransformID }, { "ModelOutID", this->ModelOutID } };
  for (const auto& id : ids)
  {
    // An unset ID is left out, since a null pointer cannot become a std::string; an ID set to an
    // empty text is still written.
    if (id.second)
    {
      properties.emplace_back(id.first, id.second);
    }
  }
  properties.emplace_back("TransformFlag", std::to_string(this->TransformFlag));
}

int vtkXDOCShapeShiftNode::SetSceneFileProperty(const char* name, const char* value)
{
  if (!name || !value)
  {
    return 0;
  }
  const std::string key = name;
  if (key == "ModelID")
  {
    this->SetModelID(value);
  }
  else if (key == "TransformID")
  {
    this->SetTransformID(value);
  }
  else if (key == "ModelOutID")
  {
    this->SetModelOutID(value);
  }
  else if (key == "TransformFlag")
  {
    char* end = nullptr;
    // strtol sets errno only on failure, so an older error would otherwise reject a good number.
    errno = 0;
    long flag = std::strtol(value, &end, 10);
    // The whole text must be a number that fits an int: "12" passes, while "" (no digits), "1x"
    // (text left over) and "3000000000" (above INT_MAX) return 0 and leave the flag as it was.
    if (end == value || *end || errno || flag < INT_MIN || flag > INT_MAX)
    {
      return 0;
    }
    this->SetTransformFlag(static_cast<int>(flag));
  }
  else
  {
    return 0;
  }
  return 1;
}

void vtkXDOCShapeShiftNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "ModelID: " << (this->ModelID ? this->ModelID : "(none)") << "\n";
  os << indent << "TransformID: " << (this->TransformID ? this->TransformID : "(none)") << "\n";
  os << indent << "ModelOutID: " << (this->ModelOutID ? this->ModelOutID : "(none)") << "\n";
  os << indent << "TransformFlag: " << this->TransformFlag << "\n";
}
