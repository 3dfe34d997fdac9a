/*
 * Supplies the New factory, the default constructor and destructor, and a PrintSelf that passes
 * straight to the superclass.
 */
#include "vtkXDOCModelDisplayNode.h"

#include <vtkObjectFactory.h>

vtkObjectFactoryNewMacro(vtkXDOCModelDisplayNode);

vtkXDOCModelDisplayNode::vtkXDOCModelDisplayNode() = default;

vtkXDOCModelDisplayNode::~vtkXDOCModelDisplayNode() = default;

void vtkXDOCModelDisplayNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}
