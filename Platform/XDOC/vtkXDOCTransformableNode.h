/**
 * @class vtkXDOCTransformableNode
 * @brief A node that can lie under a transform node, named by its ID.
 *
 * The node keeps the transform node's ID (a copy); the transform node itself
 * is looked up in the node's scene at each call, so a removed or replaced
 * transform node is seen as it is at that time.
 */
#ifndef vtkXDOCTransformableNode_h
#define vtkXDOCTransformableNode_h

#include "vtkXDOCNode.h"

class vtkXDOCTransformNode;

class vtkXDOCTransformableNode : public vtkXDOCNode
{
public:
  static vtkXDOCTransformableNode* New();
  vtkTypeMacro(vtkXDOCTransformableNode, vtkXDOCNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /** Copies the transform node ID too. */
  void Copy(vtkXDOCNode* node) override;

  /**
   * Places the node under the transform node @a transformNodeID (copied;
   * null or empty: under no transform). ModifiedEvent when the ID changes.
   * A parent that would close a cycle (the node itself, or a transform that
   * lies under this node) is refused with an error report, and the node
   * keeps its parent.
   */
  virtual void SetAndObserveTransformNodeID(const char* transformNodeID);

  /**
   * True when @a transformNodeID names this node or a node of the scene
   * whose chain of parent transforms leads to this node, so that making it
   * the parent would close a cycle.
   */
  bool ClosesTransformCycle(const char* transformNodeID);
  /** The parent transform's ID, or null. */
  vtkGetStringMacro(TransformNodeID);

  /**
   * The parent transform node, looked up by ID in the node's scene: null when
   * there is no scene, no ID, no such node, or the node is not a transform.
   */
  virtual vtkXDOCTransformNode* GetParentTransformNode();

  /** Scene files: the parent transform as `Reference role="transform"`. */
  void WriteSceneFileFields(vtkXDOCSceneFileWriteContext& out) override;
  /** Takes the role "transform" for a transform node. */
  int SetSceneFileReference(const std::string& role, vtkXDOCNode* target, std::string& why) override;

protected:
  vtkXDOCTransformableNode();
  ~vtkXDOCTransformableNode() override;

  vtkSetStringMacro(TransformNodeID);
  char* TransformNodeID = nullptr;

private:
  vtkXDOCTransformableNode(const vtkXDOCTransformableNode&) = delete;
  void operator=(const vtkXDOCTransformableNode&) = delete;
};

#endif
