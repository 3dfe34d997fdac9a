/**
 * @class vtkOstrelModelsLogic
 * @brief The host's model logic: transform, load and save surface models.
 *
 * TransformModel (static) is what the ShapeShift module calls:
 * the output model's polygon data becomes the input model's polygon data
 * mapped by the transform's matrix to parent (vtkTransformPolyDataFilter).
 *
 * The flag: 0 maps points (and normals and vectors, as the filter does).
 * Nonzero also keeps the surface facing outward when the matrix mirrors
 * (negative determinant): a mirror reverses the winding of every cell, so
 * the cells' point order is reversed after the mapping (vtkReverseSense) and
 * agrees again with the mapped normals. Without a mirror the flag changes
 * nothing.
 * The ShapeShift module also clears the output display node's
 * BackfaceCulling when the flag is set (see vtkXDOCDisplayNode).
 *
 * AddModel and SaveModel read and write model files through the scene's
 * model storage nodes (.vtp, .vtk, .stl, .ply, and .obj to read; see
 * vtkXDOCModelStorageNode), in the logic's own scene. A save replaces the
 * file only with a complete one: a failed save leaves the old file intact.
 */
#ifndef vtkOstrelModelsLogic_h
#define vtkOstrelModelsLogic_h

#include "vtkOstrelModuleLogic.h"

class vtkXDOCModelNode;
class vtkXDOCTransformNode;

class vtkOstrelModelsLogic : public vtkOstrelModuleLogic
{
public:
  static vtkOstrelModelsLogic* New();
  vtkTypeMacro(vtkOstrelModelsLogic, vtkOstrelModuleLogic);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /** Base lines, then "vtkOstrelModelsLogic $Revision: 1.0 $\n". */
  void CollectRevisions(ostream& os) override;

  /**
   * Gives @a outputModel the polygon data of @a model transformed by the
   * matrix to parent of @a transform (a vtkXDOCLinearTransformNode); @a model
   * and its data are not changed (unless @a outputModel is @a model, which is
   * then transformed in place). When the output already holds a data object
   * of its own, the result is copied into it (display nodes that share it see
   * the result); otherwise the output gets a new data object.
   *
   * No effect and no error when any argument is null, @a transform is not
   * linear, or @a model has no polygon data. No effect but an error report
   * (of @a outputModel) when the filters' library, libOstrelModelsFilters.so,
   * opened at the first transform, cannot be opened. @a flag: see the class
   * comment.
   */
  static void TransformModel(vtkXDOCTransformNode* transform, vtkXDOCModelNode* model, int flag,
    vtkXDOCModelNode* outputModel);

  /**
   * Reads the model file @a fileName and adds to the logic's scene a model
   * node (named after the file, without folder and extension) with a model
   * display node and a model storage node. Returns the model (borrowed; the
   * scene holds it), or null with an error report when there is no scene or
   * the file cannot be read (then nothing is added).
   */
  vtkXDOCModelNode* AddModel(const char* fileName);

  /**
   * Writes @a model's polygon data to @a fileName, in the format of its
   * extension. Returns 1, or 0 with an error report that says why (null
   * arguments, no data, unknown format, write failure; the old file is then
   * as it was).
   */
  int SaveModel(const char* fileName, vtkXDOCModelNode* model);

protected:
  vtkOstrelModelsLogic();
  ~vtkOstrelModelsLogic() override;

private:
  vtkOstrelModelsLogic(const vtkOstrelModelsLogic&) = delete;
  void operator=(const vtkOstrelModelsLogic&) = delete;
};

#endif
