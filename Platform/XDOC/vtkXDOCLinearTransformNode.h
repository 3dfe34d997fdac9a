/**
 * @class vtkXDOCLinearTransformNode
 * @brief A transform node that holds a 4x4 matrix to its parent.
 *
 * The node always has a matrix (identity at first). It holds a counted
 * reference to it and observes it: changing any element (vtkMatrix4x4's
 * SetElement, DeepCopy, Identity ... mark the matrix modified) makes the node
 * fire its own ModifiedEvent. GetMatrixTransformToParent returns that current
 * matrix; callers read it afresh at each use.
 */
#ifndef vtkXDOCLinearTransformNode_h
#define vtkXDOCLinearTransformNode_h

#include "vtkXDOCTransformNode.h"

class vtkMatrix4x4;

class vtkXDOCLinearTransformNode : public vtkXDOCTransformNode
{
public:
  static vtkXDOCLinearTransformNode* New();
  vtkTypeMacro(vtkXDOCLinearTransformNode, vtkXDOCTransformNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /** Copies the settings and the matrix's elements (into the node's own matrix). */
  void Copy(vtkXDOCNode* node) override;

  int IsLinear() override { return 1; }

  /** The current matrix to the parent (borrowed); never null. */
  vtkMatrix4x4* GetMatrixTransformToParent() { return this->MatrixTransformToParent; }

  /**
   * Makes @a matrix the node's matrix: the node references and observes it
   * and lets go of the old one; null gives the node a new identity matrix.
   * ModifiedEvent unless @a matrix is the current one.
   */
  void SetAndObserveMatrixTransformToParent(vtkMatrix4x4* matrix);

  int GetMatrixTransformToWorld(vtkMatrix4x4* transformToWorld) override;

  /**
   * Scene files: the matrix as a `Matrix` element, its 16 elements row by
   * row (a save fails for a value that is not finite). Read back, a matrix
   * that is not 16 finite numbers with the last row 0 0 0 1 is a problem of
   * the file, and the node keeps the identity.
   */
  void WriteSceneFileFields(vtkXDOCSceneFileWriteContext& out) override;
  int ReadSceneFileElement(const vtkXDOCSceneFileElement& element, vtkXDOCSceneFileReadContext& in) override;

protected:
  vtkXDOCLinearTransformNode();
  ~vtkXDOCLinearTransformNode() override;

  vtkMatrix4x4* MatrixTransformToParent = nullptr;

private:
  vtkXDOCLinearTransformNode(const vtkXDOCLinearTransformNode&) = delete;
  void operator=(const vtkXDOCLinearTransformNode&) = delete;
};

#endif
