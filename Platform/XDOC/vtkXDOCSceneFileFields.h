/**
 * @file vtkXDOCSceneFileFields.h
 * @brief What a node writes of itself into a scene file and reads back.
 *
 * A scene file holds one `Node` element per node. The scene writer and
 * reader (vtkXDOCSceneXMLWriter, vtkXDOCSceneXMLReader) know no node class:
 * they write the element's `class` and `id` attributes and the `Data`
 * element of a storable node's data file, and leave everything else to the
 * node's virtual methods (see vtkXDOCNode):
 *
 * - WriteSceneFileFields(vtkXDOCSceneFileWriteContext&) adds the attributes
 *   of the node's own element and its child elements; each class calls its
 *   superclass first, then adds its own;
 * - ReadSceneFileAttribute and ReadSceneFileElement take them back one by
 *   one, in file order, before the node is added to the scene; a class
 *   handles the names it wrote and passes the others to its superclass; an
 *   element no class takes is reported as unknown;
 * - a `Reference` element (written with vtkXDOCSceneFileWriteContext::
 *   Reference) is held back by vtkXDOCNode until every node of the file is
 *   in the scene, then handed to SetSceneFileReference with the node it
 *   names (IDs changed on the way are followed);
 * - SceneFileRead runs once every node of the file has its references and
 *   its data.
 *
 * A node class of a module, or a new kind of data, therefore needs no edit in
 * the writer or the reader: it overrides these methods, registers its class
 * with the scene (vtkXDOCScene::RegisterNodeClass) and, for data files,
 * vtkXDOCStorableNode::NewSceneDataStorageNode.
 */
#ifndef vtkXDOCSceneFileFields_h
#define vtkXDOCSceneFileFields_h

#include <string>
#include <utility>
#include <vector>

/** One child element of a node's element: name, attributes in order, text, line. */
struct vtkXDOCSceneFileElement
{
  using AttributeList = std::vector<std::pair<std::string, std::string>>;

  std::string Name;
  AttributeList Attributes;
  std::string Text;
  /** The line of the scene file the element starts on (0 when written). */
  int Line = 0;

  /** The value of the attribute @a key, or null when the element has none. */
  const std::string* Find(const std::string& key) const
  {
    for (const auto& a : this->Attributes)
    {
      if (a.first == key)
      {
        return &a.second;
      }
    }
    return nullptr;
  }
  /** The value of the attribute @a key, or "" when the element has none. */
  std::string Get(const std::string& key) const
  {
    const std::string* v = this->Find(key);
    return v ? *v : std::string();
  }
};

/** Collects what one node writes into its element of the scene file. */
class vtkXDOCSceneFileWriteContext
{
public:
  /** @a sceneFolder: the absolute folder of the scene file. */
  explicit vtkXDOCSceneFileWriteContext(const std::string& sceneFolder)
    : SceneFolder(sceneFolder)
  {
  }

  /** An attribute of the node's own element (after class and id). */
  void Attribute(const std::string& name, const std::string& value) { this->NodeAttributes.emplace_back(name, value); }
  /** A child element with @a attributes and text content @a text. */
  void Element(const std::string& name, const vtkXDOCSceneFileElement::AttributeList& attributes,
    const std::string& text = std::string())
  {
    vtkXDOCSceneFileElement e;
    e.Name = name;
    e.Attributes = attributes;
    e.Text = text;
    this->Elements.push_back(std::move(e));
  }
  /** A reference to the node @a id in the role @a role; null or empty IDs write nothing. */
  void Reference(const std::string& role, const char* id)
  {
    if (id && *id)
    {
      this->Element("Reference", { { "role", role }, { "node", id } });
    }
  }
  /**
   * @a file as the scene file names it: relative to the scene's folder when
   * it lies in or below it, else absolute. "" for null or empty.
   */
  std::string FilePath(const char* file) const;
  /** The node cannot be saved as it is: the save fails with @a why. */
  void Fail(const std::string& why)
  {
    if (this->Failure.empty())
    {
      this->Failure = why;
    }
  }

  std::string SceneFolder;
  vtkXDOCSceneFileElement::AttributeList NodeAttributes;
  std::vector<vtkXDOCSceneFileElement> Elements;
  std::string Failure;
};

class vtkXDOCNode;

/** What the scene reader offers a node while it reads the node's element. */
class vtkXDOCSceneFileReadContext
{
public:
  /** A reference held back until every node of the file is in the scene. */
  struct Reference
  {
    int Line;
    std::string Role;
    std::string Node;
  };

  vtkXDOCSceneFileReadContext(const std::string& sceneFolder, std::vector<std::string>& problems)
    : SceneFolder(sceneFolder)
    , Problems(problems)
  {
  }

  /** The ID the node has in the file, for messages. */
  std::string NodeID;
  /** The line of the node's element. */
  int NodeLine = 0;

  /** Records a problem of the file: "line L: node "ID": text". */
  void Problem(int line, const std::string& text)
  {
    this->Problems.push_back("line " + std::to_string(line) + ": node \"" + this->NodeID + "\": " + text);
  }
  /** A file name as written in the scene file, made usable from the current folder. */
  std::string FilePath(const std::string& file) const;
  /** Holds back a reference of the node (vtkXDOCNode does it for `Reference`). */
  void DeferReference(const vtkXDOCSceneFileElement& element)
  {
    this->References.push_back({ element.Line, element.Get("role"), element.Get("node") });
  }

  std::string SceneFolder;
  std::vector<std::string>& Problems;
  std::vector<Reference> References;
};

#endif
