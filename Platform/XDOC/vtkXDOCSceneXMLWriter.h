/**
 * @class vtkXDOCSceneXMLWriter
 * @brief Saves a scene as one XML file, with each node's data beside it.
 *
 * The file (UTF-8) has the root element `XDOCScene` (attribute version="1")
 * and one `Node` element per scene node, in scene order, with the
 * attributes class and id, then what the node writes of itself
 * (vtkXDOCNode::WriteSceneFileFields, see vtkXDOCSceneFileFields.h). The
 * XDOC classes write:
 * - name and hideFromEditors as attributes (every node);
 * - `Attribute name= value=` for each free attribute of the node;
 * - `Property name= value=` for each setting the node class names itself
 *   (vtkXDOCNode::GetSceneFileProperties), such as a module's parameters;
 * - `Reference role= node=` for each node it names by ID: role "transform"
 *   (the parent transform), "storage" and "display" (in list order);
 * - `Matrix` for a linear transform node: its 16 elements row by row;
 * - `Display visibility= backfaceCulling= color=` for a display node;
 * - `Storage file=` for a storage node: the file it names, relative to the
 *   scene file's folder when it lies in or below it.
 * The writer itself adds `Data storage= file=` for a storable node with
 * data: the storage node class that wrote it and the data file, relative to
 * the scene file.
 *
 * A storable node's data is written by the storage node its
 * vtkXDOCStorableNode::NewSceneDataStorageNode gives, into the scene's
 * folder, as "<scene file stem>.<node ID><extension>" with the extension it
 * gives too; the writer knows no node class. The scene's own storage nodes
 * are not changed.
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
