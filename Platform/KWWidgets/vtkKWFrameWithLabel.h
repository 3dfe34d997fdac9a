/**
 * @class vtkKWFrameWithLabel
 * @brief A frame with a titled border (ttk::labelframe) and an inner frame.
 *
 * Children go into GetFrame(), which exists from construction and is
 * created with the labelled frame. Without a label text the border has no title.
 */
#ifndef vtkKWFrameWithLabel_h
#define vtkKWFrameWithLabel_h

#include "vtkKWWidget.h"

class vtkKWFrame;

class vtkKWFrameWithLabel : public vtkKWWidget
{
public:
  static vtkKWFrameWithLabel* New();
  vtkTypeMacro(vtkKWFrameWithLabel, vtkKWWidget);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /** The inner frame, parent of the section's widgets. */
  vtkKWFrame* GetFrame() { return this->Frame; }

  /** The title on the border (copied); null clears it. */
  virtual void SetLabelText(const char* text);
  const char* GetLabelText() { return this->LabelText.c_str(); }

protected:
  vtkKWFrameWithLabel();
  ~vtkKWFrameWithLabel() override;
  void CreateWidget() override;

  vtkKWFrame* Frame;
  std::string LabelText;

private:
  vtkKWFrameWithLabel(const vtkKWFrameWithLabel&) = delete;
  void operator=(const vtkKWFrameWithLabel&) = delete;
};

#endif
