/**
 * @class vtkXDOCModelNode
 * @brief A surface model: a displayable node that holds polygon data.
 *
 * The node holds one counted reference to its vtkPolyData and observes it:
 * a ModifiedEvent of the data makes the node fire its own ModifiedEvent.
 */
#ifndef vtkXDOCModelNode_h
#define vtkXDOCModelNode_h

#include "vtkXDOCDisplayableNode.h"

class vtkPolyData;

class vtkXDOCModelNode : public vtkXDOCDisplayableNode
{
public:
  static vtkXDOCModelNode* New();
  vtkTypeMacro(vtkXDOCModelNode, vtkXDOCDisplayableNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /** Copies the settings and shares the other model's polygon data. */
  void Copy(vtkXDOCNode* node) override;

  /**
   * Replaces the polygon data (may be null): the node references and
   * observes the new data and lets go of the old. ModifiedEvent when the
   * pointer changes; later changes of the data fire it too.
   */
  virtual void SetAndObservePolyData(vtkPolyData* polyData);
  /** The polygon data (borrowed), or null. */
  vtkPolyData* GetPolyData() { return this->PolyData; }

  /**
   * Scene saves: a model with polygon data is saved by a
   * vtkXDOCModelStorageNode, in the format of its own model storage node's
   * file when that format can be written, else as .vtp; without data, null.
   */
  vtkXDOCStorageNode* NewSceneDataStorageNode(std::string& extension) override;
  /** After a scene file is read, display nodes without data show the model's. */
  void SceneFileRead() override;

protected:
  vtkXDOCModelNode();
  ~vtkXDOCModelNode() override;

  vtkPolyData* PolyData = nullptr;

private:
  vtkXDOCModelNode(const vtkXDOCModelNode&) = delete;
  void operator=(const vtkXDOCModelNode&) = delete;
};

#endif
