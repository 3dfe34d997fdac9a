/*
 * Writes a trace entry for each call it overrides, then hands the same argument to the superclass,
 * so the order in which the host sets up, changes and destroys the logic can be read back from the
 * shared trace.
 */
#include "vtkOstrelTestModuleLogic.h"

#include "vtkOstrelTestModuleTrace.h"

#include <vtkObjectFactory.h>

vtkStandardNewMacro(vtkOstrelTestModuleLogic);

vtkOstrelTestModuleLogic::~vtkOstrelTestModuleLogic()
{
  vtkOstrelTestModuleTrace("logic destroyed");
}

void vtkOstrelTestModuleLogic::SetApplicationLogic(vtkOstrelApplicationLogic* logic)
{
  // A null argument gets its own wording, so detaching can be told from attaching.
  vtkOstrelTestModuleTrace(std::string("logic SetApplicationLogic") + (logic ? "" : " null"));
  this->Superclass::SetApplicationLogic(logic);
}

void vtkOstrelTestModuleLogic::SetXDOCScene(vtkXDOCScene* scene)
{
  vtkOstrelTestModuleTrace(std::string("logic SetXDOCScene") + (scene ? "" : " null"));
  this->Superclass::SetXDOCScene(scene);
}

void vtkOstrelTestModuleLogic::SetAndObserveXDOCScene(vtkXDOCScene* scene)
{
  vtkOstrelTestModuleTrace(std::string("logic SetAndObserveXDOCScene") + (scene ? "" : " null"));
  this->Superclass::SetAndObserveXDOCScene(scene);
}
