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

protected:
  vtkXDOCStorableNode();
  ~vtkXDOCStorableNode() override;

  std::vector<std::string> StorageNodeIDs;

private:
  vtkXDOCStorableNode(const vtkXDOCStorableNode&) = delete;
  void operator=(const vtkXDOCStorableNode&) = delete;
};

#endif
