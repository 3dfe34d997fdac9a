/**
 * @class vtkXDOCStorageNode
 * @brief Reads and writes a storable node's data from and to a file.
 *
 * The base class knows no format: ReadData and WriteData report an error and
 * return 0. Subclasses (vtkXDOCModelStorageNode) implement them.
 */
#ifndef vtkXDOCStorageNode_h
#define vtkXDOCStorageNode_h

#include "vtkXDOCNode.h"

class vtkXDOCStorageNode : public vtkXDOCNode
{
public:
  static vtkXDOCStorageNode* New();
  vtkTypeMacro(vtkXDOCStorageNode, vtkXDOCNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /** Copies FileName too. */
  void Copy(vtkXDOCNode* node) override;

  /** The file read or written (copied); null at first. */
  vtkSetStringMacro(FileName);
  vtkGetStringMacro(FileName);

  /**
   * Reads the file into @a node. Returns 1 on success; 0, with a VTK error
   * report, for a null or unsuitable node, no file name or a failed read
   * (the node is then unchanged).
   */
  virtual int ReadData(vtkXDOCNode* node);
  /** Writes @a node's data to the file. 1 on success, else 0 with an error report. */
  virtual int WriteData(vtkXDOCNode* node);

protected:
  vtkXDOCStorageNode();
  ~vtkXDOCStorageNode() override;

  char* FileName = nullptr;

private:
  vtkXDOCStorageNode(const vtkXDOCStorageNode&) = delete;
  void operator=(const vtkXDOCStorageNode&) = delete;
};

#endif
