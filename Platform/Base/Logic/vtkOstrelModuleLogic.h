/**
 * @class vtkOstrelModuleLogic
 * @brief Base class of a loadable module's logic.
 *
 * The host sets the application logic (counted reference) and the scene
 * before use; module logics look nodes up in
 * GetApplicationLogic()->GetXDOCScene(). The module name and the module's
 * share and library folders are texts set by the host (copied).
 *
 * Tcl: vtkOstrelModuleLogicCppCommand (vtkOstrelBaseLogicTcl.h) is the
 * dispatcher that module logics' dispatchers fall through to.
 */
#ifndef vtkOstrelModuleLogic_h
#define vtkOstrelModuleLogic_h

#include "vtkOstrelLogic.h"

class vtkOstrelApplicationLogic;

class vtkOstrelModuleLogic : public vtkOstrelLogic
{
public:
  static vtkOstrelModuleLogic* New();
  vtkTypeMacro(vtkOstrelModuleLogic, vtkOstrelLogic);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /** Base lines, then "vtkOstrelModuleLogic $Revision: 1.0 $\n". */
  void CollectRevisions(ostream& os) override;

  /** The application logic (counted reference; VTK set-object semantics). */
  virtual void SetApplicationLogic(vtkOstrelApplicationLogic* logic);
  vtkOstrelApplicationLogic* GetApplicationLogic() { return this->ApplicationLogic; }

  vtkSetStringMacro(ModuleName);
  vtkGetStringMacro(ModuleName);
  vtkSetStringMacro(ModuleShareDirectory);
  vtkGetStringMacro(ModuleShareDirectory);
  vtkSetStringMacro(ModuleLibDirectory);
  vtkGetStringMacro(ModuleLibDirectory);

protected:
  vtkOstrelModuleLogic();
  ~vtkOstrelModuleLogic() override;

  vtkOstrelApplicationLogic* ApplicationLogic = nullptr;
  char* ModuleName = nullptr;
  char* ModuleShareDirectory = nullptr;
  char* ModuleLibDirectory = nullptr;

private:
  vtkOstrelModuleLogic(const vtkOstrelModuleLogic&) = delete;
  void operator=(const vtkOstrelModuleLogic&) = delete;
};

#endif
