/**
 * @class vtkKWPushButton
 * @brief A push button (ttk::button) that fires InvokedEvent (10000) when pressed.
 *
 * The event is fired on the button (call data null) when the operator
 * presses it and when Invoke() is called; a disabled button fires nothing.
 */
#ifndef vtkKWPushButton_h
#define vtkKWPushButton_h

#include "vtkKWWidget.h"

class vtkKWPushButton : public vtkKWWidget
{
public:
  static vtkKWPushButton* New();
  vtkTypeMacro(vtkKWPushButton, vtkKWWidget);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  enum
  {
    InvokedEvent = 10000
  };

  /** The caption (copied); null gives "". */
  virtual void SetText(const char* text);
  const char* GetText() { return this->Text.c_str(); }

  /** Width in characters; 0 (default) fits the caption. */
  virtual void SetWidth(int width);
  vtkGetMacro(Width, int);

  /** Presses the button as the operator would (nothing when disabled or not created). */
  virtual void Invoke();

protected:
  vtkKWPushButton();
  ~vtkKWPushButton() override;
  void CreateWidget() override;
  void HandleCallback(int objc, Tcl_Obj* const objv[]) override;

  std::string Text;
  int Width = 0;

private:
  vtkKWPushButton(const vtkKWPushButton&) = delete;
  void operator=(const vtkKWPushButton&) = delete;
};

#endif
