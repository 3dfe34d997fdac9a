/**
 * @class vtkRegistrationProbeTip
 * @brief Reads the probe tip for the guided collection, at once or averaged
 * over the next tracker ticks, and refuses a tool out of view.
 *
 * The tip is the origin of the chosen transform node carried to world
 * coordinates (the node's matrix times its parents'), so a tip-offset node
 * under the tool's node gives the tip and a tool's own node gives what the
 * tracker reports. The tool is out of view when the node or any transform
 * above it carries the tracker's out-of-view mark (vtkOstrelTrackedPose).
 *
 * Start(node, n) takes a sample at each of the next n ticks, a tick being a
 * new matrix on the node or on a transform above it; then it fires
 * vtkCommand::EndEvent with the mean ready in GetTip. If the tool goes out
 * of view before the n-th sample, the collection stops and RefusedEvent
 * fires, with the reason in GetRefusal. ProgressEvent fires per sample.
 * The nodes are held while the collection runs.
 */
#ifndef vtkRegistrationProbeTip_h
#define vtkRegistrationProbeTip_h

#include <vtkCommand.h>
#include <vtkObject.h>
#include <vtkSmartPointer.h>

#include <string>
#include <vector>

class vtkCallbackCommand;
class vtkXDOCTransformNode;

class vtkRegistrationProbeTip : public vtkObject
{
public:
  static vtkRegistrationProbeTip* New();
  vtkTypeMacro(vtkRegistrationProbeTip, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  enum Events
  {
    RefusedEvent = vtkCommand::UserEvent + 731
  };

  /**
   * The tip of @a node now, in @a tip; false with the reason in @a why when
   * the tool is out of view or the node's transform cannot be read.
   */
  static bool ReadTip(vtkXDOCTransformNode* node, double tip[3], std::string& why);

  /** Averages @a count (>= 1) samples from the next tick on; false (and why) when it cannot start. */
  bool Start(vtkXDOCTransformNode* node, int count, std::string& why);
  /** Gives up a collection in progress without an event. */
  void Stop();

  int GetActive() { return this->Nodes.empty() ? 0 : 1; }
  /** The node being averaged, or null. */
  vtkXDOCTransformNode* GetNode() { return this->Nodes.empty() ? nullptr : this->Nodes.front().Get(); }
  vtkGetMacro(NumberOfSamplesWanted, int);
  int GetNumberOfSamples() { return this->Count; }
  /** The mean of the last completed collection. */
  vtkGetVector3Macro(Tip, double);
  const char* GetRefusal() { return this->Refusal.c_str(); }

protected:
  vtkRegistrationProbeTip();
  ~vtkRegistrationProbeTip() override;

  static void OnTick(vtkObject* caller, unsigned long event, void* clientData, void* callData);
  void Tick();
  vtkMTimeType ChainMatrixTime();

  std::vector<vtkSmartPointer<vtkXDOCTransformNode>> Nodes;
  vtkCallbackCommand* TickCommand;
  vtkMTimeType LastMatrixTime = 0;
  int NumberOfSamplesWanted = 0;
  int Count = 0;
  double Sum[3] = { 0, 0, 0 };
  double Tip[3] = { 0, 0, 0 };
  std::string Refusal;

private:
  vtkRegistrationProbeTip(const vtkRegistrationProbeTip&) = delete;
  void operator=(const vtkRegistrationProbeTip&) = delete;
};

#endif
