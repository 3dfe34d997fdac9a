/**
 * @class vtkOstrelOutputWindow
 * @brief The host's VTK output window: every text goes to standard error as
 * it is, and errors are also shown in the main window's status bar.
 *
 * VTK's error and warning macros hand over their classic block ("ERROR: In
 * <file>, line <n>" + line break + "<class> (<address>): <message>" + two
 * line breaks); Install() also silences VTK's logger on standard error so
 * that each report appears once. Once the host has its main window
 * (SetApplicationGUI), the message of each error block (the text after
 * "<class> (<address>): ") is shown in the status bar's error field as well
 * (the status text stays as it is), so that what a
 * panel reports is seen by the operator and not only on a terminal.
 */
#ifndef vtkOstrelOutputWindow_h
#define vtkOstrelOutputWindow_h

#include "vtkTclOutputWindow.h"

#include <string>

class vtkOstrelApplicationGUI;

class vtkOstrelOutputWindow : public vtkTclOutputWindow
{
public:
  static vtkOstrelOutputWindow* New();
  vtkTypeMacro(vtkOstrelOutputWindow, vtkTclOutputWindow);

  /** Makes a new output window VTK's instance and turns the logger's stderr off. */
  static void Install();

  /**
   * The application GUI whose status bar shows the errors (not counted: the
   * host clears it before the GUI goes); null shows them nowhere else.
   */
  void SetApplicationGUI(vtkOstrelApplicationGUI* gui) { this->ApplicationGUI = gui; }

  void DisplayErrorText(const char* text) override;

  /** The message of an error block ("" when @a text is not one). */
  static std::string ErrorMessage(const char* text);

protected:
  vtkOstrelOutputWindow() = default;
  ~vtkOstrelOutputWindow() override = default;

  vtkOstrelApplicationGUI* ApplicationGUI = nullptr;
  bool InStatus = false;

private:
  vtkOstrelOutputWindow(const vtkOstrelOutputWindow&) = delete;
  void operator=(const vtkOstrelOutputWindow&) = delete;
};

#endif
