/**
 * @class vtkFiducialButtonLogic
 * @brief Module logic of the FiducialButton template: adds a fiducial at
 * the tracked probe's tip.
 *
 * The probe tip is the translation of the tracking library's locator
 * transform node (named "TRKDataManagerTransform"). The points go into the
 * fiducial list node named "ProbeTipFiducials", created in the scene on
 * first use. Nodes are looked up by name in the application logic's scene
 * at every call.
 */
#ifndef vtkFiducialButtonLogic_h
#define vtkFiducialButtonLogic_h

#include "vtkOstrelModuleLogic.h"

class vtkFiducialButtonLogic : public vtkOstrelModuleLogic
{
public:
  static vtkFiducialButtonLogic* New();
  vtkTypeMacro(vtkFiducialButtonLogic, vtkOstrelModuleLogic);

  /**
   * Appends one point labelled "P<n>" at the probe tip. Returns the number
   * of points in the list afterwards, or -1 (with a VTK error) when there is
   * no scene or no locator transform.
   */
  int AddFiducialAtProbeTip();

  /** The names of the nodes it reads and writes. */
  static const char* GetProbeTransformName() { return "TRKDataManagerTransform"; }
  static const char* GetFiducialListName() { return "ProbeTipFiducials"; }

protected:
  vtkFiducialButtonLogic() = default;
  ~vtkFiducialButtonLogic() override = default;

private:
  vtkFiducialButtonLogic(const vtkFiducialButtonLogic&) = delete;
  void operator=(const vtkFiducialButtonLogic&) = delete;
};

#endif
