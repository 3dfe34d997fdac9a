/**
 * @class vtkKWEntry
 * @brief A one-line text field (ttk::entry).
 *
 * The value is kept in a Tcl variable bound to the field, so what the
 * operator types is what GetValue() returns.
 */
#ifndef vtkKWEntry_h
#define vtkKWEntry_h

#include "vtkKWWidget.h"

class vtkKWEntry : public vtkKWWidget
{
public:
  static vtkKWEntry* New();
  vtkTypeMacro(vtkKWEntry, vtkKWWidget);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /** The text (copied); null gives "". Works before Create() too. */
  virtual void SetValue(const char* text);
  /** The current text (valid until the next call). */
  const char* GetValue();

  /** Width in characters; 0 leaves Tk's default. */
  virtual void SetWidth(int width);
  vtkGetMacro(Width, int);

protected:
  vtkKWEntry();
  ~vtkKWEntry() override;
  void CreateWidget() override;
  std::string VariableName() const;

  std::string Value;
  int Width = 0;

private:
  vtkKWEntry(const vtkKWEntry&) = delete;
  void operator=(const vtkKWEntry&) = delete;
};

#endif
