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

  /** "disconnected", "connecting", "connected", or "error: " and the reason. */
  std::string GetConnectionState();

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

private:
  vtkTRKIGTLinkStream(const vtkTRKIGTLinkStream&) = delete;
  void operator=(const vtkTRKIGTLinkStream&) = delete;

  struct Internals;
  std::unique_ptr<Internals> Impl;
};

#endif
