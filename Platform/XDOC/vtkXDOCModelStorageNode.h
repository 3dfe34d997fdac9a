/**
 * @class vtkXDOCModelStorageNode
 * @brief Stores a model node's polygon data in the surface formats users hold.
 *
 * The format follows the file name's extension, in any letter case:
 * - .vtp: VTK XML poly data (vtkXMLPolyDataReader/Writer), read and write;
 * - .vtk: VTK legacy poly data (vtkPolyDataReader/Writer, binary), read and write;
 * - .stl: stereolithography (vtkSTLReader/Writer, binary), read and write;
 *   only polygons and strips are written, as triangles;
 * - .ply: Stanford polygon files (vtkPLYReader/Writer, binary), read and write;
 * - .obj: Wavefront OBJ (vtkOBJReader), read only.
 *
 * ReadData gives the model the data read: the model takes the reader's
 * arrays without copying them, into its existing data object when it has
 * one (so display nodes sharing that object see the new data), else in a
 * new object. The file is opened once through vtkXDOCInputFile (regular
 * files only) and checked before VTK's reader sees it
 * (vtkXDOCSurfaceFileChecks.h): a count the file declares that its bytes
 * cannot hold, an index out of range, a coordinate that is not finite or
 * points without cells are refused with the reason. A file that cannot be
 * read, or that holds no surface, leaves the node as it was.
 *
 * WriteData writes through vtkXDOCAtomicFile: the target is replaced only
 * by a complete file, and a failed write leaves the old file as it was.
 */
#ifndef vtkXDOCModelStorageNode_h
#define vtkXDOCModelStorageNode_h

#include "vtkXDOCStorageNode.h"

class vtkXDOCModelStorageNode : public vtkXDOCStorageNode
{
public:
  static vtkXDOCModelStorageNode* New();
  vtkTypeMacro(vtkXDOCModelStorageNode, vtkXDOCStorageNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /**
   * Reads FileName into the vtkXDOCModelNode @a node. 0 with an error report
   * when @a node is null or not a model node, FileName is unset, has an
   * unknown extension, the file is missing or does not parse.
   */
  int ReadData(vtkXDOCNode* node) override;
  /**
   * Writes the polygon data of the vtkXDOCModelNode @a node to FileName.
   * 0 with an error report when @a node is null, not a model node, has no
   * polygon data, FileName is unset or names a format that cannot be
   * written, or the file cannot be written completely.
   */
  int WriteData(vtkXDOCNode* node) override;

  /** 1 when ReadData knows the extension of @a fileName (any case). */
  static int CanReadExtension(const char* fileName);
  /** 1 when WriteData knows the extension of @a fileName (any case). */
  static int CanWriteExtension(const char* fileName);

protected:
  vtkXDOCModelStorageNode();
  ~vtkXDOCModelStorageNode() override;

private:
  vtkXDOCModelStorageNode(const vtkXDOCModelStorageNode&) = delete;
  void operator=(const vtkXDOCModelStorageNode&) = delete;
};

#endif
