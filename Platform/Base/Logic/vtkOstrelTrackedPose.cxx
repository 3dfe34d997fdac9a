/*
 * Decides from a node's text attributes whether a measure may be taken. CanMeasure asks
 * IsOutOfView first and uses GetToolName only to word a refusal.
 */
#include "vtkOstrelTrackedPose.h"

#include "vtkXDOCNode.h"

#include <cstring>

bool vtkOstrelTrackedPose::IsOutOfView(vtkXDOCNode* node)
{
  const char* valid = node ? node->GetAttribute(ValidAttribute) : nullptr;
  // Only "1" passes as valid: a mark of "0", "true" or an empty text counts as out of view, while
  // a missing mark does not.
  return valid && std::strcmp(valid, "1") != 0;
}

std::string vtkOstrelTrackedPose::GetToolName(vtkXDOCNode* node)
{
  const char* device = node ? node->GetAttribute(DeviceAttribute) : nullptr;
  if (device && *device)
  {
    return device;
  }
  const char* name = node ? node->GetName() : nullptr;
  return name && *name ? name : "Probe";
}

bool vtkOstrelTrackedPose::CanMeasure(vtkXDOCNode* node, std::string& why)
{
  if (!IsOutOfView(node))
  {
    why.clear();
    return true;
  }
  why = GetToolName(node) + " out of view: no measure taken";
  return false;
}
