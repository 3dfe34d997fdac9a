/**
 * @class vtkKWMultiColumnListWithScrollbars
 * @brief A multi-column list with a vertical and a horizontal scrollbar.
 *
 * The list (GetWidget) exists from construction and is created with this
 * widget; configure the table through it.
 */
#ifndef vtkKWMultiColumnListWithScrollbars_h
#define vtkKWMultiColumnListWithScrollbars_h

#include "vtkKWWidget.h"

class vtkKWMultiColumnList;

class vtkKWMultiColumnListWithScrollbars : public vtkKWWidget
{
public:
  static vtkKWMultiColumnListWithScrollbars* New();
  vtkTypeMacro(vtkKWMultiColumnListWithScrollbars, vtkKWWidget);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  vtkKWMultiColumnList* GetWidget() { return this->Widget; }

  /** Visible rows of the list (the same as GetWidget()->SetHeight). */
  void SetHeight(int height);

  void SetBalloonHelpString(const char* text) override;

protected:
  vtkKWMultiColumnListWithScrollbars();
  ~vtkKWMultiColumnListWithScrollbars() override;
  void CreateWidget() override;

  vtkKWMultiColumnList* Widget;

private:
  vtkKWMultiColumnListWithScrollbars(const vtkKWMultiColumnListWithScrollbars&) = delete;
  void operator=(const vtkKWMultiColumnListWithScrollbars&) = delete;
};

#endif
