/*
 * Keeps a tracker's connection settings and per-tool calibrations as a scene node, and turns them
 * into scene file text and back. On writing, GetSceneFileProperties gives name and value pairs and
 * WriteSceneFileFields adds the model reference; on reading, SetSceneFileProperty and
 * SetSceneFileReference take them in one at a time. SceneFileRead belongs after these, because it
 * announces that the settings are complete. The texts are owned char arrays changed through their
 * setters, and the calibrations live in a map sorted by tool name.
 */
#include "vtkXDOCTrackerNode.h"

#include "vtkOstrelTrackedPose.h"
#include "vtkXDOCScene.h"
#include "vtkXDOCSceneFileFields.h"

#include <vtkObjectFactory.h>

#include <cmath>
#include <cstdio>
#include <sstream>

// Unlike the standard New macro, this one first asks the registered VTK object factories for a
// replacement class.
vtkObjectFactoryNewMacro(vtkXDOCTrackerNode);

vtkXDOCTrackerNode::vtkXDOCTrackerNode() = default;

// The string setters free the old array when given null, so each char member needs its line here
// or it leaks.
vtkXDOCTrackerNode::~vtkXDOCTrackerNode()
{
  this->SetHost(nullptr);
  this->SetPort(nullptr);
  this->SetLocatorDevice(nullptr);
  this->SetReferenceDevice(nullptr);
  this->SetLocatorModelID(nullptr);
}

void vtkXDOCTrackerNode::Copy(vtkXDOCNode* node)
{
  this->Superclass::Copy(node);
  vtkXDOCTrackerNode* other = vtkXDOCTrackerNode::SafeDownCast(node);
  // A node of another class gives null here and only the superclass part is copied. Copying a node
  // onto itself stops here too.
  if (other && other != this)
  {
    this->SetHost(other->Host);
    this->SetPort(other->Port);
    this->SetLocatorDevice(other->LocatorDevice);
    this->SetReferenceDevice(other->ReferenceDevice);
    this->SetReconnect(other->Reconnect);
    this->SetLocatorModelID(other->LocatorModelID);
    this->Calibrations = other->Calibrations;
    // Assigning the map does not mark the node as changed the way the setters do, so this call
    // covers a copy in which only the calibrations differ.
    this->Modified();
  }
}

void vtkXDOCTrackerNode::SetCalibration(const std::string& tool, const Calibration& calibration)
{
  this->Calibrations[tool] = calibration;
  this->Modified();
}

// The output argument is left untouched when the tool is not found.
bool vtkXDOCTrackerNode::GetCalibration(const std::string& tool, Calibration& calibration) const
{
  auto it = this->Calibrations.find(tool);
  if (it == this->Calibrations.end())
  {
    return false;
  }
  calibration = it->second;
  return true;
}

void vtkXDOCTrackerNode::GetSceneFileProperties(std::vector<std::pair<std::string, std::string>>& properties)
{
  properties.clear();
  // A null text is left out of the file, while an empty one is written, so the two stay distinct
  // after reading.
  const std::pair<const char*, const char*> texts[] = { { "Host", this->Host }, { "Port", this->Port },
    { "LocatorDevice", this->LocatorDevice }, { "ReferenceDevice", this->ReferenceDevice } };
  for (const auto& text : texts)
  {
    if (text.second)
    {
      properties.emplace_back(text.first, text.second);
    }
  }
  properties.emplace_back("Reconnect", std::to_string(this->Reconnect));
  for (const auto& entry : this->Calibrations)
  {
    // Seven numbers of at most 24 characters, an int of at most 11, eight spaces and the ending
    // NUL make 188, which fits the buffer. Adding fields means counting again.
    const Calibration& c = entry.second;
    char numbers[256];
    // %.17g: the figures come back exactly.
    std::snprintf(numbers, sizeof(numbers), "%.17g %.17g %.17g %.17g %.17g %.17g %.17g %d ",
      c.TipOffset[0], c.TipOffset[1], c.TipOffset[2], c.PivotPoint[0], c.PivotPoint[1],
      c.PivotPoint[2], c.RMSError, c.NumberOfPoses);
    // The tool name goes last because it may hold spaces: 0 0 150 10 20 30 0.25 400 Needle 1
    // belongs to the tool Needle 1.
    properties.emplace_back("PivotCalibration", numbers + entry.first);
  }
}

// Returns 1 when the value was taken, and 0 for a null, an unknown name or a value that does not
// parse. A refused value leaves the node as it was.
int vtkXDOCTrackerNode::SetSceneFileProperty(const char* name, const char* value)
{
  if (!name || !value)
  {
    return 0;
  }
  const std::string key = name;
  if (key == "Host")
  {
    this->SetHost(value);
  }
  else if (key == "Port")
  {
    this->SetPort(value);
  }
  else if (key == "LocatorDevice")
  {
    this->SetLocatorDevice(value);
  }
  else if (key == "ReferenceDevice")
  {
    this->SetReferenceDevice(value);
  }
  else if (key == "Reconnect")
  {
    // Compared as text because the setter clamps: a 7 would otherwise quietly become 1.
    const std::string v = value;
    if (v != "0" && v != "1")
    {
      return 0;
    }
    this->SetReconnect(v == "1");
  }
  else if (key == "PivotCalibration")
  {
    std::istringstream in(value);
    Calibration c;
    in >> c.TipOffset[0] >> c.TipOffset[1] >> c.TipOffset[2] >> c.PivotPoint[0] >> c.PivotPoint[1] >>
      c.PivotPoint[2] >> c.RMSError >> c.NumberOfPoses;
    // Takes exactly the one space that ends the numbers, so further spaces count as part of the
    // name. A value that stops after the pose count is refused here.
    if (!in || in.get() != ' ')
    {
      return 0;
    }
    std::string tool;
    // A C string holds no NUL, so this delimiter makes getline read to the end, line feeds
    // included.
    std::getline(in, tool, '\0');
    bool finite = std::isfinite(c.RMSError) && c.RMSError >= 0 && c.NumberOfPoses >= 0;
    for (int i = 0; i < 3; ++i)
    {
      finite = finite && std::isfinite(c.TipOffset[i]) && std::isfinite(c.PivotPoint[i]);
    }
    if (tool.empty() || !finite)
    {
      return 0;
    }
    // Reached only when every field has passed, so the map never gets a half-read entry. A second
    // entry for the same tool replaces the first.
    this->SetCalibration(tool, c);
  }
  else
  {
    return 0;
  }
  return 1;
}

void vtkXDOCTrackerNode::WriteSceneFileFields(vtkXDOCSceneFileWriteContext& out)
{
  this->Superclass::WriteSceneFileFields(out);
  vtkXDOCScene* scene = this->GetScene();
  // An ID whose node has left the scene is not written, as the file would then refer to nothing.
  if (scene && this->LocatorModelID && scene->GetNodeByID(this->LocatorModelID))
  {
    out.Reference("locatorModel", this->LocatorModelID);
  }
}

int vtkXDOCTrackerNode::SetSceneFileReference(const std::string& role, vtkXDOCNode* target, std::string& why)
{
  if (role != "locatorModel" || !target)
  {
    return this->Superclass::SetSceneFileReference(role, target, why);
  }
  // The ID is taken from the node itself, so it is the one the target has in this scene now. Other
  // roles, and a null target, are left to the superclass.
  this->SetLocatorModelID(target->GetID());
  return 1;
}

// The poses are marked before the event is fired, so observers that look at the transform nodes
// already find them not valid. The event is fired even when the node is in no scene.
void vtkXDOCTrackerNode::SceneFileRead()
{
  if (vtkXDOCScene* scene = this->GetScene())
  {
    for (int i = 0; i < scene->GetNumberOfNodes(); ++i)
    {
      vtkXDOCNode* node = scene->GetNthNode(i);
      // Any node carrying the attribute counts, whatever its class or the attribute's value.
      if (node && node->GetAttribute(vtkOstrelTrackedPose::DeviceAttribute))
      {
        node->SetAttribute(vtkOstrelTrackedPose::ValidAttribute, "0");
      }
    }
  }
  this->InvokeEvent(RestoredEvent);
}

void vtkXDOCTrackerNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Host: " << (this->Host ? this->Host : "(none)") << "\n";
  os << indent << "Port: " << (this->Port ? this->Port : "(none)") << "\n";
  os << indent << "LocatorDevice: " << (this->LocatorDevice ? this->LocatorDevice : "(none)") << "\n";
  os << indent << "ReferenceDevice: " << (this->ReferenceDevice ? this->ReferenceDevice : "(none)") << "\n";
  os << indent << "Reconnect: " << this->Reconnect << "\n";
  os << indent << "Calibrations: " << this->Calibrations.size() << "\n";
}
