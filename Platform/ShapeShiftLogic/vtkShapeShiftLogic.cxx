#include "vtkShapeShiftLogic.h"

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

void vtkShapeShiftLogic::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}
