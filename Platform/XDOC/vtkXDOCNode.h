/**
 * @class vtkXDOCNode
 * @brief Base class of every node of the XDOC scene.
 *
 * A node is a VTK object with a string ID, a name, a flag, free attributes
 * and a weak pointer to the scene it lies in. The scene assigns the ID when
 * the node is added (vtkXDOCScene::AddNode); the node owns the ID text.
 * Every setter copies its text and fires ModifiedEvent only when the value
 * changes (VTK set macros, with their debug lines).
 *
 * The node flag is HideFromEditors (0 or 1, initially 0): 1 means the node is
 * hidden from node selectors and other editors (the TRK data manager sets it
 * on its locator model and transform). The scene pointer holds no reference
 * and fires no event; the scene clears it when it drops the node, and it
 * reads null once the scene is destroyed, so a node never hands out a dead
 * scene (also when it was set by hand on a node the scene does not hold).
 */
#ifndef vtkXDOCNode_h
#define vtkXDOCNode_h

#include <vtkObject.h>
#include <vtkWeakPointer.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

class vtkCallbackCommand;
class vtkXDOCScene;
class vtkXDOCSceneFileReadContext;
class vtkXDOCSceneFileWriteContext;
struct vtkXDOCSceneFileElement;

class vtkXDOCNode : public vtkObject
{
public:
  static vtkXDOCNode* New();
  vtkTypeMacro(vtkXDOCNode, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /**
   * Copies the node's settings (Name, HideFromEditors, attributes and, in
   * subclasses, their own settings) from @a node. ID and scene are not
   * copied. Null, or a node that is not of this class: no effect.
   */
  virtual void Copy(vtkXDOCNode* node);

  /**
   * Scene ID; null until the node is added to a scene (or set by hand). The
   * scenes that hold the node update their index of IDs before the node's
   * ModifiedEvent, so its observers already find it under the new ID.
   */
  virtual void SetID(const char* id);
  vtkGetStringMacro(ID);

  /** Name shown to the user; null at first. Indexed like the ID. */
  virtual void SetName(const char* name);
  vtkGetStringMacro(Name);

  /** 1: hidden from node selectors and editors; 0 (default): shown. */
  vtkSetClampMacro(HideFromEditors, int, 0, 1);
  vtkGetMacro(HideFromEditors, int);
  vtkBooleanMacro(HideFromEditors, int);

  /** The scene the node lies in: no reference, no event; null once the scene is gone. */
  void SetScene(vtkXDOCScene* scene);
  vtkXDOCScene* GetScene();

  /**
   * Free text attributes (node selectors filter on them). A null name is
   * ignored; a null value removes the attribute. ModifiedEvent on change.
   */
  void SetAttribute(const char* name, const char* value);
  /** The attribute's text (owned by the node), or null when unset. */
  const char* GetAttribute(const char* name);
  /** The names of the node's attributes, sorted (scene files list them). */
  void GetAttributeNames(std::vector<std::string>& names);

  /**
   * Scene files: the settings of a node class that the scene file writer
   * does not know itself (a module's parameter node), as name/value pairs,
   * in the order they are to be set again. The base class has none.
   */
  virtual void GetSceneFileProperties(std::vector<std::pair<std::string, std::string>>& properties);
  /**
   * Sets one setting named by GetSceneFileProperties. Returns 1, or 0 for a
   * name the class does not know or a value it does not take.
   */
  virtual int SetSceneFileProperty(const char* name, const char* value);

  /**
   * Scene files (vtkXDOCSceneFileFields.h): writes the node's fields into its
   * element. The base class writes `name` and `hideFromEditors` as
   * attributes, an `Attribute name= value=` element per free attribute and a
   * `Property name= value=` element per GetSceneFileProperties pair.
   * Subclasses call the superclass first, then add their own.
   */
  virtual void WriteSceneFileFields(vtkXDOCSceneFileWriteContext& out);
  /**
   * Takes one attribute of the node's element back (not class or id).
   * Returns 1 when the class knows @a name (a bad value is a problem of
   * @a in), 0 otherwise. Subclasses pass names they do not know on to the
   * superclass.
   */
  virtual int ReadSceneFileAttribute(const std::string& name, const std::string& value,
    vtkXDOCSceneFileReadContext& in);
  /**
   * Takes one child element back: 1 when the class knows it, 0 otherwise
   * (the reader reports it as unknown). The base class takes `Attribute`,
   * `Property` (through SetSceneFileProperty) and `Reference`, which it holds
   * back in @a in for SetSceneFileReference.
   */
  virtual int ReadSceneFileElement(const vtkXDOCSceneFileElement& element, vtkXDOCSceneFileReadContext& in);
  /**
   * Takes the reference @a role to @a target, a node of the scene. Returns 1
   * when taken; 0 when the class has no such role or @a target does not fit
   * it, with the reason in @a why when there is more to say than that. The
   * base class takes none.
   */
  virtual int SetSceneFileReference(const std::string& role, vtkXDOCNode* target, std::string& why);
  /**
   * Called once every node of the scene file is in the scene with its
   * references and data (a model hands its data to its display nodes here).
   * The base class does nothing.
   */
  virtual void SceneFileRead() {}

protected:
  vtkXDOCNode();
  ~vtkXDOCNode() override;

  /**
   * For content the node holds (poly data, a matrix): takes a counted
   * reference to @a next and observes it, so its ModifiedEvent marks this
   * node modified, then drops the observation and reference of @a old.
   * Either may be null. The caller stores @a next and calls Modified().
   */
  void ReplaceObservedContent(vtkObject* old, vtkObject* next);

  char* ID = nullptr;
  char* Name = nullptr;
  int HideFromEditors = 0;
  /**
   * Not counted; the scene it names keeps a list of the nodes that point at
   * it and clears them when it goes (a vtkWeakPointer per node would make
   * every add scan the scene's list of weak pointers).
   */
  vtkXDOCScene* Scene = nullptr;
  std::map<std::string, std::string> Attributes;

private:
  friend class vtkXDOCScene;
  /** The scenes that hold this node and index it by ID and name (kept by the scenes). */
  std::vector<vtkXDOCScene*> IndexingScenes;

  static void ContentModified(vtkObject* caller, unsigned long eid, void* clientData, void* callData);
  vtkCallbackCommand* ContentCallback = nullptr; ///< made on first use

  vtkXDOCNode(const vtkXDOCNode&) = delete;
  void operator=(const vtkXDOCNode&) = delete;
};

#endif
