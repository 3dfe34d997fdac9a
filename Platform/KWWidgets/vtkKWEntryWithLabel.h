/**
 * @class vtkKWEntryWithLabel
 * @brief A label on the left of an entry.
 *
 * The entry (GetWidget) and the label (GetLabel) exist from construction and
 * are created with this widget; set the entry's value and width on
 * GetWidget().
 */
#ifndef vtkKWEntryWithLabel_h
#define vtkKWEntryWithLabel_h

#include "vtkKWWidget.h"

class vtkKWEntry;
class vtkKWLabel;

class vtkKWEntryWithLabel : public vtkKWWidget
{
public:
  static vtkKWEntryWithLabel* New();
  vtkTypeMacro(vtkKWEntryWithLabel, vtkKWWidget);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  vtkKWEntry* GetWidget() { return this->Widget; }
  vtkKWLabel* GetLabel() { return this->Label; }

  /** The label's text. */
  virtual void SetLabelText(const char* text);
  const char* GetLabelText();
  /** The label's width in characters (0 fits the text). */
  virtual void SetLabelWidth(int width);
  int GetLabelWidth();

  void SetBalloonHelpString(const char* text) override;

protected:
  vtkKWEntryWithLabel();
  ~vtkKWEntryWithLabel() override;
  void CreateWidget() override;

  vtkKWEntry* Widget;
  vtkKWLabel* Label;

private:
  vtkKWEntryWithLabel(const vtkKWEntryWithLabel&) = delete;
  void operator=(const vtkKWEntryWithLabel&) = delete;
};

#endif
