/**
 * @class vtkKWMultiColumnList
 * @brief A table of text cells with titled columns (a ttk::treeview).
 *
 * Rows and columns are numbered from 0. The cells' texts are kept by the
 * object (so columns and rows may be added before Create()) and shown by the
 * treeview. The operator selects one row at a time by clicking; code may
 * select several. Cells are not edited by hand.
 *
 * Numbers: SetCellTextAsDouble writes the shortest text (at least 6
 * significant digits) that reads back as the same double, or as the same
 * float when the value is exactly a float, so "0.1f" shows as "0.1" and a
 * float read back through GetCellTextAsDouble is unchanged.
 *
 * Rows or columns out of range: setters and selection calls do nothing,
 * getters give "" or 0.
 */
#ifndef vtkKWMultiColumnList_h
#define vtkKWMultiColumnList_h

#include "vtkKWWidget.h"

class vtkKWMultiColumnList : public vtkKWWidget
{
public:
  static vtkKWMultiColumnList* New();
  vtkTypeMacro(vtkKWMultiColumnList, vtkKWWidget);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /** Visible rows (the rest scrolls); default 10. Values below 1 give 1. */
  virtual void SetHeight(int height);
  vtkGetMacro(Height, int);

  /** Appends a column with the title (copied); returns its index. */
  int AddColumn(const char* title);
  int GetNumberOfColumns() { return static_cast<int>(this->Columns.size()); }
  /** The column's title, or "" out of range. */
  const char* GetColumnTitle(int col);
  /** The column's width in characters (0: Tk's default). */
  void SetColumnWidth(int col, int width);
  int GetColumnWidth(int col);

  /** Appends a row of empty cells; returns its index. */
  int AddRow();
  /** Removes every row (and so the selection). */
  void DeleteAllRows();
  int GetNumberOfRows() { return static_cast<int>(this->Rows.size()); }

  void SetCellText(int row, int col, const char* text);
  /** The cell's text (owned by the list), or "" out of range. */
  const char* GetCellText(int row, int col);
  void SetCellTextAsDouble(int row, int col, double value);
  /** The cell's text read as a number by strtod (0 when it is none). */
  double GetCellTextAsDouble(int row, int col);

  /** Adds the row to the selection. */
  void SelectRow(int row);
  /** Removes the row from the selection. */
  void DeselectRow(int row);
  /** Makes the row the only selected one. */
  void SelectSingleRow(int row);
  void ClearSelection();
  /** 1 when the row is selected. */
  int IsRowSelected(int row);
  /** The lowest selected row index, or -1 when none is selected. */
  int GetIndexOfFirstSelectedRow();
  int GetNumberOfSelectedRows();

  /** Tk's item name of a row (for tests that click it). */
  static std::string RowItem(int row);

protected:
  vtkKWMultiColumnList();
  ~vtkKWMultiColumnList() override;
  void CreateWidget() override;
  void UpdateEnableState() override;
  void ConfigureColumns();
  void ShowRow(int row);
  std::vector<int> GetSelectedRows();

  struct Column
  {
    std::string Title;
    int Width = 0;
  };
  std::vector<Column> Columns;
  std::vector<std::vector<std::string>> Rows;
  int Height = 10;

private:
  vtkKWMultiColumnList(const vtkKWMultiColumnList&) = delete;
  void operator=(const vtkKWMultiColumnList&) = delete;
};

#endif
