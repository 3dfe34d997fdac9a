/*
 * Adds only construction and printing to vtkKWWidget, whose creation it uses unchanged.
 */
#include "vtkKWFrame.h"

#include <vtkObjectFactory.h>

vtkStandardNewMacro(vtkKWFrame);

vtkKWFrame::vtkKWFrame() = default;
vtkKWFrame::~vtkKWFrame() = default;

void vtkKWFrame::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}
