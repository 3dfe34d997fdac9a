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
 * A save is one step. It takes the scene file's save lock (an flock on
 * ".<scene file>.lock" beside it, opened without following links; a second
 * saver of the same scene fails at once with "another save of S is under
 * way"), then writes every data file under a name of this save alone,
 * "<stem>.<16 random hex digits>.<node ID><extension>", each created with
 * O_EXCL|O_NOFOLLOW and flushed to the disk (vtkXDOCAtomicFile::NewFilesOnly);
 * then the scene file under the equally unpredictable temporary name
 * ".<scene file>.<same digits>", created and flushed the same way; then one
 * rename puts it in place, which commits the save, and the folder is flushed
 * once. Only then are the files the previous scene file named removed.
 * Before it writes anything, the save lists in its lock file the files it
 * writes and those it is to remove, and clears what a save that died
 * listed there (vtkXDOCSceneFolder). A
 * crash at any point leaves either the previous scene or the new one
 * complete; what it leaves over is unreferenced, and the next save or open
 * removes it. When anything cannot be written, Write fails with the reason
 * (GetErrorText and an error report), removes what this save created, and
 * the previous scene file and its data files stay as they were.
 *
 * The writer fires SaveStepEvent (call data: the step's name as a C string)
 * after each step of a save: "locked", "data file written" (once per file),
 * "scene file written", "committed", "leftover removed" (once per file).
 */
#ifndef vtkXDOCSceneXMLWriter_h
#define vtkXDOCSceneXMLWriter_h

#include <vtkCommand.h>
#include <vtkObject.h>

#include <string>

class vtkXDOCScene;

class vtkXDOCSceneXMLWriter : public vtkObject
{
public:
  static vtkXDOCSceneXMLWriter* New();
  vtkTypeMacro(vtkXDOCSceneXMLWriter, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /** Fired after each step of a save (see the class comment). */
  enum
  {
    SaveStepEvent = vtkCommand::UserEvent + 610
  };

  /** Saves @a scene as @a fileName. 1 on success, 0 with an error report. */
  int Write(vtkXDOCScene* scene, const char* fileName);

  /** Why the last Write failed; empty after a success. */
  const char* GetErrorText() { return this->ErrorText.c_str(); }

protected:
  vtkXDOCSceneXMLWriter();
  ~vtkXDOCSceneXMLWriter() override;

  int Fail(const std::string& message);
  void SaveStep(const char* step);

  std::string ErrorText;

private:
  vtkXDOCSceneXMLWriter(const vtkXDOCSceneXMLWriter&) = delete;
  void operator=(const vtkXDOCSceneXMLWriter&) = delete;
};

#endif
