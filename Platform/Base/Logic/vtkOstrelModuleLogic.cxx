/*
 * Supplies the setters, teardown and text output that module logics inherit; the application logic
 * is held as a counted reference and the three texts as owned copies, all given back through the
 * setters that fill them.
 */
#include "vtkOstrelModuleLogic.h"

#include "vtkOstrelApplicationLogic.h"

#include <vtkObjectFactory.h>

namespace
{
const char* const Revision = "$Revision: 1.0 $";
}

vtkObjectFactoryNewMacro(vtkOstrelModuleLogic);

vtkCxxSetObjectMacro(vtkOstrelModuleLogic, ApplicationLogic, vtkOstrelApplicationLogic);

vtkOstrelModuleLogic::vtkOstrelModuleLogic() = default;

vtkOstrelModuleLogic::~vtkOstrelModuleLogic()
{
  // Null passed to a setter drops the reference or frees the string; the raw pointer members would
  // do neither on their own, so a new member of this kind needs its line here.
  this->SetApplicationLogic(nullptr);
  this->SetModuleName(nullptr);
  this->SetModuleShareDirectory(nullptr);
  this->SetModuleLibDirectory(nullptr);
}

void vtkOstrelModuleLogic::CollectRevisions(ostream& os)
{
  this->Superclass::CollectRevisions(os);
  os << "vtkOstrelModuleLogic " << Revision << "\n";
}

void vtkOstrelModuleLogic::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "ApplicationLogic: " << static_cast<void*>(this->ApplicationLogic) << "\n";
  os << indent << "ModuleName: " << (this->ModuleName ? this->ModuleName : "(none)") << "\n";
  os << indent << "ModuleShareDirectory: "
     << (this->ModuleShareDirectory ? this->ModuleShareDirectory : "(none)") << "\n";
  os << indent << "ModuleLibDirectory: "
     << (this->ModuleLibDirectory ? this->ModuleLibDirectory : "(none)") << "\n";
}
