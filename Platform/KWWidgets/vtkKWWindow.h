/**
 * @class vtkKWWindow
 * @brief The application's main window: a toplevel with a menu bar, a
 * panel area on the left, a view area on the right and a status bar.
 *
 * Menus are added to the Tk menu GetMenuBarName() (cascades are the
 * caller's). GetMainPanelFrame() holds the module panels, GetViewFrame() the
 * view. The status bar shows the status text on the left and, on the right,
 * the last error reported to the operator (GetErrorText), so that an error
 * never hides what the status text says; between them, while long work
 * runs, a progress bar (SetProgress).
 */
#ifndef vtkKWWindow_h
#define vtkKWWindow_h

#include "vtkKWWidget.h"

class vtkKWFrame;

class vtkKWWindow : public vtkKWWidget
{
public:
  static vtkKWWindow* New();
  vtkTypeMacro(vtkKWWindow, vtkKWWidget);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /** The window title (copied). */
  virtual void SetTitle(const char* title);
  const char* GetTitle() { return this->Title.c_str(); }

  /** The status bar's text (copied); null gives "". */
  virtual void SetStatusText(const char* text);
  const char* GetStatusText() { return this->StatusText.c_str(); }

  /**
   * The status bar's error field (copied); null or "" empties it. The field
   * shows at most 90 characters; GetErrorText gives the whole text.
   */
  virtual void SetErrorText(const char* text);
  const char* GetErrorText() { return this->ErrorText.c_str(); }

  /**
   * The status bar's progress bar: @a fraction from 0 to 1 shows it at
   * that point; a negative value hides it (the default). The value is also
   * the Tcl variable ::kw::progress(<window name>), 0 to 100.
   */
  virtual void SetProgress(double fraction);
  double GetProgress() { return this->Progress; }

  /** The Tk name of the menu bar ("" before Create()). */
  std::string GetMenuBarName();

  vtkKWFrame* GetMainPanelFrame() { return this->MainPanelFrame; }
  vtkKWFrame* GetViewFrame() { return this->ViewFrame; }

protected:
  vtkKWWindow();
  ~vtkKWWindow() override;
  void CreateWidget() override;

  std::string Title;
  std::string StatusText;
  std::string ErrorText;
  double Progress = -1;
  vtkKWFrame* MainPanelFrame;
  vtkKWFrame* ViewFrame;

private:
  vtkKWWindow(const vtkKWWindow&) = delete;
  void operator=(const vtkKWWindow&) = delete;
};

#endif
