/*
 * Gives transforms without a matrix their fallback answer to the world-matrix query: failure, with
 * identity in the output.
 */
#include "vtkXDOCTransformNode.h"

#include <vtkMatrix4x4.h>
#include <vtkObjectFactory.h>

vtkObjectFactoryNewMacro(vtkXDOCTransformNode);

vtkXDOCTransformNode::vtkXDOCTransformNode() = default;

vtkXDOCTransformNode::~vtkXDOCTransformNode() = default;

int vtkXDOCTransformNode::GetMatrixTransformToWorld(vtkMatrix4x4* transformToWorld)
{
  // Identity is written even though the call fails, so no stale values remain in the caller's
  // matrix.
  if (transformToWorld)
  {
    transformToWorld->Identity();
  }
  return 0;
}

void vtkXDOCTransformNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "IsLinear: " << this->IsLinear() << "\n";
}
