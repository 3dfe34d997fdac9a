/**
 * @class vtkProbePointsAverager
 * @brief Averages the probe position over consecutive tracker ticks.
 *
 * Start(node, n) observes the linear transform node and takes the
 * translation column of its matrix at each of the next n ticks; then it
 * stops observing, computes the mean and the spread (RMS distance of the
 * samples from the mean) and fires vtkCommand::EndEvent. Every sample fires
 * vtkCommand::ProgressEvent. A tick is a change of the node's matrix: a
 * ModifiedEvent of the node that comes without a new matrix (a tracker that
 * also marks the node modified after copying the pose, for one) is not a
 * second sample.
 *
 * The averager holds a reference to the node while it collects, so a node
 * removed from the scene meanwhile is still safe to read. Stop() gives up a
 * collection without EndEvent.
 */
#ifndef vtkProbePointsAverager_h
#define vtkProbePointsAverager_h

#include <vtkObject.h>
#include <vtkSmartPointer.h>

#include <array>
#include <vector>

class vtkCallbackCommand;
class vtkXDOCLinearTransformNode;

class vtkProbePointsAverager : public vtkObject
{
public:
  static vtkProbePointsAverager* New();
  vtkTypeMacro(vtkProbePointsAverager, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /** A spread above this (mm) means the probe moved while it was averaged. */
  static constexpr double SpreadWarning = 1.0;

  /** Collects @a count samples (1 or more) of @a node from its next tick on. */
  void Start(vtkXDOCLinearTransformNode* node, int count);
  /** Gives up the collection in progress, if any. */
  void Stop();

  /** 1 while a collection is in progress. */
  int GetActive() { return this->Node ? 1 : 0; }
  /** Samples wanted, and taken so far in the current (or last) collection. */
  vtkGetMacro(NumberOfSamplesWanted, int);
  int GetNumberOfSamples() { return static_cast<int>(this->Samples.size()); }

  /** Mean and spread (mm) of the last completed collection. */
  vtkGetVector3Macro(Mean, double);
  vtkGetMacro(Spread, double);
  /** 1 when the last spread is above SpreadWarning. */
  int GetSpreadTooLarge() { return this->Spread > SpreadWarning ? 1 : 0; }

protected:
  vtkProbePointsAverager();
  ~vtkProbePointsAverager() override;

  static void OnTick(vtkObject* caller, unsigned long event, void* clientData, void* callData);
  void TakeSample();
  void Finish();

  vtkSmartPointer<vtkXDOCLinearTransformNode> Node;
  vtkCallbackCommand* TickCommand;
  vtkMTimeType LastMatrixTime = 0;
  int NumberOfSamplesWanted = 0;
  std::vector<std::array<double, 3>> Samples;
  double Mean[3] = { 0, 0, 0 };
  double Spread = 0;

private:
  vtkProbePointsAverager(const vtkProbePointsAverager&) = delete;
  void operator=(const vtkProbePointsAverager&) = delete;
};

#endif
