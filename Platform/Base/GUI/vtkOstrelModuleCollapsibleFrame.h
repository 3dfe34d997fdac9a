/**
 * @class vtkOstrelModuleCollapsibleFrame
 * @brief A titled section of a module panel that the operator folds and unfolds.
 *
 * A header button with the label text and an arrow; below it the inner
 * frame (GetFrame, exists from construction, created with the section) that
 * holds the section's widgets. Clicking the header toggles the inner frame.
 * Expanded at first.
 */
#ifndef vtkOstrelModuleCollapsibleFrame_h
#define vtkOstrelModuleCollapsibleFrame_h

#include "vtkKWWidget.h"

class vtkKWFrame;

class vtkOstrelModuleCollapsibleFrame : public vtkKWWidget
{
public:
  static vtkOstrelModuleCollapsibleFrame* New();
  vtkTypeMacro(vtkOstrelModuleCollapsibleFrame, vtkKWWidget);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /** The section's title (copied); null gives "". */
  virtual void SetLabelText(const char* text);
  const char* GetLabelText() { return this->LabelText.c_str(); }

  /** The inner frame, parent of the section's widgets. */
  vtkKWFrame* GetFrame() { return this->Frame; }

  void CollapseFrame();
  void ExpandFrame();
  /** Collapses an expanded section and expands a collapsed one. */
  void ToggleFrame();
  /** 1 when collapsed. */
  int IsFrameCollapsed() { return this->Collapsed ? 1 : 0; }

  /** The Tk name of the header button (for tests that click it). */
  std::string GetHeaderButtonName() { return this->PartName("header"); }

protected:
  vtkOstrelModuleCollapsibleFrame();
  ~vtkOstrelModuleCollapsibleFrame() override;
  void CreateWidget() override;
  void HandleCallback(int objc, Tcl_Obj* const objv[]) override;
  void UpdateHeader();
  void UpdateLayout();

  std::string LabelText;
  vtkKWFrame* Frame;
  bool Collapsed = false;

private:
  vtkOstrelModuleCollapsibleFrame(const vtkOstrelModuleCollapsibleFrame&) = delete;
  void operator=(const vtkOstrelModuleCollapsibleFrame&) = delete;
};

#endif
