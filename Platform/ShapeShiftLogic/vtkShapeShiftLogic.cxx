/*
 * Names the module, reports its revision and makes its parameter node class known to each scene it
 * is given. Both ways of setting a scene first let the superclass store it and then register the
 * class. Printing adds nothing to the superclass's output.
 */
#include "vtkShapeShiftLogic.h"

#include "vtkXDOCScene.h"
#include "vtkXDOCShapeShiftNode.h"

#include <vtkNew.h>
#include <vtkObjectFactory.h>

namespace
{
const char* const Revision = "$Revision: 1.0 $";
}

vtkObjectFactoryNewMacro(vtkShapeShiftLogic);

vtkShapeShiftLogic::vtkShapeShiftLogic()
{
  this->SetModuleName("ShapeShift");
}

vtkShapeShiftLogic::~vtkShapeShiftLogic() = default;

void vtkShapeShiftLogic::CollectRevisions(ostream& os)
{
  this->Superclass::CollectRevisions(os);
  os << "vtkShapeShiftLogic " << Revision << "\n";
}

void vtkShapeShiftLogic::SetXDOCScene(vtkXDOCScene* scene)
{
  this->Superclass::SetXDOCScene(scene);
  // A null scene detaches the logic, so there is nothing to register with.
  if (scene)
  {
    scene->RegisterNodeClass(vtkNew<vtkXDOCShapeShiftNode>());
  }
}

void vtkShapeShiftLogic::SetAndObserveXDOCSceneEvents(vtkXDOCScene* scene, vtkIntArray* events)
{
  this->Superclass::SetAndObserveXDOCSceneEvents(scene, events);
  if (scene)
  {
    // Repeated here so that a scene set together with an event list also knows the node class.
    scene->RegisterNodeClass(vtkNew<vtkXDOCShapeShiftNode>());
  }
}

void vtkShapeShiftLogic::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}
