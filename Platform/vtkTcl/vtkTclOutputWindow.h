/**
 * @class vtkTclOutputWindow
 * @brief VTK's output window for Tcl programs: every text goes to standard
 * error as it is.
 *
 * VTK's error and warning macros hand over their classic block ("ERROR: In
 * <file>, line <n>" + line break + "<class> (<address>): <message>" + two
 * line breaks). Install() makes a new one VTK's instance and silences VTK's
 * logger on standard error, so that each report appears once, as that block,
 * and not as a coloured log line. Package "vtk" installs it in an
 * interpreter's process unless an output window of another class is in place.
 */
#ifndef vtkTclOutputWindow_h
#define vtkTclOutputWindow_h

#include <vtkOutputWindow.h>

class vtkTclOutputWindow : public vtkOutputWindow
{
public:
  static vtkTclOutputWindow* New();
  vtkTypeMacro(vtkTclOutputWindow, vtkOutputWindow);

  /** Makes @a window (a new vtkTclOutputWindow when null) VTK's instance; turns the logger's stderr off. */
  static void Install(vtkOutputWindow* window = nullptr);

  /**
   * Installs a vtkTclOutputWindow when VTK's instance is still VTK's own
   * default window; leaves any other output window in place.
   */
  static void InstallUnlessCustom();

  void DisplayText(const char* text) override;
  void DisplayErrorText(const char* text) override;
  void DisplayWarningText(const char* text) override;
  void DisplayGenericWarningText(const char* text) override;
  void DisplayDebugText(const char* text) override;

protected:
  vtkTclOutputWindow() = default;
  ~vtkTclOutputWindow() override = default;

  /** Writes @a text to standard error and flushes it. */
  static void Write(const char* text);

private:
  vtkTclOutputWindow(const vtkTclOutputWindow&) = delete;
  void operator=(const vtkTclOutputWindow&) = delete;
};

#endif
