/*
 * Owns the scene history and hands it out lazily: GetSceneHistory makes it on the first call and
 * points it at the current scene, and the destructor lets it go.
 */
#include "vtkOstrelApplicationLogic.h"

#include "vtkXDOCSceneHistory.h"

#include <vtkObjectFactory.h>

namespace
{
const char* const Revision = "$Revision: 1.0 $";
}

vtkObjectFactoryNewMacro(vtkOstrelApplicationLogic);

vtkOstrelApplicationLogic::vtkOstrelApplicationLogic() = default;

vtkOstrelApplicationLogic::~vtkOstrelApplicationLogic()
{
  // Delete drops only this object's reference, so the history is taken off the scene first in case
  // another holder keeps it alive.
  if (this->SceneHistory)
  {
    this->SceneHistory->SetScene(nullptr);
    this->SceneHistory->Delete();
  }
}

vtkXDOCSceneHistory* vtkOstrelApplicationLogic::GetSceneHistory()
{
  if (!this->SceneHistory)
  {
    this->SceneHistory = vtkXDOCSceneHistory::New();
  }
  // Compared on each call: a scene set since the last call is taken up here.
  if (this->SceneHistory->GetScene() != this->GetXDOCScene())
  {
    this->SceneHistory->SetScene(this->GetXDOCScene());
  }
  return this->SceneHistory;
}

void vtkOstrelApplicationLogic::CollectRevisions(ostream& os)
{
  this->Superclass::CollectRevisions(os);
  os << "vtkOstrelApplicationLogic " << Revision << "\n";
}

void vtkOstrelApplicationLogic::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}
