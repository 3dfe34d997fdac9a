/*
 * Gives each state its own identity matrix and time stamp 0; the setter swaps the matrix
 * reference, and the destructor releases it unless null.
 */
#include "vtkTRKMatrixState.h"

#include <vtkMatrix4x4.h>
#include <vtkObjectFactory.h>

vtkObjectFactoryNewMacro(vtkTRKMatrixState);

vtkCxxSetObjectMacro(vtkTRKMatrixState, Matrix, vtkMatrix4x4);

vtkTRKMatrixState::vtkTRKMatrixState()
  : Matrix(vtkMatrix4x4::New())
  , Timestamp(0)
{
}

vtkTRKMatrixState::~vtkTRKMatrixState()
{
  if (this->Matrix)
  {
    this->Matrix->UnRegister(this);
  }
}

void vtkTRKMatrixState::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}
