/**
 * @class vtkTrackerCheckButton
 * @brief An on/off check (ttk::checkbutton) that fires ToggledEvent when the operator flips it.
 *
 * The call data of ToggledEvent is an int* with the new state (0 or 1).
 * Invoke() flips it as the operator would; SetSelectedState only shows a
 * state, without an event.
 */
#ifndef vtkTrackerCheckButton_h
#define vtkTrackerCheckButton_h

#include "vtkKWWidget.h"

#include <string>

class vtkTrackerCheckButton : public vtkKWWidget
{
public:
  static vtkTrackerCheckButton* New();
  vtkTypeMacro(vtkTrackerCheckButton, vtkKWWidget);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  enum
  {
    ToggledEvent = 10002
  };

  /** The caption. */
  void SetText(const char* text);
  const char* GetText() { return this->Text.c_str(); }

  void SetSelectedState(int on);
  int GetSelectedState();

  /** Flips the check through Tk, as a click does (nothing when disabled). */
  void Invoke();

protected:
  vtkTrackerCheckButton();
  ~vtkTrackerCheckButton() override;
  void CreateWidget() override;
  void HandleCallback(int objc, Tcl_Obj* const objv[]) override;

  std::string Text;
  std::string Variable;

private:
  vtkTrackerCheckButton(const vtkTrackerCheckButton&) = delete;
  void operator=(const vtkTrackerCheckButton&) = delete;
};

#endif
