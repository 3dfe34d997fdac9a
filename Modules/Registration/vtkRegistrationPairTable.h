/**
 * @class vtkRegistrationPairTable
 * @brief The Registration panel's table of fiducial pairs: a check per row
 * ("Use") and the columns Fiducial, Residual, Leave-one-out and a mark for
 * suspicious pairs (a grid of ttk widgets in a ttk::frame).
 *
 * Rows are numbered from 0; cell columns 0 to 3 are the label, the
 * residual, the leave-one-out error and the mark. The texts and checks are
 * kept by the object (settings before Create() are applied by it). When the
 * operator toggles a row's check, or code calls ToggleRow(), the table fires
 * RowToggledEvent with an int[2] {row, used} as call data; SetRowUsed
 * changes a check silently. Suspicious rows show their mark and their
 * leave-one-out error in red.
 */
#ifndef vtkRegistrationPairTable_h
#define vtkRegistrationPairTable_h

#include "vtkKWWidget.h"

#include <vtkCommand.h>

class vtkRegistrationPairTable : public vtkKWWidget
{
public:
  static vtkRegistrationPairTable* New();
  vtkTypeMacro(vtkRegistrationPairTable, vtkKWWidget);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  enum
  {
    RowToggledEvent = vtkCommand::UserEvent + 1111
  };

  /** Replaces the rows by @a n empty, checked rows. */
  void SetNumberOfRows(int n);
  int GetNumberOfRows() { return static_cast<int>(this->Rows.size()); }

  /** Sets the texts of a row; @a flagged marks it suspicious. */
  void SetRow(int row, const char* label, const char* residual, const char* leaveOneOut,
    int flagged);
  /** The text of cell (row, col), or "" out of range. */
  const char* GetCellText(int row, int col);
  int GetRowFlagged(int row);

  /** 1 when the row's check is on (the pair is used). */
  int GetRowUsed(int row);
  void SetRowUsed(int row, int used);
  /** Toggles the row's check as a click does, firing RowToggledEvent. */
  void ToggleRow(int row);

  /** The Tk name of a row's check button (for tests that click it). */
  std::string GetCheckName(int row);

protected:
  vtkRegistrationPairTable();
  ~vtkRegistrationPairTable() override;
  void CreateWidget() override;
  void HandleCallback(int objc, Tcl_Obj* const objv[]) override;

  void ShowRows();
  void ShowRow(int row);
  void DestroyRows(int from);
  std::string UseVariable(int row) const;

  struct Row
  {
    std::string Cells[4];
    int Used = 1;
    int Flagged = 0;
  };
  std::vector<Row> Rows;
  int ShownRows = 0;

private:
  vtkRegistrationPairTable(const vtkRegistrationPairTable&) = delete;
  void operator=(const vtkRegistrationPairTable&) = delete;
};

#endif
