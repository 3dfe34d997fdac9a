/**
 * @class vtkXDOCModelStorageNode
 * @brief Stores a model node's polygon data in a VTK XML poly data file (.vtp).
 *
 * WriteData writes the model's vtkPolyData with vtkXMLPolyDataWriter;
 * ReadData reads the file with vtkXMLPolyDataReader and gives the model the
 * result (copied into the model's existing data object when it has one, so
 * display nodes sharing that object see the new data; else as a new object).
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
   * when @a node is null or not a model node, FileName is unset, the file is
   * missing or cannot be read.
   */
  int ReadData(vtkXDOCNode* node) override;
  /**
   * Writes the polygon data of the vtkXDOCModelNode @a node to FileName.
   * 0 with an error report when @a node is null, not a model node, has no
   * polygon data, FileName is unset or the writer fails.
   */
  int WriteData(vtkXDOCNode* node) override;

protected:
  vtkXDOCModelStorageNode();
  ~vtkXDOCModelStorageNode() override;

private:
  vtkXDOCModelStorageNode(const vtkXDOCModelStorageNode&) = delete;
  void operator=(const vtkXDOCModelStorageNode&) = delete;
};

#endif
