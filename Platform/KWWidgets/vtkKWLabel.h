/**
 * @class vtkKWLabel
 * @brief A text or an icon (ttk::label).
 */
#ifndef vtkKWLabel_h
#define vtkKWLabel_h

#include "vtkKWWidget.h"

class vtkKWIcon;

class vtkKWLabel : public vtkKWWidget
{
public:
  static vtkKWLabel* New();
  vtkTypeMacro(vtkKWLabel, vtkKWWidget);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /** The text (copied); null gives "". */
  virtual void SetText(const char* text);
  const char* GetText() { return this->Text.c_str(); }

  /** Width in characters; 0 (default) fits the text. */
  virtual void SetWidth(int width);
  vtkGetMacro(Width, int);

  /**
   * Shows @a icon's picture (copied into a Tk photo image owned by the
   * label) instead of the text; null goes back to the text.
   */
  virtual void SetImageToIcon(vtkKWIcon* icon);
  /** The Tk image name shown, or "" when the label shows its text. */
  const char* GetImageName() { return this->ImageName.c_str(); }

protected:
  vtkKWLabel();
  ~vtkKWLabel() override;
  void CreateWidget() override;
  void ApplyImage();
  void DeleteImage();

  std::string Text;
  int Width = 0;
  std::string ImageName;
  std::vector<unsigned char> ImagePixels; ///< RGBA, kept until created
  int ImageWidth = 0;
  int ImageHeight = 0;

private:
  vtkKWLabel(const vtkKWLabel&) = delete;
  void operator=(const vtkKWLabel&) = delete;
};

#endif
