/*
 * Keeps a table of texts in Rows and Columns and mirrors it into a ttk::treeview. The stored table
 * is complete with or without a Tk widget, so CreateWidget can put on screen whatever was filled
 * in earlier, and later edits update both sides. Tk items and columns are named after their
 * indices, which ties each update and each selection query back to the stored table. The selection
 * is held by Tk alone, so it is empty until the widget exists.
 */
#include "vtkKWMultiColumnList.h"

#include <vtkObjectFactory.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

vtkStandardNewMacro(vtkKWMultiColumnList);

namespace
{
std::string ColumnId(int col)
{
  // The letter keeps Tk from reading the name as a column number: column 2 is "c2".
  return "c" + std::to_string(col);
}

// The shortest text, from 6 significant digits up, that reads back as the
// value (or, for a value that is exactly a float, as the same float).
std::string FormatNumber(double value)
{
  // Ample room: 17 digits with sign, point and exponent take about 24 characters.
  char buf[64];
  if (!std::isfinite(value))
  {
    // NaN never compares equal to itself, so the read-back test below could not accept it.
    std::snprintf(buf, sizeof(buf), "%g", value);
    return buf;
  }
  // The range is tested first because converting a double beyond FLT_MAX to float is undefined.
  bool isFloat =
    std::fabs(value) <= FLT_MAX && static_cast<double>(static_cast<float>(value)) == value;
  // 17 significant digits identify any double, so the last pass fits at the latest. 1234567
  // becomes "1.23457e+06" with 6 digits, which reads back as 1234570, and "1234567" with 7, which
  // is kept.
  for (int digits = 6; digits <= 17; ++digits)
  {
    std::snprintf(buf, sizeof(buf), "%.*g", digits, value);
    double back = std::strtod(buf, nullptr);
    if (back == value || (isFloat && static_cast<float>(back) == static_cast<float>(value)))
    {
      break;
    }
  }
  return buf;
}

std::string ValuesList(const std::vector<std::string>& cells)
{
  // Building a real Tcl list takes care of quoting: the cells "a b" and "" become "{a b} {}",
  // still two elements.
  Tcl_Obj* list = Tcl_NewListObj(0, nullptr);
  Tcl_IncrRefCount(list);
  for (const std::string& c : cells)
  {
    Tcl_ListObjAppendElement(nullptr, list, Tcl_NewStringObj(c.data(), static_cast<int>(c.size())));
  }
  // The characters belong to the list object, so they are copied before the reference is dropped.
  std::string text = Tcl_GetString(list);
  Tcl_DecrRefCount(list);
  return text;
}
}

vtkKWMultiColumnList::vtkKWMultiColumnList() = default;
vtkKWMultiColumnList::~vtkKWMultiColumnList() = default;

std::string vtkKWMultiColumnList::RowItem(int row)
{
  // GetSelectedRows relies on this form: it drops the letter and reads the rest as the row index.
  return "r" + std::to_string(row);
}

void vtkKWMultiColumnList::CreateWidget()
{
  this->Call({ "ttk::treeview", this->WidgetName, "-show", "headings", "-selectmode", "browse",
    "-height", std::to_string(this->Height) });
  // ConfigureColumns acts only when IsCreated() is true, so this step depends on that already
  // holding during creation.
  this->ConfigureColumns();
  for (int r = 0; r < this->GetNumberOfRows(); ++r)
  {
    this->Call({ this->WidgetName, "insert", "", "end", "-id", RowItem(r), "-values",
      ValuesList(this->Rows[r]) });
  }
}

// Sends the whole column set again. Tk rebuilds its columns when -columns is assigned, so the
// titles and widths of all of them must follow.
void vtkKWMultiColumnList::ConfigureColumns()
{
  if (!this->IsCreated())
  {
    return;
  }
  std::vector<std::string> ids;
  for (int c = 0; c < this->GetNumberOfColumns(); ++c)
  {
    ids.push_back(ColumnId(c));
  }
  this->Call({ this->WidgetName, "configure", "-columns", ValuesList(ids) });
  const char* charWidth = this->Call({ "font", "measure", "TkDefaultFont", "0" });
  // Width of one character in pixels, with 8 as fallback when the measurement fails. With 7
  // pixels, a column of 10 characters gets 10 * 7 + 8 = 78. The text is read at once because the
  // next Tcl call may replace it.
  int px = charWidth ? std::max(1, std::atoi(charWidth)) : 8;
  for (int c = 0; c < this->GetNumberOfColumns(); ++c)
  {
    this->Call({ this->WidgetName, "heading", ids[c], "-text", this->Columns[c].Title });
    if (this->Columns[c].Width > 0)
    {
      this->Call({ this->WidgetName, "column", ids[c], "-width",
        std::to_string(this->Columns[c].Width * px + 8), "-stretch", "1" });
    }
  }
}

// Replaces all values of one item. The caller must pass a valid row, as the index is not checked
// here.
void vtkKWMultiColumnList::ShowRow(int row)
{
  if (this->IsCreated())
  {
    this->Call({ this->WidgetName, "item", RowItem(row), "-values", ValuesList(this->Rows[row]) });
  }
}

void vtkKWMultiColumnList::SetHeight(int height)
{
  // Clamped before the comparison, so asking for 0 when the height is 1 counts as no change.
  height = std::max(1, height);
  if (height == this->Height)
  {
    return;
  }
  this->Height = height;
  this->SetConfigurationOptionAsInt("-height", height);
  this->Modified();
}

int vtkKWMultiColumnList::AddColumn(const char* title)
{
  this->Columns.push_back(Column{ title ? title : "", 0 });
  // Each stored row is kept exactly as long as Columns. Cell access relies on this, since it
  // checks the column against Columns and not against the row.
  for (auto& row : this->Rows)
  {
    row.resize(this->Columns.size());
  }
  this->ConfigureColumns();
  for (int r = 0; r < this->GetNumberOfRows(); ++r)
  {
    this->ShowRow(r);
  }
  this->Modified();
  return this->GetNumberOfColumns() - 1;
}

const char* vtkKWMultiColumnList::GetColumnTitle(int col)
{
  if (col < 0 || col >= this->GetNumberOfColumns())
  {
    return "";
  }
  return this->Columns[col].Title.c_str();
}

void vtkKWMultiColumnList::SetColumnWidth(int col, int width)
{
  if (col < 0 || col >= this->GetNumberOfColumns() || this->Columns[col].Width == width)
  {
    return;
  }
  // A negative width is stored as 0, and ConfigureColumns then sends no width for the column.
  this->Columns[col].Width = std::max(0, width);
  this->ConfigureColumns();
  this->Modified();
}

int vtkKWMultiColumnList::GetColumnWidth(int col)
{
  return (col < 0 || col >= this->GetNumberOfColumns()) ? 0 : this->Columns[col].Width;
}

// Rows are removed only all together, so indices have no gaps and the new item name cannot clash
// with an existing one.
int vtkKWMultiColumnList::AddRow()
{
  this->Rows.emplace_back(this->Columns.size());
  int row = this->GetNumberOfRows() - 1;
  if (this->IsCreated())
  {
    this->Call({ this->WidgetName, "insert", "", "end", "-id", RowItem(row), "-values",
      ValuesList(this->Rows[row]) });
  }
  this->Modified();
  return row;
}

void vtkKWMultiColumnList::DeleteAllRows()
{
  if (this->IsCreated() && !this->Rows.empty())
  {
    // The item names are derived from the row count, so Tk's items are deleted before Rows is
    // cleared.
    std::vector<std::string> items;
    for (int r = 0; r < this->GetNumberOfRows(); ++r)
    {
      items.push_back(RowItem(r));
    }
    this->Call({ this->WidgetName, "delete", ValuesList(items) });
  }
  this->Rows.clear();
  this->Modified();
}

void vtkKWMultiColumnList::SetCellText(int row, int col, const char* text)
{
  if (row < 0 || row >= this->GetNumberOfRows() || col < 0 || col >= this->GetNumberOfColumns())
  {
    return;
  }
  this->Rows[row][col] = text ? text : "";
  if (this->IsCreated())
  {
    this->Call({ this->WidgetName, "set", RowItem(row), ColumnId(col), this->Rows[row][col] });
  }
  this->Modified();
}

// The pointer leads into the stored cell, so copy the text if it is needed after the table
// changes.
const char* vtkKWMultiColumnList::GetCellText(int row, int col)
{
  if (row < 0 || row >= this->GetNumberOfRows() || col < 0 || col >= this->GetNumberOfColumns())
  {
    return "";
  }
  return this->Rows[row][col].c_str();
}

void vtkKWMultiColumnList::SetCellTextAsDouble(int row, int col, double value)
{
  this->SetCellText(row, col, FormatNumber(value).c_str());
}

double vtkKWMultiColumnList::GetCellTextAsDouble(int row, int col)
{
  // strtod reads a leading number and ignores the rest: "12 mm" gives 12.
  return std::strtod(this->GetCellText(row, col), nullptr);
}

// Tk's -selectmode restricts clicks only, so this can select several rows, also while the list is
// disabled.
void vtkKWMultiColumnList::SelectRow(int row)
{
  if (this->IsCreated() && row >= 0 && row < this->GetNumberOfRows())
  {
    this->Call({ this->WidgetName, "selection", "add", RowItem(row) });
  }
}

void vtkKWMultiColumnList::DeselectRow(int row)
{
  if (this->IsCreated() && row >= 0 && row < this->GetNumberOfRows())
  {
    this->Call({ this->WidgetName, "selection", "remove", RowItem(row) });
  }
}

void vtkKWMultiColumnList::SelectSingleRow(int row)
{
  if (this->IsCreated() && row >= 0 && row < this->GetNumberOfRows())
  {
    this->Call({ this->WidgetName, "selection", "set", RowItem(row) });
  }
}

void vtkKWMultiColumnList::ClearSelection()
{
  if (this->IsCreated())
  {
    // Setting an empty item list leaves nothing selected.
    this->Call({ this->WidgetName, "selection", "set", "" });
  }
}

// Asks Tk for the selected items and turns their names into ascending row indices; the other
// selection queries build on it. Before creation, or when the call fails, the result is empty.
std::vector<int> vtkKWMultiColumnList::GetSelectedRows()
{
  std::vector<int> rows;
  if (!this->IsCreated())
  {
    return rows;
  }
  const char* result = this->Call({ this->WidgetName, "selection" });
  if (!result)
  {
    return rows;
  }
  Tcl_Obj* list = Tcl_NewStringObj(result, -1);
  Tcl_IncrRefCount(list);
  int n = 0;
  Tcl_Obj** items = nullptr;
  if (Tcl_ListObjGetElements(nullptr, list, &n, &items) == TCL_OK)
  {
    for (int i = 0; i < n; ++i)
    {
      const char* item = Tcl_GetString(items[i]);
      if (item[0] == 'r')
      {
        rows.push_back(std::atoi(item + 1));
      }
    }
  }
  Tcl_DecrRefCount(list);
  // Sorted as numbers, so "r10 r2" gives 2, 10. GetIndexOfFirstSelectedRow takes the front element
  // as the lowest.
  std::sort(rows.begin(), rows.end());
  return rows;
}

int vtkKWMultiColumnList::IsRowSelected(int row)
{
  std::vector<int> rows = this->GetSelectedRows();
  return std::find(rows.begin(), rows.end(), row) != rows.end() ? 1 : 0;
}

int vtkKWMultiColumnList::GetIndexOfFirstSelectedRow()
{
  std::vector<int> rows = this->GetSelectedRows();
  return rows.empty() ? -1 : rows.front();
}

int vtkKWMultiColumnList::GetNumberOfSelectedRows()
{
  return static_cast<int>(this->GetSelectedRows().size());
}

void vtkKWMultiColumnList::UpdateEnableState()
{
  this->Superclass::UpdateEnableState();
  // A disabled treeview still takes clicks; switch the operator's selection off.
  this->SetConfigurationOption("-selectmode", this->Enabled ? "browse" : "none");
}

void vtkKWMultiColumnList::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Height: " << this->Height << "\n";
  os << indent << "NumberOfColumns: " << this->Columns.size() << "\n";
  os << indent << "NumberOfRows: " << this->Rows.size() << "\n";
}
