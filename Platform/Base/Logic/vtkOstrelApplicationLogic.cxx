/*
 * Adds only its own line to the revision report and leaves everything else, such as holding the
 * scene, routing its events and printing, to the inherited code.
 */
#include "vtkOstrelApplicationLogic.h"

#include <vtkObjectFactory.h>

namespace
{
const char* const Revision = "$Revision: 1.0 $";
}

vtkObjectFactoryNewMacro(vtkOstrelApplicationLogic);

vtkOstrelApplicationLogic::vtkOstrelApplicationLogic() = default;

vtkOstrelApplicationLogic::~vtkOstrelApplicationLogic() = default;

void vtkOstrelApplicationLogic::CollectRevisions(ostream& os)
{
  this->Superclass::CollectRevisions(os);
  os << "vtkOstrelApplicationLogic " << Revision << "\n";
}

void vtkOstrelApplicationLogic::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}
