/**
 * @class vtkOstrelTrackedPose
 * @brief The one check a module makes before it takes a measurement from a tracked tool.
 *
 * A tracker stream marks the transform node of each tool it writes with two
 * attributes and keeps them current on every tick: "TrackerDevice" (the
 * tool's name) and "TrackerPoseValid" ("1" while the pose is valid, "0"
 * while the tool is out of view, its pose too old, its reference lost or
 * the connection down). A module that does not link the tracker reads them
 * here: a node marked "0" is out of view and no measure may be taken from
 * it; a node without the mark is not tracked and may always be measured.
 *
 *   std::string why;
 *   if (!vtkOstrelTrackedPose::CanMeasure(node, why))
 *   {
 *     appGUI->SetStatusText(why.c_str()); // "Probe out of view: no measure taken"
 *     return;
 *   }
 */
#ifndef vtkOstrelTrackedPose_h
#define vtkOstrelTrackedPose_h

#include <string>

class vtkXDOCNode;

class vtkOstrelTrackedPose
{
public:
  /** The attributes a tracker stream keeps on each tool's transform node. */
  static constexpr const char* DeviceAttribute = "TrackerDevice";
  static constexpr const char* ValidAttribute = "TrackerPoseValid";

  /** True when @a node is marked as the pose of a tool that is not valid now. */
  static bool IsOutOfView(vtkXDOCNode* node);
  /** The tool's name: its device attribute, else the node's name, else "Probe". */
  static std::string GetToolName(vtkXDOCNode* node);
  /**
   * True when a measure may be taken from @a node; otherwise false, with
   * "<tool> out of view: no measure taken" in @a why.
   */
  static bool CanMeasure(vtkXDOCNode* node, std::string& why);
};

#endif
