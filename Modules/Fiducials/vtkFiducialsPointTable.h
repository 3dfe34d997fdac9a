/**
 * @class vtkFiducialsPointTable
 * @brief The Fiducials panel's table of points: a multi-column list that
 * tells when the operator selects a row or presses Delete on it.
 *
 * Columns: Label, X, Y, Z, Selected, Visible. SelectionChangedEvent fires
 * when the selected row changes by a click or a key (call data: int row, -1
 * for none); DeleteKeyEvent when Delete or BackSpace is pressed in it (call
 * data: int row).
 */
#ifndef vtkFiducialsPointTable_h
#define vtkFiducialsPointTable_h

#include "vtkKWMultiColumnList.h"

#include <vtkCommand.h>

class vtkXDOCFiducialListNode;

class vtkFiducialsPointTable : public vtkKWMultiColumnList
{
public:
  static vtkFiducialsPointTable* New();
  vtkTypeMacro(vtkFiducialsPointTable, vtkKWMultiColumnList);

  enum
  {
    SelectionChangedEvent = vtkCommand::UserEvent + 1211,
    DeleteKeyEvent = vtkCommand::UserEvent + 1212
  };

  /** Shows the points of @a list (none for null); keeps the selected row when it still exists. */
  void ShowList(vtkXDOCFiducialListNode* list);

protected:
  vtkFiducialsPointTable();
  ~vtkFiducialsPointTable() override = default;
  void CreateWidget() override;
  void HandleCallback(int objc, Tcl_Obj* const objv[]) override;

private:
  vtkFiducialsPointTable(const vtkFiducialsPointTable&) = delete;
  void operator=(const vtkFiducialsPointTable&) = delete;
};

#endif
