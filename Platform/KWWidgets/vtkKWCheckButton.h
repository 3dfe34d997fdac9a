/**
 * @class vtkKWCheckButton
 * @brief An on/off check with a text (ttk::checkbutton) that fires
 * ToggledEvent (10002) when the operator flips it.
 *
 * The state is kept by the object and mirrored in the button's Tcl variable
 * (::kw::check(<widget name>)), so a state set before Create() shows once the
 * button exists. A click, or Invoke(), fires ToggledEvent with the new state
 * (an int*, 0 or 1) as call data; SetSelectedState changes the state silently.
 */
#ifndef vtkKWCheckButton_h
#define vtkKWCheckButton_h

#include "vtkKWWidget.h"

#include <string>

class vtkKWCheckButton : public vtkKWWidget
{
public:
  static vtkKWCheckButton* New();
  vtkTypeMacro(vtkKWCheckButton, vtkKWWidget);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  enum
  {
    ToggledEvent = 10002
  };

  /** The caption. */
  virtual void SetText(const char* text);
  const char* GetText() { return this->Text.c_str(); }

  /** 1 when checked; reads the button's variable once it is created. */
  int GetSelectedState();
  void SetSelectedState(int state);

  /** Flips the check through Tk, as a click does (nothing while disabled). */
  void Invoke();

protected:
  vtkKWCheckButton();
  ~vtkKWCheckButton() override;
  void CreateWidget() override;
  void HandleCallback(int objc, Tcl_Obj* const objv[]) override;

  std::string Text;
  int State = 0;

private:
  vtkKWCheckButton(const vtkKWCheckButton&) = delete;
  void operator=(const vtkKWCheckButton&) = delete;
};

#endif
