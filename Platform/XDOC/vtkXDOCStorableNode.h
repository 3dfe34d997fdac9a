/**
 * @class vtkXDOCStorableNode
 * @brief A transformable node whose data can be saved by storage nodes.
 *
 * Keeps an ordered list of storage node IDs (copies); the storage nodes are
 * looked up in the node's scene at each call.
 */
#ifndef vtkXDOCStorableNode_h
#define vtkXDOCStorableNode_h

#include "vtkXDOCTransformableNode.h"

#include <string>
#include <vector>

class vtkXDOCStorageNode;

class vtkXDOCStorableNode : public vtkXDOCTransformableNode
{
public:
  static vtkXDOCStorableNode* New();
  vtkTypeMacro(vtkXDOCStorableNode, vtkXDOCTransformableNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /** Copies the storage node IDs too. */
  void Copy(vtkXDOCNode* node) override;

  /**
   * Makes @a storageNodeID the node's only storage node (null or empty:
   * none).
   * ModifiedEvent when the list changes.
   */
  virtual void SetAndObserveStorageNodeID(const char* storageNodeID);
  /** Appends a storage node ID (null or empty: ignored). ModifiedEvent. */
  virtual void AddAndObserveStorageNodeID(const char* storageNodeID);

  int GetNumberOfStorageNodes();
  /** The n-th storage node ID (owned by the node), or null when out of range. */
  const char* GetNthStorageNodeID(int n);
  /** The first storage node ID, or null. */
  const char* GetStorageNodeID() { return this->GetNthStorageNodeID(0); }
  /**
   * The n-th storage node, looked up in the scene; null when out of range,
   * without scene, missing, or not a storage node.
   */
  vtkXDOCStorageNode* GetNthStorageNode(int n);

  /** Scene files: the storage nodes as `Reference role="storage"`, in list order. */
  void WriteSceneFileFields(vtkXDOCSceneFileWriteContext& out) override;
  /** Appends a storage node for the role "storage". */
  int SetSceneFileReference(const std::string& role, vtkXDOCNode* target, std::string& why) override;

  /**
   * Scene saves: a new storage node (the caller owns the reference) that
   * writes this node's data into a data file beside the scene file, and in
   * @a extension the data file's extension with its dot; null when the node
   * has no data to save. The scene's own storage nodes are never changed.
   * The base class takes a new node of the class of the first storage node,
   * with that node's GetDataFileExtension; null without storage node.
   * Classes whose data is saved without a storage node of their own, or by
   * another class, override it.
   */
  virtual vtkXDOCStorageNode* NewSceneDataStorageNode(std::string& extension);

protected:
  vtkXDOCStorableNode();
  ~vtkXDOCStorableNode() override;

  std::vector<std::string> StorageNodeIDs;

private:
  vtkXDOCStorableNode(const vtkXDOCStorableNode&) = delete;
  void operator=(const vtkXDOCStorableNode&) = delete;
};

#endif
