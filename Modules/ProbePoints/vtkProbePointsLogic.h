/**
 * @class vtkProbePointsLogic
 * @brief Module logic of ProbePoints: fiducial lists and the probe position
 * in the application's scene.
 *
 * The logic keeps no fiducial data of its own. Each operation looks its node
 * up by ID in the scene of the application logic (not the logic's own scene
 * member) at the time of the call, so nodes added, changed or removed in
 * between are always seen as they are. A null ID is not an error: the
 * operation returns at once. A missing node, or one of another class, is
 * reported as a VTK error of the logic and the operation has no other effect.
 */
#ifndef vtkProbePointsLogic_h
#define vtkProbePointsLogic_h

#include "vtkOstrelModuleLogic.h"

class vtkCallbackCommand;

class vtkProbePointsLogic : public vtkOstrelModuleLogic
{
public:
  static vtkProbePointsLogic* New();
  vtkTypeMacro(vtkProbePointsLogic, vtkOstrelModuleLogic);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /** Base lines, then "vtkProbePointsLogic $Revision: 1.9.12.1 $\n". */
  void CollectRevisions(ostream& os) override;

  /** Removes every point of the fiducial list node @a ID. */
  void ResetAllFiducials(const char* ID);

  /** Appends one point labelled @a name, not selected and visible, to list @a ID. */
  void AddFiducial(const char* ID, char* name, float x, float y, float z);

  /**
   * Writes the translation part of the linear transform node @a ID's matrix
   * into @a x, @a y, @a z. They are left untouched when there is no such node.
   */
  void GetNewFiducialMeasure(const char* ID, float* x, float* y, float* z);

  /** Writes a debug line of the client-data object; nothing else. */
  static void DataCallback(vtkObject* caller, unsigned long eid, void* clientData, void* callData);

protected:
  vtkProbePointsLogic();
  ~vtkProbePointsLogic() override;

  void UpdateAll();

  /** Bound to DataCallback with this logic as client data; observes nothing. */
  vtkCallbackCommand* DataCallbackCommand = nullptr;

private:
  vtkProbePointsLogic(const vtkProbePointsLogic&) = delete;
  void operator=(const vtkProbePointsLogic&) = delete;
};

#endif
