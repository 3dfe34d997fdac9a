/*
 * Shows a list of rows through a small, reused set of Tk widgets. Rows holds the data of the whole
 * table, while ShownRows records what each set of row widgets, a slot, displays at present; slot k
 * shows row FirstVisibleRow + k. Setters write to Rows and call ShowRow, which passes only
 * differences on to Tk, and scrolling changes FirstVisibleRow and refreshes the slots. Clicks, the
 * scrollbar and the wheel come back through HandleCallback, which turns slot numbers into row
 * numbers. Before the widgets are created only Rows changes, and CreateWidget shows it later.
 */
#include "vtkRegistrationPairTable.h"

#include <vtkObjectFactory.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

vtkStandardNewMacro(vtkRegistrationPairTable);

namespace
{
const char* const UseArray = "::kw::use";
// The order matches Row::Cells. Cell c sits in grid column c + 1, because the check takes column
// 0.
const char* const CellParts[4] = { "label", "res", "loo", "flag" };
const char* const Titles[5] = { "Use", "Fiducial", "Residual (mm)", "Leave-one-out (mm)", "" };
}

vtkRegistrationPairTable::vtkRegistrationPairTable() = default;

vtkRegistrationPairTable::~vtkRegistrationPairTable()
{
  // The check variables are global in the interpreter and would outlive the widgets if they were
  // not unset here.
  this->DestroyRows(0);
}

// Slot 3 of a table named .t uses the element ".t,3", so several tables can share the array. The
// variable belongs to the slot, not the row, and must be rewritten whenever the slot shows another
// row.
std::string vtkRegistrationPairTable::UseVariable(int slot) const
{
  return this->WidgetName + "," + std::to_string(slot);
}

std::string vtkRegistrationPairTable::WheelTag() const
{
  // A bind tag of its own (one that starts with a dot would name a window).
  std::string tag = "PairTableWheel" + this->WidgetName;
  // A table named .top.t gets the tag PairTableWheel_top_t.
  std::replace(tag.begin(), tag.end(), '.', '_');
  return tag;
}

int vtkRegistrationPairTable::GetNumberOfVisibleRows() const
{
  return std::min(static_cast<int>(this->Rows.size()), this->MaximumVisibleRows);
}

std::string vtkRegistrationPairTable::GetCheckName(int row)
{
  // Scrolling must come first, as the slot number in the name depends on FirstVisibleRow.
  this->ScrollToRow(row);
  return this->PartName(("use" + std::to_string(row - this->FirstVisibleRow)).c_str());
}

void vtkRegistrationPairTable::CreateWidget()
{
  this->Call({ "ttk::frame", this->WidgetName });
  for (int c = 0; c < 5; ++c)
  {
    const std::string title = this->PartName(("title" + std::to_string(c)).c_str());
    this->Call({ "ttk::label", title, "-text", Titles[c], "-font", "TkHeadingFont" });
    this->Call({ "grid", title, "-row", "0", "-column", std::to_string(c), "-sticky", "w",
      "-padx", "4" });
  }
  const std::string callback = this->GetCallbackCommandName();
  const std::string bar = this->PartName("scroll");
  // Tk appends its own words to this command, so HandleCallback receives "scroll moveto 0.5", for
  // instance. The bar is not placed in the grid until ShowScrollbar finds it is needed.
  this->Call({ "ttk::scrollbar", bar, "-orient", "vertical", "-command", callback + " scroll" });
  // The wheel scrolls over every part of the table: the rows carry this tag.
  const std::string wheel = this->WheelTag();
  // The first "scroll" selects the branch in HandleCallback and the second belongs to the
  // scrollbar's protocol, so these buttons take the same path as the bar's arrows.
  this->Call({ "bind", wheel, "<Button-4>", callback + " scroll scroll -1 units" });
  this->Call({ "bind", wheel, "<Button-5>", callback + " scroll scroll 1 units" });
  this->Call({ "bind", wheel, "<MouseWheel>", callback + " wheel %D" });
  // The records must match the fresh widgets: no slots yet and a hidden scrollbar. ShowRows then
  // builds each slot it needs.
  this->ShownRows.clear();
  this->ShownScrollbar.clear();
  this->ShowRows();
}

void vtkRegistrationPairTable::DestroyRows(int from)
{
  Tcl_Interp* interp = this->GetLiveInterp();
  const int shown = static_cast<int>(this->ShownRows.size());
  // Clamped so that the resize at the end can only shrink the records, never add slots without
  // widgets.
  from = std::min(from, shown);
  if (interp)
  {
    // When the frame is already gone its children went with it, but the variables still have to be
    // unset.
    const bool exists = TkWindowExists(interp, this->WidgetName.c_str()) != 0;
    for (int k = from; k < shown; ++k)
    {
      if (exists)
      {
        this->Call({ "destroy", this->PartName(("use" + std::to_string(k)).c_str()) });
        for (const char* part : CellParts)
        {
          this->Call({ "destroy", this->PartName((part + std::to_string(k)).c_str()) });
        }
      }
      Tcl_UnsetVar2(interp, UseArray, this->UseVariable(k).c_str(), TCL_GLOBAL_ONLY);
    }
  }
  this->ShownRows.resize(from);
}

void vtkRegistrationPairTable::ShowRows()
{
  if (!this->IsCreated())
  {
    return;
  }
  const int visible = this->GetNumberOfVisibleRows();
  // Surplus slots go and the loop below adds missing ones; the others are reused. Going from 5
  // rows to 3 destroys slots 3 and 4 and creates none.
  this->DestroyRows(visible);
  const std::string callback = this->GetCallbackCommandName();
  const std::string wheel = this->WheelTag();
  for (int k = static_cast<int>(this->ShownRows.size()); k < visible; ++k)
  {
    // Grid row 0 holds the titles.
    const std::string gridRow = std::to_string(k + 1);
    const std::string check = this->PartName(("use" + std::to_string(k)).c_str());
    // The check starts on, as the variable is set before the widget exists.
    Tcl_SetVar2(this->GetLiveInterp(), UseArray, this->UseVariable(k).c_str(), "1",
      TCL_GLOBAL_ONLY);
    // The command carries the slot number, which stays fixed while the rows scroll past.
    // HandleCallback adds FirstVisibleRow at the time of the click.
    this->Call({ "ttk::checkbutton", check, "-variable",
      std::string(UseArray) + "(" + this->UseVariable(k) + ")", "-command",
      callback + " toggled " + std::to_string(k) });
    this->Call({ "grid", check, "-row", gridRow, "-column", "0", "-padx", "4" });
    // The wheel tag goes after each widget's own name (Tk path names of
    // ours: no characters that a script would read specially).
    std::string tags = "foreach w {" + check;
    for (int c = 0; c < 4; ++c)
    {
      const std::string cell = this->PartName((CellParts[c] + std::to_string(k)).c_str());
      this->Call({ "ttk::label", cell });
      this->Call({ "grid", cell, "-row", gridRow, "-column", std::to_string(c + 1), "-sticky",
        c == 0 || c == 3 ? "w" : "e", "-padx", "4" });
      tags += " " + cell;
    }
    tags += "} { bindtags $w [linsert [bindtags $w] 1 " + wheel + "] }";
    this->Call({ "eval", tags });
    // An empty record describes the new labels exactly, so ShowRow configures just the cells that
    // have something to show.
    this->ShownRows.emplace_back();
  }
  // Clamps the old position to the new number of rows and refreshes the reused slots too.
  this->SetFirstVisibleRow(this->FirstVisibleRow);
}

void vtkRegistrationPairTable::SetFirstVisibleRow(int first)
{
  const int visible = this->GetNumberOfVisibleRows();
  // With 30 rows and 12 in view, the last possible top row is 18. When all rows fit, the
  // difference is 0 and the table stays at the top.
  this->FirstVisibleRow = std::max(0, std::min(first, this->GetNumberOfRows() - visible));
  for (int k = 0; k < static_cast<int>(this->ShownRows.size()); ++k)
  {
    this->ShowRow(this->FirstVisibleRow + k);
  }
  this->ShowScrollbar();
}

void vtkRegistrationPairTable::ShowScrollbar()
{
  if (!this->IsCreated())
  {
    return;
  }
  const int n = this->GetNumberOfRows();
  const int visible = this->GetNumberOfVisibleRows();
  std::string wanted;
  // With 30 rows, 12 in view and row 6 at the top, the fractions are 6/30 = 0.2 and 18/30 = 0.6.
  if (n > visible)
  {
    wanted = std::to_string(static_cast<double>(this->FirstVisibleRow) / n) + " " +
      std::to_string(static_cast<double>(this->FirstVisibleRow + visible) / n);
  }
  if (wanted == this->ShownScrollbar)
  {
    return;
  }
  const std::string bar = this->PartName("scroll");
  if (wanted.empty())
  {
    this->Call({ "grid", "remove", bar });
  }
  else
  {
    // An empty record means the bar is hidden and needs its full placement. Otherwise only the row
    // span can have changed.
    if (this->ShownScrollbar.empty())
    {
      this->Call({ "grid", bar, "-row", "1", "-column", "5", "-rowspan", std::to_string(visible),
        "-sticky", "ns" });
    }
    else
    {
      this->Call({ "grid", "configure", bar, "-rowspan", std::to_string(visible) });
    }
    const size_t space = wanted.find(' ');
    this->Call({ bar, "set", wanted.substr(0, space), wanted.substr(space + 1) });
  }
  this->ShownScrollbar = wanted;
}

void vtkRegistrationPairTable::ScrollToRow(int row)
{
  if (row < 0 || row >= this->GetNumberOfRows())
  {
    return;
  }
  const int visible = this->GetNumberOfVisibleRows();
  if (row < this->FirstVisibleRow)
  {
    this->SetFirstVisibleRow(row);
  }
  else if (row >= this->FirstVisibleRow + visible)
  {
    // Puts the row at the bottom of the view: with 12 rows in view from row 0, asking for row 15
    // makes row 4 the top.
    this->SetFirstVisibleRow(row - visible + 1);
  }
}

void vtkRegistrationPairTable::ShowRow(int r)
{
  const int k = r - this->FirstVisibleRow;
  Tcl_Interp* interp = this->IsCreated() ? this->GetLiveInterp() : nullptr;
  // Setters call this for rows out of view as well; those keep their new data in Rows until
  // scrolling brings them in.
  if (!interp || r < 0 || r >= this->GetNumberOfRows() || k < 0 ||
    k >= static_cast<int>(this->ShownRows.size()))
  {
    return;
  }
  const Row& row = this->Rows[r];
  const std::string variable = this->UseVariable(k);
  const char* used = Tcl_GetVar2(interp, UseArray, variable.c_str(), TCL_GLOBAL_ONLY);
  const char* wanted = row.Used ? "1" : "0";
  // Setting the variable redraws the check but does not run its command, so no RowToggledEvent
  // follows.
  if (!used || std::strcmp(used, wanted) != 0)
  {
    Tcl_SetVar2(interp, UseArray, variable.c_str(), wanted, TCL_GLOBAL_ONLY);
  }
  Shown& shown = this->ShownRows[k];
  for (int c = 0; c < 4; ++c)
  {
    // Only the leave-one-out error and the mark turn red. An empty foreground gives a label its
    // style's colour again.
    const bool red = row.Flagged && (c == 2 || c == 3);
    if (shown.Cells[c] == row.Cells[c] && shown.Red[c] == red)
    {
      continue;
    }
    this->Call({ this->PartName((CellParts[c] + std::to_string(k)).c_str()), "configure",
      "-text", row.Cells[c], "-foreground", red ? "red3" : "" });
    shown.Cells[c] = row.Cells[c];
    shown.Red[c] = red;
  }
}

void vtkRegistrationPairTable::SetNumberOfRows(int n)
{
  n = std::max(0, n);
  // Rows that existed before are reset too: their texts are emptied and their checks turned on.
  this->Rows.assign(n, Row());
  this->ShowRows();
  this->Modified();
}

void vtkRegistrationPairTable::SetRow(
  int row, const char* label, const char* residual, const char* leaveOneOut, int flagged)
{
  if (row < 0 || row >= this->GetNumberOfRows())
  {
    return;
  }
  Row& r = this->Rows[row];
  const char* texts[3] = { label, residual, leaveOneOut };
  for (int c = 0; c < 3; ++c)
  {
    r.Cells[c] = texts[c] ? texts[c] : "";
  }
  r.Flagged = flagged ? 1 : 0;
  // The mark's text follows from the flag, so the two cannot disagree.
  r.Cells[3] = r.Flagged ? "SUSPICIOUS" : "";
  this->ShowRow(row);
  this->Modified();
}

const char* vtkRegistrationPairTable::GetCellText(int row, int col)
{
  if (row < 0 || row >= this->GetNumberOfRows() || col < 0 || col > 3)
  {
    return "";
  }
  return this->Rows[row].Cells[col].c_str();
}

int vtkRegistrationPairTable::GetRowFlagged(int row)
{
  return row >= 0 && row < this->GetNumberOfRows() ? this->Rows[row].Flagged : 0;
}

int vtkRegistrationPairTable::GetRowUsed(int row)
{
  if (row < 0 || row >= this->GetNumberOfRows())
  {
    return 0;
  }
  // A row in view shows its check; what the operator set there is the truth.
  const int k = row - this->FirstVisibleRow;
  Tcl_Interp* interp = this->IsCreated() && k >= 0 && k < static_cast<int>(this->ShownRows.size())
    ? this->GetLiveInterp()
    : nullptr;
  if (interp)
  {
    const char* v = Tcl_GetVar2(interp, UseArray, this->UseVariable(k).c_str(), TCL_GLOBAL_ONLY);
    // The check's state is copied into Rows, because scrolling rewrites the variable from there.
    // An unset variable counts as off.
    this->Rows[row].Used = v && std::atoi(v) != 0 ? 1 : 0;
  }
  return this->Rows[row].Used;
}

void vtkRegistrationPairTable::SetRowUsed(int row, int used)
{
  if (row < 0 || row >= this->GetNumberOfRows())
  {
    return;
  }
  this->Rows[row].Used = used ? 1 : 0;
  this->ShowRow(row);
  this->Modified();
}

void vtkRegistrationPairTable::ToggleRow(int row)
{
  if (this->IsCreated() && row >= 0 && row < this->GetNumberOfRows())
  {
    // Tk's invoke flips the variable and runs the check's command, so the event is fired by
    // HandleCallback as for a click. Before Create() this does nothing.
    this->Call({ this->GetCheckName(row), "invoke" });
  }
}

void vtkRegistrationPairTable::HandleCallback(int objc, Tcl_Obj* const objv[])
{
  const std::string what = objc >= 1 ? Tcl_GetString(objv[0]) : "";
  const int visible = this->GetNumberOfVisibleRows();
  if (what == "toggled" && objc >= 2)
  {
    int k = -1;
    // The null interpreter keeps a failed conversion from leaving an error message behind.
    if (Tcl_GetIntFromObj(nullptr, objv[1], &k) != TCL_OK || k < 0 ||
      k >= static_cast<int>(this->ShownRows.size()))
    {
      return;
    }
    const int row = this->FirstVisibleRow + k;
    // GetRowUsed also stores the click in Rows; without that, the next refresh of this slot would
    // undo it. The array lives only during the event, so observers must copy what they want to
    // keep.
    int data[2] = { row, this->GetRowUsed(row) };
    this->InvokeEvent(RowToggledEvent, data);
  }
  else if (what == "scroll" && objc >= 3)
  {
    // The scrollbar's protocol: "moveto fraction" or "scroll n units|pages".
    const std::string how = Tcl_GetString(objv[1]);
    double value = 0;
    if (Tcl_GetDoubleFromObj(nullptr, objv[2], &value) != TCL_OK)
    {
      return;
    }
    if (how == "moveto")
    {
      // Adding 0.5 rounds to the nearest row: 0.22 of 30 rows is 6.6, which gives row 7. Values
      // beyond either end are clamped by SetFirstVisibleRow.
      this->SetFirstVisibleRow(static_cast<int>(value * this->GetNumberOfRows() + 0.5));
    }
    else if (how == "scroll" && objc >= 4)
    {
      // A page is the number of rows in view, so one page down from row 6 with 12 in view leads to
      // row 18.
      const int step = std::strcmp(Tcl_GetString(objv[3]), "pages") == 0 ? visible : 1;
      this->SetFirstVisibleRow(this->FirstVisibleRow + static_cast<int>(value) * step);
    }
  }
  else if (what == "wheel" && objc >= 2)
  {
    int delta = 0;
    if (Tcl_GetIntFromObj(nullptr, objv[1], &delta) == TCL_OK && delta != 0)
    {
      // Only the sign of the delta counts: each event moves one row, upwards when it is positive.
      this->SetFirstVisibleRow(this->FirstVisibleRow + (delta > 0 ? -1 : 1));
    }
  }
}

void vtkRegistrationPairTable::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "NumberOfRows: " << this->Rows.size() << "\n";
  os << indent << "FirstVisibleRow: " << this->FirstVisibleRow << "\n";
  os << indent << "MaximumVisibleRows: " << this->MaximumVisibleRows << "\n";
}
