/**
 * @class vtkXDOCScalarVolumeNode
 * @brief A patient image (CT, MR): voxels in one vtkImageData and the
 * IJK-to-RAS matrix that places them in the scene.
 *
 * Geometry rule: the matrix is the whole geometry. The image data keeps
 * origin (0, 0, 0) and spacing (1, 1, 1) (SetAndObserveImageData sets them
 * so); the RAS position of voxel (i, j, k) is IJKToRAS * (i, j, k, 1). Its
 * columns are the steps along i, j and k (spacing times direction cosines,
 * oblique and left-handed ones included) and the position of voxel 0.
 *
 * Like a model, the node lies under a transform node: the world position of
 * a voxel is the parent's to-world matrix times its RAS position
 * (GetIJKToWorldMatrix), so a registration result moves the volume without
 * touching its matrix or voxels.
 *
 * The node holds one counted reference to its image and observes it and its
 * matrix: their ModifiedEvent makes the node fire its own.
 */
#ifndef vtkXDOCScalarVolumeNode_h
#define vtkXDOCScalarVolumeNode_h

#include "vtkXDOCDisplayableNode.h"

class vtkImageData;
class vtkMatrix4x4;

class vtkXDOCScalarVolumeNode : public vtkXDOCDisplayableNode
{
public:
  static vtkXDOCScalarVolumeNode* New();
  vtkTypeMacro(vtkXDOCScalarVolumeNode, vtkXDOCDisplayableNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /** Copies the settings and the matrix, and shares the other volume's image. */
  void Copy(vtkXDOCNode* node) override;

  /**
   * Replaces the voxels (may be null): the node references and observes
   * the image, whose origin and spacing it sets to 0 and 1.
   */
  virtual void SetAndObserveImageData(vtkImageData* image);
  /** The voxels (borrowed), or null. */
  vtkImageData* GetImageData() { return this->ImageData; }

  /**
   * Copies @a matrix as the IJK-to-RAS matrix. Refused (0, the matrix kept)
   * for a null matrix, a value that is not finite, a last row other than
   * (0, 0, 0, 1) or a singular 3x3 part; 1 otherwise.
   */
  int SetIJKToRASMatrix(vtkMatrix4x4* matrix);
  /** The same from 16 numbers in row-major order. */
  int SetIJKToRASMatrix(const double elements[16]);
  /** Copies the IJK-to-RAS matrix into @a matrix. */
  void GetIJKToRASMatrix(vtkMatrix4x4* matrix);
  /** The matrix itself (borrowed; change it through SetIJKToRASMatrix). */
  vtkMatrix4x4* GetIJKToRASMatrix() { return this->IJKToRAS; }
  /** The RAS position of voxel (i, j, k) (fractional indices allowed). */
  void GetRASOfIJK(double i, double j, double k, double ras[3]);
  /**
   * IJK to world: the parent transform's to-world matrix times IJKToRAS;
   * IJKToRAS alone without a linear parent. 0 when a parent is not linear.
   */
  int GetIJKToWorldMatrix(vtkMatrix4x4* matrix);

  /** Why a matrix is refused (empty for one that is accepted). */
  static std::string CheckMatrix(const double elements[16]);

  /** Scene files: the matrix as an `IJKToRAS` element of 16 numbers, row by row. */
  void WriteSceneFileFields(vtkXDOCSceneFileWriteContext& out) override;
  int ReadSceneFileElement(const vtkXDOCSceneFileElement& element, vtkXDOCSceneFileReadContext& in) override;
  /** Scene saves: the voxels and matrix as NRRD, whatever they were read from. */
  vtkXDOCStorageNode* NewSceneDataStorageNode(std::string& extension) override;

protected:
  vtkXDOCScalarVolumeNode();
  ~vtkXDOCScalarVolumeNode() override;

  vtkImageData* ImageData = nullptr;
  vtkMatrix4x4* IJKToRAS = nullptr;

private:
  vtkXDOCScalarVolumeNode(const vtkXDOCScalarVolumeNode&) = delete;
  void operator=(const vtkXDOCScalarVolumeNode&) = delete;
};

#endif
