/**
 * @class vtkOstrelApplicationLogic
 * @brief The application's logic: owner of the application's scene.
 *
 * The host creates one, gives it the scene (SetAndObserveXDOCScene) and hands
 * it to every module logic (vtkOstrelModuleLogic::SetApplicationLogic);
 * module logics look their nodes up in this object's scene.
 */
#ifndef vtkOstrelApplicationLogic_h
#define vtkOstrelApplicationLogic_h

#include "vtkOstrelLogic.h"

class vtkOstrelApplicationLogic : public vtkOstrelLogic
{
public:
  static vtkOstrelApplicationLogic* New();
  vtkTypeMacro(vtkOstrelApplicationLogic, vtkOstrelLogic);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /** Base lines, then "vtkOstrelApplicationLogic $Revision: 1.0 $\n". */
  void CollectRevisions(ostream& os) override;

protected:
  vtkOstrelApplicationLogic();
  ~vtkOstrelApplicationLogic() override;

private:
  vtkOstrelApplicationLogic(const vtkOstrelApplicationLogic&) = delete;
  void operator=(const vtkOstrelApplicationLogic&) = delete;
};

#endif
