/**
 * @class vtkOstrelOutputWindow
 * @brief The host's VTK output window: every text goes to standard error as it is.
 *
 * VTK's error and warning macros hand over their classic block ("ERROR: In
 * <file>, line <n>" + line break + "<class> (<address>): <message>" + two
 * line breaks); Install() also silences VTK's logger on standard error so
 * that each report appears once.
 */
#ifndef vtkOstrelOutputWindow_h
#define vtkOstrelOutputWindow_h

#include <vtkOutputWindow.h>

class vtkOstrelOutputWindow : public vtkOutputWindow
{
public:
  static vtkOstrelOutputWindow* New();
  vtkTypeMacro(vtkOstrelOutputWindow, vtkOutputWindow);

  /** Makes a new output window VTK's instance and turns the logger's stderr off. */
  static void Install();

  void DisplayText(const char* text) override;
  void DisplayErrorText(const char* text) override;
  void DisplayWarningText(const char* text) override;
  void DisplayGenericWarningText(const char* text) override;
  void DisplayDebugText(const char* text) override;

protected:
  vtkOstrelOutputWindow() = default;
  ~vtkOstrelOutputWindow() override = default;

private:
  vtkOstrelOutputWindow(const vtkOstrelOutputWindow&) = delete;
  void operator=(const vtkOstrelOutputWindow&) = delete;
};

#endif
