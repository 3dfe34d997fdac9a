/**
 * @class vtkTRKIGTLinkStream
 * @brief A tracker data stream fed by an OpenIGTLink tracking server.
 *
 * Connect() hands host and port to a receiver thread (vtkTRKIGTLinkReceiver)
 * and returns at once; the thread keeps the latest pose of every device the
 * server sends (TRANSFORM, POSITION, TDATA, QTDATA). On each tick of the
 * stream's timer cycle, PullRealTime copies the pose of the chosen device
 * (DeviceName; empty: the first device seen) into LocatorMatrix and calls
 * SetLocatorTransforms, so the locator model and the tick's observers follow
 * the tool. Only the GUI thread touches VTK objects; the tick copies under
 * one short lock and never waits for the network.
 *
 * Column layout written into LocatorMatrix from a pose with rotation R and
 * translation t (rows 0 to 2):
 *  - column 0: t, the tool tip;
 *  - column 1: R's third column, the tool's z axis (the locator normal N);
 *  - column 2: R's first column, the tool's x axis (the transverse direction T).
 *
 * With a scene set, each tick writes the latest pose of every device into a
 * vtkXDOCLinearTransformNode named after the device (found by name, created
 * on first sight). The chosen device's node gets the tip frame of the
 * locator transform instead (LocatorNormalTransform moved back by the 50 mm
 * from the model's centre to its tip sphere), so its translation is the tip.
 * Nodes are written only when their device sent a new pose.
 *
 * Validity, decided here and nowhere else. A device's pose is valid while
 * all of these hold: the connection is up; its latest pose came no longer
 * ago than the pose timeout (PoseTimeout, 250 ms by default, or three times
 * the device's own mean period between poses, whichever is longer); the
 * server did not mark it not valid (a metadata TransformStatus or Status of
 * INVALID, MISSING, OUT_OF_VIEW, OUT_OF_VOLUME or DISABLED, or a STATUS
 * message with an error code: see vtkTRKIGTLinkMessage); and, with a
 * reference device set, the reference is valid too. Each tick decides it
 * anew; a tick that changes a device's validity fires
 * DeviceValidityChangedEvent with the device's name as call data.
 *
 * Modules read validity from the scene without linking this library: each
 * device's transform node carries the attributes "TrackerDevice" (the
 * device's name) and "TrackerPoseValid" ("1" or "0"), kept current by the
 * ticks (vtkOstrelTrackedPose reads them). Nodes of a server the stream
 * left, by Connect or Disconnect, are marked not valid.
 *
 * Reference device (ReferenceDevice, empty: none): every other device's
 * pose is taken relative to it (reference^-1 * tool) in GetDeviceMatrix,
 * the locator and the transform nodes, so that moving the patient with the
 * reference attached moves nothing in image space. The reference itself
 * keeps its tracker pose; chosen as the locator device it drives the
 * locator with that pose.
 *
 * The locator device (DeviceName) that the server has not sent a second
 * after connecting is missing (GetLocatorDeviceMissing); the locator is not
 * valid meanwhile.
 *
 * Recording: StartRecording writes every pose received from then on, of
 * every device, with its time, the server's validity and metadata
 * (vtkTRKIGTLinkRecorder), until StopRecording or a write error.
 *
 * StopPulling keeps the connection; Disconnect ends it. Deleting the stream
 * stops and joins the receiver thread.
 */
#ifndef vtkTRKIGTLinkStream_h
#define vtkTRKIGTLinkStream_h

#include "vtkTRKDataStream.h"

#include <memory>
#include <string>
#include <vector>

class vtkMatrix4x4;
class vtkXDOCScene;

#include <vtkCommand.h>

class vtkTRKIGTLinkStream : public vtkTRKDataStream
{
public:
  static vtkTRKIGTLinkStream* New();
  vtkTypeMacro(vtkTRKIGTLinkStream, vtkTRKDataStream);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /** Revision text of this class. */
  static constexpr const char* RevisionText = "$Revision: 1.0 $";

  /**
   * Starts connecting to @a host : @a port on the receiver thread and returns
   * at once. An open connection is ended first. An empty host or a port
   * outside 1 to 65535 attempts nothing and sets an "error: " state.
   */
  void Connect(const char* host, int port);
  /** Sends STP_TDATA/STP_QTDATA when connected, closes, joins the thread. */
  void Disconnect();

  /** Non-zero (the default): reconnect after a drop, 0.5 s growing to 5 s. */
  void SetReconnect(int on);
  int GetReconnect();

  /**
   * "disconnected", "connecting", "connected", "lost: <reason>, retrying in
   * N s" while waiting to reconnect, or "error: <reason>" when it gave up or
   * will not retry.
   */
  std::string GetConnectionState();

  /** Fired by a tick for each device whose validity it changed (call data: the name). */
  enum
  {
    DeviceValidityChangedEvent = vtkCommand::UserEvent + 2801
  };
  /** The node attributes the stream keeps on each device's transform node. */
  static constexpr const char* DeviceAttribute = "TrackerDevice";
  static constexpr const char* ValidAttribute = "TrackerPoseValid";

  /** Milliseconds without a pose after which a device is not valid (at least 1). */
  void SetPoseTimeout(int ms);
  vtkGetMacro(PoseTimeout, int);

  /** 1 while @a name's pose is valid (as of the last tick); 0 otherwise or when unknown. */
  int GetDeviceValid(const char* name);
  /** Seconds since @a name became not valid (as of the last tick); 0 while valid or unknown. */
  double GetDeviceInvalidSeconds(const char* name);
  /** Poses per second of @a name over the last second; 0 when unknown. */
  double GetDeviceRate(const char* name);
  /** The metadata value of @a key last sent for @a name; false when none. */
  bool GetDeviceMetadata(const char* name, const char* key, std::string& value);
  /** The metadata keys last sent for @a name, sorted. */
  std::vector<std::string> GetDeviceMetadataKeys(const char* name);

  /** 1 while the locator device's pose is valid. */
  int GetLocatorValid();
  /** 1 when the chosen locator device was not sent within a second of connecting. */
  int GetLocatorDeviceMissing();

  /** The device that other poses are relative to; empty (the default): none. */
  void SetReferenceDevice(const char* name);
  const char* GetReferenceDevice() { return this->ReferenceDevice.c_str(); }

  /** Starts recording to @a path (an open recording is stopped first); 0 when @a path is empty. */
  int StartRecording(const char* path);
  /** Ends the recording and gives the file its name. */
  void StopRecording();
  /** "not recording", "recording <path>", "recorded N poses to <path>" or "error: <reason>". */
  std::string GetRecordingState();
  /** 1 while a recording runs. */
  int GetRecording();

  /** The device that drives the locator; empty: the first device seen. */
  vtkSetStringMacro(DeviceName);
  vtkGetStringMacro(DeviceName);

  /** Names of the devices seen since Connect, in the order first seen. */
  std::vector<std::string> GetDeviceNames();
  /**
   * The latest pose of @a name as a homogeneous matrix, in a matrix the
   * stream owns (one per device, refreshed at each call); null for an
   * unknown name.
   */
  vtkMatrix4x4* GetDeviceMatrix(const char* name);
  /** Time stamp of the latest pose (seconds, from the message); false if unknown. */
  bool GetDeviceTimestamp(const char* name, double& seconds);
  /** Milliseconds since the latest pose of @a name arrived here; false if unknown. */
  bool GetDeviceAge(const char* name, double& milliseconds);

  /** Messages whose poses were all taken in. */
  vtkIdType GetNumberOfMessages();
  /** Messages dropped whole or in part (CRC, size, name, non-finite pose, cut off). */
  vtkIdType GetNumberOfRejectedMessages();
  /** Poses taken in, over all devices. */
  vtkIdType GetNumberOfPoses();

  /** The scene that gets one transform node per device (counted reference, may be null). */
  virtual void SetXDOCScene(vtkXDOCScene* scene);
  vtkGetObjectMacro(XDOCScene, vtkXDOCScene);

  void StopPulling() override;
  void PullRealTime() override;

protected:
  vtkTRKIGTLinkStream();
  ~vtkTRKIGTLinkStream() override;

  char* DeviceName;
  vtkXDOCScene* XDOCScene;
  int PoseTimeout = 250;
  std::string ReferenceDevice;

private:
  vtkTRKIGTLinkStream(const vtkTRKIGTLinkStream&) = delete;
  void operator=(const vtkTRKIGTLinkStream&) = delete;

  struct Internals;
  std::unique_ptr<Internals> Impl;
};

#endif
