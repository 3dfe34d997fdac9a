/**
 * @class vtkXDOCFiducialListStorageNode
 * @brief Stores a fiducial list node as a CSV file.
 *
 * The file is text in UTF-8: the header line `label,x,y,z,selected,visible`,
 * then one record per fiducial in list order. Records end with CR LF.
 * A label that holds a comma, a double quote, a line break or leading or
 * trailing blanks is written between double quotes, with its quotes doubled
 * (RFC 4180). Coordinates are written as the shortest decimal text that
 * reads back as the same number, with '.' as decimal mark whatever the
 * locale, so a write and a read give the very same list. selected and
 * visible are 0 or 1. An empty list writes only the header.
 *
 * ReadData takes the file only when every record is good: a wrong header, a
 * record with another number of fields, a coordinate that is not a finite
 * number (or not one a float can hold), a flag other than 0 or 1, or an
 * unterminated quote fails the read with the line numbers of the bad records
 * (up to ten are named), and the node keeps what it held. Blank lines are
 * skipped; a UTF-8 byte order mark before the header is allowed. Lines may
 * end in CR LF, LF or a lone CR. The file is read through ReadFileText: a
 * regular file of at most MaximumTextFileSize bytes, with no NUL character
 * (a NUL would cut a label short: the file is refused, naming the line).
 */
#ifndef vtkXDOCFiducialListStorageNode_h
#define vtkXDOCFiducialListStorageNode_h

#include "vtkXDOCStorageNode.h"

class vtkXDOCFiducialListStorageNode : public vtkXDOCStorageNode
{
public:
  static vtkXDOCFiducialListStorageNode* New();
  vtkTypeMacro(vtkXDOCFiducialListStorageNode, vtkXDOCStorageNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /** Replaces the fiducials of the vtkXDOCFiducialListNode @a node by the file's. */
  int ReadData(vtkXDOCNode* node) override;
  /** Writes the fiducials of the vtkXDOCFiducialListNode @a node. */
  int WriteData(vtkXDOCNode* node) override;

  /** FileName's extension, or ".csv" when it has none. */
  std::string GetDataFileExtension() override;

protected:
  vtkXDOCFiducialListStorageNode();
  ~vtkXDOCFiducialListStorageNode() override;

private:
  vtkXDOCFiducialListStorageNode(const vtkXDOCFiducialListStorageNode&) = delete;
  void operator=(const vtkXDOCFiducialListStorageNode&) = delete;
};

#endif
