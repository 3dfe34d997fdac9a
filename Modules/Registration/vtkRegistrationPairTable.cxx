/*
 * Shows the rows as a grid of ttk widgets, while Rows keeps their texts and checks so that values
 * set before creation are drawn by CreateWidget. Setters store into Rows first and ShowRow then
 * copies the row to Tk; ShownRows counts the rows that have widgets. The state of a check lives in
 * a global Tcl array, from which GetRowUsed refreshes Rows. A click runs the button's command,
 * which arrives in HandleCallback and is passed on as RowToggledEvent.
 */
#include "vtkRegistrationPairTable.h"

#include <vtkObjectFactory.h>

#include <algorithm>
#include <cstdlib>

vtkStandardNewMacro(vtkRegistrationPairTable);

namespace
{
const char* const UseArray = "::kw::use";
// In the order of the cell columns; grid columns are one higher because the check takes column 0.
const char* const CellParts[4] = { "label", "res", "loo", "flag" };
const char* const Titles[5] = { "Use", "Fiducial", "Residual (mm)", "Leave-one-out (mm)", "" };
}

vtkRegistrationPairTable::vtkRegistrationPairTable() = default;

vtkRegistrationPairTable::~vtkRegistrationPairTable()
{
  // The array elements behind the checks do not vanish with the buttons, so they are unset here.
  this->DestroyRows(0);
}

std::string vtkRegistrationPairTable::UseVariable(int row) const
{
  // The widget's path keeps tables apart in the shared array: row 2 of .t uses the element ".t,2".
  return this->WidgetName + "," + std::to_string(row);
}

std::string vtkRegistrationPairTable::GetCheckName(int row)
{
  return this->PartName(("use" + std::to_string(row)).c_str());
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
  this->ShownRows = 0;
  this->ShowRows();
}

void vtkRegistrationPairTable::DestroyRows(int from)
{
  // Without an interpreter there is nothing left to destroy or unset, and only the count is
  // corrected.
  Tcl_Interp* interp = this->GetLiveInterp();
  if (!interp)
  {
    this->ShownRows = std::min(this->ShownRows, from);
    return;
  }
  for (int r = from; r < this->ShownRows; ++r)
  {
    // The frame may already be gone together with its children; the variables still need
    // unsetting.
    if (TkWindowExists(interp, this->WidgetName.c_str()))
    {
      this->Call({ "destroy", this->GetCheckName(r) });
      for (const char* part : CellParts)
      {
        this->Call({ "destroy", this->PartName((part + std::to_string(r)).c_str()) });
      }
    }
    Tcl_UnsetVar2(interp, UseArray, this->UseVariable(r).c_str(), TCL_GLOBAL_ONLY);
  }
  this->ShownRows = std::min(this->ShownRows, from);
}

void vtkRegistrationPairTable::ShowRows()
{
  if (!this->IsCreated())
  {
    return;
  }
  // Only the difference is touched: with 5 rows shown and 3 wanted, rows 3 and 4 go.
  this->DestroyRows(this->GetNumberOfRows());
  for (int r = this->ShownRows; r < this->GetNumberOfRows(); ++r)
  {
    // Grid row 0 holds the titles.
    const std::string row = std::to_string(r + 1);
    const std::string check = this->GetCheckName(r);
    this->Call({ "ttk::checkbutton", check, "-variable",
      std::string(UseArray) + "(" + this->UseVariable(r) + ")", "-command",
      std::string(this->GetCallbackCommandName()) + " toggled " + std::to_string(r) });
    this->Call({ "grid", check, "-row", row, "-column", "0", "-padx", "4" });
    for (int c = 0; c < 4; ++c)
    {
      const std::string cell = this->PartName((CellParts[c] + std::to_string(r)).c_str());
      this->Call({ "ttk::label", cell });
      this->Call({ "grid", cell, "-row", row, "-column", std::to_string(c + 1), "-sticky",
        c == 0 || c == 3 ? "w" : "e", "-padx", "4" });
    }
  }
  this->ShownRows = this->GetNumberOfRows();
  for (int r = 0; r < this->GetNumberOfRows(); ++r)
  {
    this->ShowRow(r);
  }
}

void vtkRegistrationPairTable::ShowRow(int r)
{
  Tcl_Interp* interp = this->IsCreated() ? this->GetLiveInterp() : nullptr;
  if (!interp || r >= this->ShownRows)
  {
    return;
  }
  const Row& row = this->Rows[r];
  // Setting the variable moves the check without running its -command, so no event is fired.
  Tcl_SetVar2(
    interp, UseArray, this->UseVariable(r).c_str(), row.Used ? "1" : "0", TCL_GLOBAL_ONLY);
  for (int c = 0; c < 4; ++c)
  {
    const bool red = row.Flagged && (c == 2 || c == 3);
    // An empty foreground returns the label to its style's colour, which clears an earlier red.
    this->Call({ this->PartName((CellParts[c] + std::to_string(r)).c_str()), "configure",
      "-text", row.Cells[c], "-foreground", red ? "red3" : "" });
  }
}

void vtkRegistrationPairTable::SetNumberOfRows(int n)
{
  n = std::max(0, n);
  this->Rows.assign(n, Row());
  // Dropping every old row, not just the surplus, removes the old variables too; the new rows
  // start checked.
  this->DestroyRows(0);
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
  // A click changes only the Tcl variable, so it overrides the stored value while the row is
  // shown; a missing variable counts as unchecked.
  if (Tcl_Interp* interp = this->IsCreated() && row < this->ShownRows ? this->GetLiveInterp() : nullptr)
  {
    const char* v = Tcl_GetVar2(interp, UseArray, this->UseVariable(row).c_str(), TCL_GLOBAL_ONLY);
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
  if (this->IsCreated() && row >= 0 && row < this->ShownRows)
  {
    // The ttk invoke command flips the variable and runs -command, so the event fires as for a
    // click; before creation nothing happens.
    this->Call({ this->GetCheckName(row), "invoke" });
  }
}

void vtkRegistrationPairTable::HandleCallback(int objc, Tcl_Obj* const objv[])
{
  int row = -1;
  // The count is tested before objv is read, and the null interpreter means a bad number leaves no
  // error message behind.
  if (objc >= 2 && std::string(Tcl_GetString(objv[0])) == "toggled" &&
    Tcl_GetIntFromObj(nullptr, objv[1], &row) == TCL_OK && row >= 0 &&
    row < this->GetNumberOfRows())
  {
    // Tk has already flipped the variable, so this reads the new state. The array is local:
    // observers must copy what they want to keep.
    int data[2] = { row, this->GetRowUsed(row) };
    this->InvokeEvent(RowToggledEvent, data);
  }
}

void vtkRegistrationPairTable::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "NumberOfRows: " << this->Rows.size() << "\n";
}
