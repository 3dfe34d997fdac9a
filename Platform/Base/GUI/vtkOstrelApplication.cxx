/*
 * Sets the default name and version; the string setters keep heap copies, so the destructor sets
 * both to null to free them.
 */
#include "vtkOstrelApplication.h"

#include <vtkObjectFactory.h>

vtkStandardNewMacro(vtkOstrelApplication);

vtkOstrelApplication::vtkOstrelApplication()
{
  this->SetName("Ostrel");
  this->SetVersion("1.0");
}

vtkOstrelApplication::~vtkOstrelApplication()
{
  this->SetName(nullptr);
  this->SetVersion(nullptr);
}

void vtkOstrelApplication::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Name: " << (this->Name ? this->Name : "(none)") << "\n";
  os << indent << "Version: " << (this->Version ? this->Version : "(none)") << "\n";
}
