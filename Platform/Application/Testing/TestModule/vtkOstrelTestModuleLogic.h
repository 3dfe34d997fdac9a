/**
 * @class vtkOstrelTestModuleLogic
 * @brief Logic of the test module: records the host's calls.
 */
#ifndef vtkOstrelTestModuleLogic_h
#define vtkOstrelTestModuleLogic_h

#include "vtkOstrelModuleLogic.h"

/* Stands between the host and the module logic base class: its overrides trace the call and then
   forward it. */
class vtkOstrelTestModuleLogic : public vtkOstrelModuleLogic
{
public:
  static vtkOstrelTestModuleLogic* New();
  vtkTypeMacro(vtkOstrelTestModuleLogic, vtkOstrelModuleLogic);

  void SetApplicationLogic(vtkOstrelApplicationLogic* logic) override;
  void SetXDOCScene(vtkXDOCScene* scene) override;
  void SetAndObserveXDOCScene(vtkXDOCScene* scene) override;

protected:
  vtkOstrelTestModuleLogic() = default;
  /* Traces as well, so the record shows when the last reference to the logic was released. */
  ~vtkOstrelTestModuleLogic() override;

private:
  /* Copying is ruled out because instances are reference counted and come from New(). */
  vtkOstrelTestModuleLogic(const vtkOstrelTestModuleLogic&) = delete;
  void operator=(const vtkOstrelTestModuleLogic&) = delete;
};

#endif
