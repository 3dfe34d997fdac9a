/**
 * @class vtkFiducialButtonLogic
 * @brief Module logic of the FiducialButton template: adds a fiducial at
 * the tracked probe's tip.
 *
 * The tracking library's locator transform node (named
 * "TRKDataManagerTransform") places the needle model, whose tip lies at
 * (0, -50, 0) in the model's own coordinates: the probe tip is that point
 * carried to the world by the node's transform (and its parents'), not the
 * transform's translation, which is the model's centre. The points go into the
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

  /** Where the needle model's tip lies in the model's coordinates. */
  static constexpr double TipInModel[3] = { 0, -50, 0 };

protected:
  vtkFiducialButtonLogic() = default;
  ~vtkFiducialButtonLogic() override = default;

private:
  vtkFiducialButtonLogic(const vtkFiducialButtonLogic&) = delete;
  void operator=(const vtkFiducialButtonLogic&) = delete;
};

#endif
