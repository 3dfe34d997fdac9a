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
 *
 * The table shows at most MaximumVisibleRows rows at a time, with a
 * scrollbar (and the mouse wheel) when there are more: its widgets are made
 * once per visible row, and a change of texts, checks or of the rows in view
 * reconfigures only the cells whose text or colour changes. So a refit of a
 * thousand pairs costs the Tk work of the rows in view, not of all of them.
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

  /**
   * The Tk name of a row's check button (for tests that click it); the row
   * is scrolled into view first.
   */
  std::string GetCheckName(int row);

  /** Scrolls the least needed to bring @a row into view. */
  void ScrollToRow(int row);
  /** The row shown at the top. */
  int GetFirstVisibleRow() { return this->FirstVisibleRow; }
  /** Rows shown at a time (at least 1; default 12); set before Create(). */
  vtkSetClampMacro(MaximumVisibleRows, int, 1, 1000);
  vtkGetMacro(MaximumVisibleRows, int);

protected:
  vtkRegistrationPairTable();
  ~vtkRegistrationPairTable() override;
  void CreateWidget() override;
  void HandleCallback(int objc, Tcl_Obj* const objv[]) override;

  /** Makes or destroys row widgets for the rows in view, then shows them. */
  void ShowRows();
  /** Brings the widgets showing @a row (if it is in view) up to date. */
  void ShowRow(int row);
  /** Destroys the row widgets from the @a from-th on. */
  void DestroyRows(int from);
  /** The check variable of the @a slot-th row widgets. */
  std::string UseVariable(int slot) const;
  /** The bind tag that the row widgets share for the mouse wheel. */
  std::string WheelTag() const;
  /** The number of rows in view: all of them, up to MaximumVisibleRows. */
  int GetNumberOfVisibleRows() const;
  /** Shows rows from @a first on (clamped); the scrollbar follows. */
  void SetFirstVisibleRow(int first);
  void ShowScrollbar();

  struct Row
  {
    std::string Cells[4];
    int Used = 1;
    int Flagged = 0;
  };
  std::vector<Row> Rows;

  /** What the widgets of one visible row show now, so only changes are configured. */
  struct Shown
  {
    std::string Cells[4];
    bool Red[4] = { false, false, false, false };
  };
  std::vector<Shown> ShownRows; ///< one per visible row whose widgets exist
  int FirstVisibleRow = 0;
  int MaximumVisibleRows = 12;
  std::string ShownScrollbar; ///< "" when hidden, else the fractions it shows

private:
  vtkRegistrationPairTable(const vtkRegistrationPairTable&) = delete;
  void operator=(const vtkRegistrationPairTable&) = delete;
};

#endif
