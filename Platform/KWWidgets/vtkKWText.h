/**
 * @class vtkKWText
 * @brief Read-only text with a vertical scrollbar (a Tk text widget).
 *
 * With QuickFormatting on, SetText renders two marks as Tk text tags:
 * "**bold**" (tag "bold"; the asterisks are not shown) and "<a>address</a>"
 * or "<a href="address">caption</a>" (tag "link": underlined, in blue; the
 * address is stored in tag "link:<n>" for the n-th link). Unclosed marks
 * are shown as they are.
 */
#ifndef vtkKWText_h
#define vtkKWText_h

#include "vtkKWWidget.h"

class vtkKWText : public vtkKWWidget
{
public:
  static vtkKWText* New();
  vtkTypeMacro(vtkKWText, vtkKWWidget);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /** The text (copied), as given, marks included. */
  virtual void SetText(const char* text);
  const char* GetText() { return this->Text.c_str(); }

  /** Render the marks (default 1). */
  vtkSetMacro(QuickFormatting, int);
  vtkGetMacro(QuickFormatting, int);
  vtkBooleanMacro(QuickFormatting, int);

  /** Visible lines (default 6) and width in characters (default 40). */
  virtual void SetHeight(int height);
  vtkGetMacro(Height, int);
  virtual void SetWidth(int width);
  vtkGetMacro(Width, int);

  /** The Tk name of the inner text widget. */
  std::string GetTextWidgetName() { return this->PartName("text"); }

  /**
   * Splits @a text into runs: each run's text and its tag ("", "bold" or
   * "link"); for links @a addresses receives each address in order.
   */
  static void ParseMarks(const std::string& text, std::vector<std::pair<std::string, std::string>>& runs,
    std::vector<std::string>& addresses);

protected:
  vtkKWText();
  ~vtkKWText() override;
  void CreateWidget() override;
  void UpdateEnableState() override;
  void Render();

  std::string Text;
  int QuickFormatting = 1;
  int Height = 6;
  int Width = 40;

private:
  vtkKWText(const vtkKWText&) = delete;
  void operator=(const vtkKWText&) = delete;
};

#endif
