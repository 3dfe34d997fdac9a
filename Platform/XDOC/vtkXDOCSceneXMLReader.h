/**
 * @class vtkXDOCSceneXMLReader
 * @brief Opens a scene file written by vtkXDOCSceneXMLWriter.
 *
 * The file is opened through vtkXDOCInputFile (regular files only, at most
 * MaximumFileSize bytes) and parsed with expat. Each `Node` element becomes
 * a node of its class (made by the scene's registered classes), which reads
 * its own attributes and child elements (vtkXDOCSceneFileFields.h); the
 * nodes are added to the scene in file order. Once every node is in, the
 * references the nodes held back are handed to them, each node's data file
 * (the `Data` element) is read by a storage node of the class the file
 * names, and every node's SceneFileRead runs. The reader knows no node
 * class: a class registered with the scene is read like the XDOC ones.
 *
 * A node keeps the ID it had when the scene has no node with that ID (an
 * empty scene, as after Clear); otherwise it gets a new one and the
 * references to it follow. An ID that the file gives to two nodes is a
 * problem of the file: the second node gets a new ID, and references to the
 * ID go to the first. References are resolved through the scene's lookup by
 * ID and a table of the file's IDs, so reading is linear in the nodes (the
 * cycle check of a parent transform walks the parent's chain, so a chain of
 * k transforms nested in one another costs k*k/2 lookups).
 *
 * Problems do not stop the reading: what can be read is kept, and each
 * problem is a line of GetErrorText, in words, with the line of the scene
 * file: a class the scene does not know (the node is skipped), a reference
 * to a node that is not there or not of the right kind, or a parent
 * transform that would close a cycle (the reference is dropped), a matrix that is not 16 finite numbers with a last row of
 * 0 0 0 1 (identity kept), a missing or unreadable data file (the node
 * stays without data), an XML syntax error (nodes completed before it are
 * kept). A file that cannot be opened or whose root element is not
 * `XDOCScene` changes nothing.
 *
 * A scene file read without an XML error also clears its folder of what an
 * unfinished save left: the files its lock file lists that the scene file
 * does not name (vtkXDOCSceneFolder), unless a save of it is under way.
 */
#ifndef vtkXDOCSceneXMLReader_h
#define vtkXDOCSceneXMLReader_h

#include <vtkObject.h>

#include <cstdint>
#include <string>
#include <vector>

class vtkXDOCScene;

class vtkXDOCSceneXMLReader : public vtkObject
{
public:
  /** The largest scene file read: 1 GiB. */
  static constexpr std::uint64_t MaximumFileSize = std::uint64_t(1) << 30;

  static vtkXDOCSceneXMLReader* New();
  vtkTypeMacro(vtkXDOCSceneXMLReader, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /**
   * Adds the nodes of the scene file @a fileName to @a scene. Returns 1 when
   * everything was read; 0, with one error report listing the problems,
   * otherwise (see the class comment for what is kept).
   */
  int Read(vtkXDOCScene* scene, const char* fileName);

  /**
   * 1 when @a fileName can be opened, is within MaximumFileSize and its
   * root element is `XDOCScene`;
   * else 0, with the reason in GetErrorText (no error report). Lets a
   * caller keep its scene when the file is no scene at all.
   */
  int CanReadFile(const char* fileName);

  /**
   * The data files the scene file @a fileName names (`Data file=`), as
   * written there. 0 when it cannot be read as a scene file.
   */
  static int GetDataFileNames(const char* fileName, std::vector<std::string>& names);

  /** The problems of the last Read, one per line; empty after a full success. */
  const char* GetErrorText() { return this->ErrorText.c_str(); }
  /** The number of nodes the last Read added to the scene. */
  vtkGetMacro(NumberOfNodesRead, int);

protected:
  vtkXDOCSceneXMLReader();
  ~vtkXDOCSceneXMLReader() override;

  std::string ErrorText;
  int NumberOfNodesRead = 0;

private:
  vtkXDOCSceneXMLReader(const vtkXDOCSceneXMLReader&) = delete;
  void operator=(const vtkXDOCSceneXMLReader&) = delete;
};

#endif
