/**
 * @class vtkOstrelApplicationLogic
 * @brief The application's logic: owner of the application's scene.
 *
 * The host creates one, gives it the scene (SetAndObserveXDOCScene) and hands
 * it to every module logic (vtkOstrelModuleLogic::SetApplicationLogic);
 * module logics look their nodes up in this object's scene.
 *
 * It also keeps the history of the operator's changes to that scene
 * (GetSceneHistory): every module that changes nodes for the operator
 * records its steps there, so that the Edit menu undoes and redoes them in
 * one order.
 */
#ifndef vtkOstrelApplicationLogic_h
#define vtkOstrelApplicationLogic_h

#include "vtkOstrelLogic.h"

class vtkXDOCSceneHistory;

class vtkOstrelApplicationLogic : public vtkOstrelLogic
{
public:
  static vtkOstrelApplicationLogic* New();
  vtkTypeMacro(vtkOstrelApplicationLogic, vtkOstrelLogic);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /** Base lines, then "vtkOstrelApplicationLogic $Revision: 1.0 $\n". */
  void CollectRevisions(ostream& os) override;

  /**
   * The history of operator changes to the current scene (borrowed; made on
   * first use and kept on the scene set last).
   */
  vtkXDOCSceneHistory* GetSceneHistory();

protected:
  vtkOstrelApplicationLogic();
  ~vtkOstrelApplicationLogic() override;

  vtkXDOCSceneHistory* SceneHistory = nullptr;

private:
  vtkOstrelApplicationLogic(const vtkOstrelApplicationLogic&) = delete;
  void operator=(const vtkOstrelApplicationLogic&) = delete;
};

#endif
