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
 */
#ifndef vtkTrackerLogic_h
#define vtkTrackerLogic_h

#include "vtkOstrelModuleLogic.h"

#include <deque>
#include <string>
#include <utility>

class vtkCallbackCommand;
class vtkTRKDataManager;
class vtkTRKIGTLinkStream;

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

private:
  vtkTrackerLogic(const vtkTrackerLogic&) = delete;
  void operator=(const vtkTrackerLogic&) = delete;
};

#endif
