/**
 * @class vtkXDOCTransformNode
 * @brief Base class of transform nodes.
 *
 * A transform node is itself transformable: its parent transform (by ID)
 * places it under another transform. The base class is not linear: IsLinear
 * answers 0 and GetMatrixTransformToWorld fails. vtkXDOCLinearTransformNode
 * is the transform that carries a 4x4 matrix.
 */
#ifndef vtkXDOCTransformNode_h
#define vtkXDOCTransformNode_h

#include "vtkXDOCTransformableNode.h"

class vtkMatrix4x4;

class vtkXDOCTransformNode : public vtkXDOCTransformableNode
{
public:
  static vtkXDOCTransformNode* New();
  vtkTypeMacro(vtkXDOCTransformNode, vtkXDOCTransformableNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /** 1 when the transform is a 4x4 matrix (linear), else 0. */
  virtual int IsLinear() { return 0; }

  /**
   * Writes into @a transformToWorld the product of this transform's matrix
   * and its parents' matrices up to the world. Returns 1 on success; 0 when
   * @a transformToWorld is null, a transform on the way is not linear, or the
   * parent chain loops (the matrix is then left as identity).
   */
  virtual int GetMatrixTransformToWorld(vtkMatrix4x4* transformToWorld);

protected:
  vtkXDOCTransformNode();
  ~vtkXDOCTransformNode() override;

private:
  vtkXDOCTransformNode(const vtkXDOCTransformNode&) = delete;
  void operator=(const vtkXDOCTransformNode&) = delete;
};

#endif
