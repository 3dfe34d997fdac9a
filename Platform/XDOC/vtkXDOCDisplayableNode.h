/**
 * @class vtkXDOCDisplayableNode
 * @brief A storable node that display nodes show, named by their IDs.
 *
 * Keeps an ordered list of display node IDs (copies); the display nodes are
 * looked up in the node's scene at each call, so no observer ties the nodes
 * together and removing a display node from the scene is always safe.
 */
#ifndef vtkXDOCDisplayableNode_h
#define vtkXDOCDisplayableNode_h

#include "vtkXDOCStorableNode.h"

#include <string>
#include <vector>

class vtkXDOCDisplayNode;

class vtkXDOCDisplayableNode : public vtkXDOCStorableNode
{
public:
  static vtkXDOCDisplayableNode* New();
  vtkTypeMacro(vtkXDOCDisplayableNode, vtkXDOCStorableNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /** Copies the display node IDs too. */
  void Copy(vtkXDOCNode* node) override;

  /**
   * Makes @a displayNodeID the node's only display node (null or empty:
   * none).
   * ModifiedEvent when the list changes.
   */
  virtual void SetAndObserveDisplayNodeID(const char* displayNodeID);
  /** Appends a display node ID (null or empty: ignored). ModifiedEvent. */
  virtual void AddAndObserveDisplayNodeID(const char* displayNodeID);

  int GetNumberOfDisplayNodes();
  /** The n-th display node ID (owned by the node), or null when out of range. */
  const char* GetNthDisplayNodeID(int n);
  /** The first display node ID, or null. */
  const char* GetDisplayNodeID() { return this->GetNthDisplayNodeID(0); }
  /**
   * The n-th display node, looked up in the scene; null when out of range,
   * without scene, missing, or not a display node.
   */
  vtkXDOCDisplayNode* GetNthDisplayNode(int n);

  /** Scene files: the display nodes as `Reference role="display"`, in list order. */
  void WriteSceneFileFields(vtkXDOCSceneFileWriteContext& out) override;
  /** Appends a display node for the role "display". */
  int SetSceneFileReference(const std::string& role, vtkXDOCNode* target, std::string& why) override;

protected:
  vtkXDOCDisplayableNode();
  ~vtkXDOCDisplayableNode() override;

  std::vector<std::string> DisplayNodeIDs;

private:
  vtkXDOCDisplayableNode(const vtkXDOCDisplayableNode&) = delete;
  void operator=(const vtkXDOCDisplayableNode&) = delete;
};

#endif
