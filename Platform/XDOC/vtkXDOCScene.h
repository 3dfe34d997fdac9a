/**
 * @class vtkXDOCScene
 * @brief The scene: the nodes of the application, their IDs and events.
 *
 * The scene holds one counted reference to each node added to it, in the
 * order added. On add a node gets a unique ID made from its class name and a
 * counter per class ("vtkXDOCModelNode1", "vtkXDOCModelNode2", ...); a node
 * that already has an ID not in use keeps it (undo re-adds nodes that way).
 * Counters only grow, so an ID is never handed out twice by one scene.
 * Adding also sets the node's scene pointer; removing clears it.
 *
 * Events (call data in brackets):
 * - NodeAddedEvent (66000) [the node]: AddNode, Undo re-adding a node;
 * - NodeRemovedEvent (66001) [the node, still alive]: RemoveNode, Undo;
 * - SceneClosedEvent (66003) [null]: Clear;
 * - ModifiedEvent after each of the above (the node set changed).
 * AddNodeNoNotify fires nothing at all. An observer may delete the scene:
 * the scene holds a reference on itself while it fires, so the method that
 * fired finishes on a live object and the scene goes when it returns.
 *
 * Undo: SaveStateForUndo records the current node set (the nodes, by
 * reference) as an undo point; Undo restores the node set of the most recent
 * point and drops it. At most MaximumNumberOfUndoLevels points are kept
 * (default 100), the oldest dropped first.
 *
 * Node classes: RegisterNodeClass keeps a prototype of the node's class so
 * that CreateNodeByClass can make new ones. The XDOC node classes are
 * registered by the constructor.
 *
 * Lookup: the scene indexes its nodes by ID and by name in hash maps kept
 * in step with adding, removing, undo and with every SetID and SetName of a
 * node it holds, so GetNodeByID, GetFirstNodeByName and IsNodePresent take
 * the same time however many nodes there are. When nodes share an ID or a
 * name, the first in order of addition is the one found.
 *
 * Bad input has defined answers: null or unknown IDs and class names give
 * null or 0; adding a node twice or removing one that is not in the scene
 * changes nothing.
 */
#ifndef vtkXDOCScene_h
#define vtkXDOCScene_h

#include <vtkObject.h>
#include <vtkSmartPointer.h>

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

class vtkXDOCNode;

class vtkXDOCScene : public vtkObject
{
public:
  static vtkXDOCScene* New();
  vtkTypeMacro(vtkXDOCScene, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  enum SceneEvents
  {
    NodeAddedEvent = 66000,
    NodeRemovedEvent = 66001,
    SceneClosedEvent = 66003
  };

  /**
   * Adds @a node: the scene takes a reference, gives the node an ID and its
   * scene pointer, fires NodeAddedEvent (call data: the node) and
   * ModifiedEvent. Returns the node; null for null. A node already in the
   * scene is returned unchanged, with no event.
   */
  vtkXDOCNode* AddNode(vtkXDOCNode* node);
  /** Like AddNode, without any event. */
  vtkXDOCNode* AddNodeNoNotify(vtkXDOCNode* node);

  /**
   * Removes @a node: clears its scene pointer, fires NodeRemovedEvent (call
   * data: the node) and ModifiedEvent, then drops the scene's reference.
   * Null or a node not in the scene: nothing.
   */
  void RemoveNode(vtkXDOCNode* node);

  /** 1 when @a node is in the scene, else 0. */
  int IsNodePresent(vtkXDOCNode* node);

  /** The node with ID @a id (borrowed), or null (also for a null ID). */
  vtkXDOCNode* GetNodeByID(const char* id);
  /** The first node named @a name, or null. */
  vtkXDOCNode* GetFirstNodeByName(const char* name);

  int GetNumberOfNodes();
  /** The n-th node in order of addition, or null when out of range. */
  vtkXDOCNode* GetNthNode(int n);

  /**
   * The n-th node (from 0, in order of addition) whose IsA(@a className) is
   * true, so subclasses count; null when there are fewer or the name is null.
   */
  vtkXDOCNode* GetNthNodeByClass(int n, const char* className);
  /** The number of nodes whose IsA(@a className) is true; 0 for null. */
  int GetNumberOfNodesByClass(const char* className);

  /**
   * Makes @a node's class known to the scene; the scene keeps a reference to
   * @a node as its prototype. A class already known keeps its first
   * prototype. Null: nothing.
   */
  void RegisterNodeClass(vtkXDOCNode* node);
  /**
   * A new node of the registered class @a className (the caller owns the
   * reference; it is not added), or null for a null or unknown class.
   */
  vtkXDOCNode* CreateNodeByClass(const char* className);
  int GetNumberOfRegisteredNodeClasses();
  /** The class name of the n-th registered class, or null. */
  const char* GetNthRegisteredNodeClassName(int n);

  /** Records the current node set as an undo point. */
  void SaveStateForUndo();
  /**
   * Restores the node set of the last undo point and drops the point: nodes
   * added since are removed, nodes removed since are added back (events as
   * for RemoveNode/AddNode, then one ModifiedEvent). No point: nothing.
   */
  void Undo();
  int GetNumberOfUndoLevels();
  void ClearUndoStack();

  /** Undo points kept at most (>= 0; default 100). */
  vtkSetClampMacro(MaximumNumberOfUndoLevels, int, 0, VTK_INT_MAX);
  vtkGetMacro(MaximumNumberOfUndoLevels, int);

  /**
   * Removes every node (scene pointers cleared, no per-node event) and the
   * undo points, then fires SceneClosedEvent and ModifiedEvent. Registered
   * classes and ID counters stay.
   */
  void Clear();

protected:
  vtkXDOCScene();
  ~vtkXDOCScene() override;

  vtkXDOCNode* AddNodeInternal(vtkXDOCNode* node, bool notify);
  void RemoveNodeInternal(vtkXDOCNode* node, bool notify);
  void AssignUniqueID(vtkXDOCNode* node);
  vtkXDOCNode* FindNodeClassPrototype(const char* className);

  /**
   * Nodes sharing one ID or one name, each with its position in the scene,
   * in increasing order of position (the first added first).
   */
  using IndexBucket = std::vector<std::pair<std::uint64_t, vtkXDOCNode*>>;
  using NodeIndex = std::unordered_map<std::string, IndexBucket>;

  /** True when a node of the scene other than @a node has the ID @a id. */
  bool IsIDTakenByAnother(const char* id, vtkXDOCNode* node);
  /** Enters @a node (already in Nodes at @a position) into the maps. */
  void IndexNode(vtkXDOCNode* node, std::uint64_t position);
  /** Takes @a node out of the maps and out of the node's list of indexing scenes. */
  void UnindexNode(vtkXDOCNode* node);
  /** The maps made again from Nodes, whose order may have changed (undo). */
  void RebuildIndex();
  /** Called by vtkXDOCNode before its ID or name changes to @a next. */
  void NodeIDChanging(vtkXDOCNode* node, const char* next);
  void NodeNameChanging(vtkXDOCNode* node, const char* next);
  friend class vtkXDOCNode;

  /** In order of addition, which is also increasing order of NodePositions. */
  std::vector<vtkSmartPointer<vtkXDOCNode>> Nodes;
  std::unordered_map<vtkXDOCNode*, std::uint64_t> NodePositions;
  std::uint64_t NextNodePosition = 0;
  NodeIndex NodesByID;
  NodeIndex NodesByName;
  /** The nodes whose scene pointer names this scene (kept by vtkXDOCNode::SetScene). */
  std::unordered_set<vtkXDOCNode*> PointingNodes;
  std::vector<std::vector<vtkSmartPointer<vtkXDOCNode>>> UndoStack;
  std::vector<vtkSmartPointer<vtkXDOCNode>> RegisteredClasses;
  std::map<std::string, int> IDCounters;
  int MaximumNumberOfUndoLevels = 100;

private:
  vtkXDOCScene(const vtkXDOCScene&) = delete;
  void operator=(const vtkXDOCScene&) = delete;
};

#endif
