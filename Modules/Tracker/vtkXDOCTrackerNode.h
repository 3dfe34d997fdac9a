/**
 * @class vtkXDOCTrackerNode
 * @brief The Tracker module's parameter node: its connection settings and its pivot calibrations.
 *
 * Host and Port are the texts of the panel's entries (null at first: the
 * panel's defaults); LocatorDevice and ReferenceDevice the chosen devices
 * (empty: the first device seen, no reference); Reconnect the stream's
 * reconnect setting (1 at first). Each pivot calibration applied is kept by
 * tool name: the tip offset in the tool frame, the pivot point in tracker
 * space, the RMS error (mm) and the number of poses it was made from.
 * LocatorModelID names the needle model that follows the locator (a
 * reference of the scene file, role "locatorModel").
 *
 * Scene files hold all of it as Property elements. Once a scene file has
 * been read, SceneFileRead marks every tracked tool's transform node of the
 * scene ("TrackerDevice" attribute) as not valid ("TrackerPoseValid" 0):
 * what was saved is where a tool was, not where it is, until a tracker
 * sends again. It then fires RestoredEvent so that the module takes the
 * settings back.
 */
#ifndef vtkXDOCTrackerNode_h
#define vtkXDOCTrackerNode_h

#include "vtkXDOCNode.h"

#include <vtkCommand.h>

#include <map>
#include <string>

class vtkXDOCTrackerNode : public vtkXDOCNode
{
public:
  static vtkXDOCTrackerNode* New();
  vtkTypeMacro(vtkXDOCTrackerNode, vtkXDOCNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /** Fired by SceneFileRead once the node's settings are read back. */
  enum
  {
    RestoredEvent = vtkCommand::UserEvent + 2901
  };

  struct Calibration
  {
    double TipOffset[3] = { 0, 0, 0 };
    double PivotPoint[3] = { 0, 0, 0 };
    double RMSError = 0;
    int NumberOfPoses = 0;
  };

  void Copy(vtkXDOCNode* node) override;

  vtkSetStringMacro(Host);
  vtkGetStringMacro(Host);
  vtkSetStringMacro(Port);
  vtkGetStringMacro(Port);
  vtkSetStringMacro(LocatorDevice);
  vtkGetStringMacro(LocatorDevice);
  vtkSetStringMacro(ReferenceDevice);
  vtkGetStringMacro(ReferenceDevice);
  vtkSetStringMacro(LocatorModelID);
  vtkGetStringMacro(LocatorModelID);
  vtkSetClampMacro(Reconnect, int, 0, 1);
  vtkGetMacro(Reconnect, int);

  /** Keeps (or replaces) the calibration of @a tool; ModifiedEvent. */
  void SetCalibration(const std::string& tool, const Calibration& calibration);
  /** False when @a tool has no calibration. */
  bool GetCalibration(const std::string& tool, Calibration& calibration) const;
  const std::map<std::string, Calibration>& GetCalibrations() const { return this->Calibrations; }

  /**
   * Scene files: Host, Port, LocatorDevice, ReferenceDevice (when set),
   * Reconnect, and one PivotCalibration per tool:
   * "tx ty tz px py pz rms poses tool".
   */
  void GetSceneFileProperties(std::vector<std::pair<std::string, std::string>>& properties) override;
  int SetSceneFileProperty(const char* name, const char* value) override;
  void SceneFileRead() override;
  void WriteSceneFileFields(vtkXDOCSceneFileWriteContext& out) override;
  int SetSceneFileReference(const std::string& role, vtkXDOCNode* target, std::string& why) override;

protected:
  vtkXDOCTrackerNode();
  ~vtkXDOCTrackerNode() override;

  char* Host = nullptr;
  char* Port = nullptr;
  char* LocatorDevice = nullptr;
  char* ReferenceDevice = nullptr;
  char* LocatorModelID = nullptr;
  int Reconnect = 1;
  std::map<std::string, Calibration> Calibrations;

private:
  vtkXDOCTrackerNode(const vtkXDOCTrackerNode&) = delete;
  void operator=(const vtkXDOCTrackerNode&) = delete;
};

#endif
