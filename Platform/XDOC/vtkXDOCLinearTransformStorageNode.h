/**
 * @class vtkXDOCLinearTransformStorageNode
 * @brief Stores a linear transform node's matrix as a text file.
 *
 * The file holds the 4x4 matrix to parent as 16 numbers, row by row,
 * separated by blanks or line breaks; `#` starts a comment up to the end of
 * the line. WriteData writes a comment line and four rows, each number as
 * the shortest text that reads back exactly ('.' as decimal mark whatever
 * the locale).
 *
 * ReadData takes the file only when it holds exactly 16 finite numbers and
 * the last row is 0 0 0 1 (a linear transform); otherwise it fails with the
 * line of the first offending word, and the node's matrix is unchanged.
 * The file is read through ReadFileText (a regular file within the limit; a
 * UTF-8 byte order mark is dropped, a NUL refuses the file); lines may end
 * in LF, CR LF or a lone CR.
 */
#ifndef vtkXDOCLinearTransformStorageNode_h
#define vtkXDOCLinearTransformStorageNode_h

#include "vtkXDOCStorageNode.h"

class vtkXDOCLinearTransformStorageNode : public vtkXDOCStorageNode
{
public:
  static vtkXDOCLinearTransformStorageNode* New();
  vtkTypeMacro(vtkXDOCLinearTransformStorageNode, vtkXDOCStorageNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /** Sets the matrix of the vtkXDOCLinearTransformNode @a node from the file. */
  int ReadData(vtkXDOCNode* node) override;
  /** Writes the matrix of the vtkXDOCLinearTransformNode @a node. */
  int WriteData(vtkXDOCNode* node) override;

protected:
  vtkXDOCLinearTransformStorageNode();
  ~vtkXDOCLinearTransformStorageNode() override;

private:
  vtkXDOCLinearTransformStorageNode(const vtkXDOCLinearTransformStorageNode&) = delete;
  void operator=(const vtkXDOCLinearTransformStorageNode&) = delete;
};

#endif
