/**
 * @class vtkTrackerLogic
 * @brief The Tracker module's logic: one OpenIGTLink stream, its checks and its locator model.
 *
 * Connect() checks the operator's host and port texts before anything is
 * attempted, gives the stream the module's scene (one transform node per
 * tracked device) and starts the stream's tick cycle on the first connect;
 * the cycle then runs for the logic's life, so the panel keeps showing
 * ages and states. With ShowLocator on, the stream is registered with the
 * TRK data manager once and each tick writes the locator transform into
 * the locator model's transform node, so the needle follows the chosen
 * device in the 3D view.
 *
 * The needle is greyed, not hidden, while the locator device's pose is not
 * valid (the stream decides: out of view, too old, marked by the server,
 * its reference lost, the connection down, or the device not sent by this
 * server): it stays where the tool was last seen, drawn in OutOfViewColor,
 * and gets its own colour back with the next valid pose.
 *
 * The module's settings and its pivot calibrations live in its parameter
 * node (vtkXDOCTrackerNode, one per scene, made on demand), so they are
 * saved with the scene. When a scene file brings its own, the logic takes
 * the locator and reference devices and the reconnect setting back into the
 * stream and fires ParametersRestoredEvent for the panel.
 *
 * Pivot calibration: StartPivotCalibration collects the poses of one tool
 * for a set time while the operator pivots it about its tip, then solves
 * for the tip offset with vtkTRKPivotCalibration. A tool out of view is
 * refused at the start ("<tool> out of view: no measure taken"), and a tool
 * that goes out of view during the run stops it. ApplyPivotCalibration
 * writes the tip offset into the transform node "<tool> tip" under the
 * tool's node (made when missing) and keeps the calibration in the
 * parameter node. Each tick gives every calibrated tool's tip node the
 * tool's TrackerPoseValid mark, so a module that checks only the node it
 * reads refuses the tip of a tool out of view too.
 */
#ifndef vtkTrackerLogic_h
#define vtkTrackerLogic_h

#include "vtkOstrelModuleLogic.h"

#include <vtkCommand.h>

#include <deque>
#include <map>
#include <string>
#include <utility>

class vtkCallbackCommand;
class vtkTRKDataManager;
class vtkTRKIGTLinkStream;
class vtkTRKPivotCalibration;
class vtkXDOCLinearTransformNode;
class vtkXDOCNode;
class vtkXDOCTrackerNode;

class vtkTrackerLogic : public vtkOstrelModuleLogic
{
public:
  static vtkTrackerLogic* New();
  vtkTypeMacro(vtkTrackerLogic, vtkOstrelModuleLogic);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /** Base lines, then "vtkTrackerLogic $Revision: 1.0 $\n". */
  void CollectRevisions(ostream& os) override;

  /** The stream; the same object for the logic's life. */
  vtkTRKIGTLinkStream* GetStream() { return this->Stream; }

  /**
   * Connects to @a host at @a portText (a decimal number 1 to 65535).
   * Returns an empty text when the connection is under way, else what is
   * wrong with the entries (nothing is attempted then).
   */
  std::string Connect(const char* host, const char* portText);
  /** Ends the connection; the devices and their last poses stay listed. */
  void Disconnect();

  /** Shows or hides the locator model that follows the chosen device. */
  void SetShowLocator(int on);
  vtkGetMacro(ShowLocator, int);
  /** The scene ID of the locator model; empty before it is first shown. */
  const char* GetLocatorModelID() { return this->LocatorModelID.c_str(); }

  /** Poses received per second over the last second of ticks. */
  double GetPoseRate();
  /** Milliseconds since the newest pose of any device arrived; -1 without poses. */
  double GetNewestPoseAge();

  /** The colour of the needle while its device is not valid. */
  static constexpr double OutOfViewColor[3] = { 0.45, 0.45, 0.45 };
  /** 1 while the needle is drawn greyed. */
  int GetLocatorGreyed() { return this->Greyed ? 1 : 0; }

  /** Called on each tick of the stream (its ModifiedEvent). */
  virtual void ProcessTick();

  /** The scene's Tracker parameter node, made (and added) when the scene has none. */
  vtkXDOCTrackerNode* GetParameterNode();
  void SetAndObserveXDOCScene(vtkXDOCScene* scene) override;
  void ProcessXDOCEvents(vtkObject* caller, unsigned long event, void* callData) override;

  enum
  {
    /** Fired once a parameter node read from a scene file is taken back. */
    ParametersRestoredEvent = vtkCommand::UserEvent + 2902,
    /** Fired when a pivot calibration starts, stops or ends. */
    PivotStateChangedEvent = vtkCommand::UserEvent + 2903
  };

  /** Pivot calibration time, seconds, when none is given. */
  static constexpr double DefaultPivotSeconds = 15.0;
  /** RMS error (mm) below which a calibration is accepted by default. */
  static constexpr double DefaultPivotThreshold = 1.0;

  /**
   * Starts collecting @a tool's poses for @a seconds. Returns "" when under
   * way, else why not (nothing is started then).
   */
  std::string StartPivotCalibration(const char* tool, double seconds);
  /** Ends a running collection without a result. */
  void StopPivotCalibration();
  /** 1 while poses are being collected. */
  int GetPivotRunning() { return this->PivotRunning ? 1 : 0; }
  /** The set time of the running or last collection, seconds. */
  double GetPivotSeconds() { return this->PivotSeconds; }
  /** The share of the set time gone, 0 to 1. */
  double GetPivotProgress();
  /** The poses collected in the running (or last) collection. */
  int GetPivotNumberOfPoses();
  /** What the calibration is doing, or how it ended, in words. */
  const char* GetPivotState() { return this->PivotState.c_str(); }
  /** The tool of the running or last collection. */
  const char* GetPivotTool() { return this->PivotTool.c_str(); }
  /** 1 when the last collection gave a result that can be applied. */
  int GetPivotResultValid() { return this->PivotResultValid ? 1 : 0; }
  /** The solver, holding the last result. */
  vtkTRKPivotCalibration* GetPivotCalibration() { return this->Pivot; }
  /**
   * Writes the last result into "<tool> tip" under the tool's node and keeps
   * it in the parameter node. Returns "" on success, else why not.
   */
  std::string ApplyPivotCalibration();
  /** The ID of the tip node written by the last Apply; empty before. */
  const char* GetTipNodeID() { return this->TipNodeID.c_str(); }

protected:
  vtkTrackerLogic();
  ~vtkTrackerLogic() override;

  static void TickCallback(vtkObject* caller, unsigned long eid, void* clientData, void* callData);
  void MoveLocator();
  void ShowValidity();

  vtkTRKIGTLinkStream* Stream;
  vtkTRKDataManager* Manager;
  vtkCallbackCommand* TickCommand;
  int ShowLocator = 0;
  bool Cycling = false;
  std::string LocatorModelID;
  bool Greyed = false;
  double ValidColor[3] = { 1, 1, 1 };
  // (seconds on the steady clock, poses received so far), newest last.
  std::deque<std::pair<double, long long>> PoseSamples;

  static void RestoredCallback(vtkObject* caller, unsigned long eid, void* clientData, void* callData);
  void AdoptParameterNode(vtkXDOCTrackerNode* node);
  void RestoreParameters();
  void PivotTick();
  void SetPivotState(const std::string& state);
  /** The node "<tool name> tip" whose parent transform is @a tool; null when none. */
  vtkXDOCLinearTransformNode* FindTipNode(vtkXDOCNode* tool);
  /** Each calibrated tool's tip node takes its tool's TrackerPoseValid mark. */
  void MirrorTipValidity();

  vtkXDOCTrackerNode* ParameterNode = nullptr;
  vtkCallbackCommand* RestoredCommand;
  vtkTRKPivotCalibration* Pivot;
  bool PivotRunning = false;
  bool PivotResultValid = false;
  std::string PivotTool;
  std::string PivotState;
  std::string TipNodeID;
  // Tool name -> the ID of its tip node, as last found.
  std::map<std::string, std::string> TipNodeIDs;
  double PivotStart = 0;
  double PivotSeconds = DefaultPivotSeconds;
  double PivotLastStamp = -1;

private:
  vtkTrackerLogic(const vtkTrackerLogic&) = delete;
  void operator=(const vtkTrackerLogic&) = delete;
};

#endif
