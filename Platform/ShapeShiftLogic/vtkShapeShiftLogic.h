/**
 * @class vtkShapeShiftLogic
 * @brief The module logic of the ShapeShift module.
 *
 * A plain module logic: the ShapeShift panel holds it but never calls it;
 * the transform itself is vtkOstrelModelsLogic::TransformModel.
 * Its module name is "ShapeShift".
 *
 * Given a scene, it registers the module's node class (vtkXDOCShapeShiftNode)
 * with it, so that a scene file holding the module's parameter node opens
 * before the panel was ever shown.
 */
#ifndef vtkShapeShiftLogic_h
#define vtkShapeShiftLogic_h

#include "vtkOstrelModuleLogic.h"

class vtkShapeShiftLogic : public vtkOstrelModuleLogic
{
public:
  static vtkShapeShiftLogic* New();
  vtkTypeMacro(vtkShapeShiftLogic, vtkOstrelModuleLogic);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /** Base lines, then "vtkShapeShiftLogic $Revision: 1.0 $\n". */
  void CollectRevisions(ostream& os) override;

  void SetXDOCScene(vtkXDOCScene* scene) override;
  void SetAndObserveXDOCSceneEvents(vtkXDOCScene* scene, vtkIntArray* events) override;

protected:
  vtkShapeShiftLogic();
  ~vtkShapeShiftLogic() override;

private:
  vtkShapeShiftLogic(const vtkShapeShiftLogic&) = delete;
  void operator=(const vtkShapeShiftLogic&) = delete;
};

#endif
