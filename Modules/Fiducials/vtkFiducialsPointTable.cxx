/*
 * Shows a fiducial list as table rows and turns Tk selection and key events into VTK events.
 * CreateWidget binds the Tk events to this widget's callback command with a word appended, and
 * HandleCallback picks the event to invoke by that word. ShowList is the way in for data: row i
 * shows point i, so the row sent with an event is also the point's index.
 */
#include "vtkFiducialsPointTable.h"

#include "vtkXDOCFiducialListNode.h"

#include <vtkObjectFactory.h>

#include <cstring>

vtkStandardNewMacro(vtkFiducialsPointTable);

vtkFiducialsPointTable::vtkFiducialsPointTable()
{
  for (const char* title : { "Label", "X", "Y", "Z", "Selected", "Visible" })
  {
    const int col = this->AddColumn(title);
    // Widths are 14 for the label, 9 for the coordinates (columns 1 to 3) and 7 for the two flags.
    // ShowList writes cells by these column numbers, so the title order must match it.
    this->SetColumnWidth(col, col == 0 ? 14 : (col < 4 ? 9 : 7));
  }
  this->SetHeight(12);
}

void vtkFiducialsPointTable::CreateWidget()
{
  // The base class goes first, since bind needs the Tk widget to exist.
  this->Superclass::CreateWidget();
  const std::string callback = this->GetCallbackCommandName();
  this->Call({ "bind", this->WidgetName, "<<TreeviewSelect>>", callback + " select" });
  for (const char* key : { "<Delete>", "<BackSpace>" })
  {
    this->Call({ "bind", this->WidgetName, key, callback + " delete" });
  }
}

void vtkFiducialsPointTable::HandleCallback(int objc, Tcl_Obj* const objv[])
{
  if (objc < 1)
  {
    return;
  }
  int row = this->GetIndexOfFirstSelectedRow();
  const char* what = Tcl_GetString(objv[0]);
  if (std::strcmp(what, "select") == 0)
  {
    // Sent for an empty selection too, with row -1; a delete without a selected row is dropped
    // instead.
    this->InvokeEvent(SelectionChangedEvent, &row);
  }
  else if (std::strcmp(what, "delete") == 0 && row >= 0)
  {
    this->InvokeEvent(DeleteKeyEvent, &row);
  }
}

void vtkFiducialsPointTable::ShowList(vtkXDOCFiducialListNode* list)
{
  const int n = list ? list->GetNumberOfFiducials() : 0;
  // Read before the rows may be deleted, which would lose the selection.
  const int selected = this->GetIndexOfFirstSelectedRow();
  if (this->GetNumberOfRows() != n)
  {
    this->DeleteAllRows();
    for (int i = 0; i < n; ++i)
    {
      this->AddRow();
    }
  }
  for (int i = 0; i < n; ++i)
  {
    const float* p = list->GetNthFiducialXYZ(i);
    this->SetCellText(i, 0, list->GetNthFiducialLabelText(i));
    for (int k = 0; k < 3; ++k)
    {
      this->SetCellTextAsDouble(i, k + 1, p[k]);
    }
    this->SetCellText(i, 4, list->GetNthFiducialSelected(i) ? "yes" : "no");
    this->SetCellText(i, 5, list->GetNthFiducialVisibility(i) ? "yes" : "no");
  }
  // Restores by index, not by label: if row 2 of five is removed, row 2 is selected again and now
  // shows the next point. If the last row was selected and removed, nothing is reselected.
  if (selected >= 0 && selected < n && !this->IsRowSelected(selected))
  {
    this->SelectSingleRow(selected);
  }
}
