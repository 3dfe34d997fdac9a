/**
 * @class vtkXDOCSceneXMLWriter
 * @brief Saves a scene as one XML file, with each node's data beside it.
 *
 * The file (UTF-8) has the root element `XDOCScene` (attribute version="1")
 * and one `Node` element per scene node, in scene order, with the
 * attributes class, id, name and hideFromEditors, and as children:
 * - `Attribute name= value=` for each free attribute of the node;
 * - `Property name= value=` for each setting the node class names itself
 *   (vtkXDOCNode::GetSceneFileProperties), such as a module's parameters;
 * - `Reference role= node=` for each node it names by ID: role "transform"
 *   (the parent transform), "display" and "storage" (in list order);
 * - `Matrix` for a linear transform node: its 16 elements row by row;
 * - `Display visibility= backfaceCulling= color=` for a display node;
 * - `Storage file=` for a storage node: the file it names, relative to the
 *   scene file's folder when it lies in or below it;
 * - `Data storage= file=` for a storable node with data: the storage node
 *   class that wrote it and the data file, relative to the scene file.
 *
 * The data of a model node or a fiducial list node (or of any storable node
 * with a storage node) is written by a storage node of its first storage
 * node's class (the model and fiducial list storage nodes when it has none)
 * into the scene's folder, as "<scene file stem>.<node ID><extension>"; a
 * model keeps the format of its storage node's file when that format can be
 * written, else .vtp; fiducials are .csv. The scene's own storage nodes are
 * not changed.
 *
 * Every file goes through vtkXDOCAtomicFile, under a staging name first
 * (".saving.<name>" in the same folder), the scene file last; the files get
 * their names only when all of them are on disk. When anything cannot be
 * written, Write fails with the reason (GetErrorText and an error report),
 * the staged files are removed, and the previous scene file and its data
 * files are left as they were.
 */
#ifndef vtkXDOCSceneXMLWriter_h
#define vtkXDOCSceneXMLWriter_h

#include <vtkObject.h>

#include <string>

class vtkXDOCScene;

class vtkXDOCSceneXMLWriter : public vtkObject
{
public:
  static vtkXDOCSceneXMLWriter* New();
  vtkTypeMacro(vtkXDOCSceneXMLWriter, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /** Saves @a scene as @a fileName. 1 on success, 0 with an error report. */
  int Write(vtkXDOCScene* scene, const char* fileName);

  /** Why the last Write failed; empty after a success. */
  const char* GetErrorText() { return this->ErrorText.c_str(); }

protected:
  vtkXDOCSceneXMLWriter();
  ~vtkXDOCSceneXMLWriter() override;

  int Fail(const std::string& message);

  std::string ErrorText;

private:
  vtkXDOCSceneXMLWriter(const vtkXDOCSceneXMLWriter&) = delete;
  void operator=(const vtkXDOCSceneXMLWriter&) = delete;
};

#endif
