/**
 * @class vtkRegistrationCheckButton
 * @brief A check button with a text (a ttk::checkbutton) for the
 * Registration panel.
 *
 * The state is kept by the object and mirrored in the button's Tcl variable
 * (::kw::check(<widget name>)). When the operator toggles the button, or
 * code calls Invoke(), the object fires StateChangedEvent with the new state
 * (an int*) as call data; SetSelectedState changes the state silently.
 */
#ifndef vtkRegistrationCheckButton_h
#define vtkRegistrationCheckButton_h

#include "vtkKWWidget.h"

#include <vtkCommand.h>

class vtkRegistrationCheckButton : public vtkKWWidget
{
public:
  static vtkRegistrationCheckButton* New();
  vtkTypeMacro(vtkRegistrationCheckButton, vtkKWWidget);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  enum
  {
    StateChangedEvent = vtkCommand::UserEvent + 1110
  };

  virtual void SetText(const char* text);
  const char* GetText() { return this->Text.c_str(); }

  /** 1 when checked; reads the button's variable when it is created. */
  int GetSelectedState();
  void SetSelectedState(int state);

  /** Toggles the button as a click does (nothing while it is disabled). */
  void Invoke();

protected:
  vtkRegistrationCheckButton();
  ~vtkRegistrationCheckButton() override;
  void CreateWidget() override;
  void HandleCallback(int objc, Tcl_Obj* const objv[]) override;

  std::string Text;
  int State = 0;

private:
  vtkRegistrationCheckButton(const vtkRegistrationCheckButton&) = delete;
  void operator=(const vtkRegistrationCheckButton&) = delete;
};

#endif
