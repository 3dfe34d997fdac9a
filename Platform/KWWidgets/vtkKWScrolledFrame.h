/**
 * @class vtkKWScrolledFrame
 * @brief A frame that scrolls vertically when what it holds is taller than
 * the room it is given.
 *
 * Widgets go into GetFrame(). The scrolled frame asks for the width of its
 * contents (plus the scroll bar) and for their height; when its master
 * gives it less height, a vertical scroll bar appears beside the contents
 * and the mouse wheel scrolls them. The contents always get the whole
 * width, so nothing is cut at the side.
 */
#ifndef vtkKWScrolledFrame_h
#define vtkKWScrolledFrame_h

#include "vtkKWWidget.h"

class vtkKWFrame;

class vtkKWScrolledFrame : public vtkKWWidget
{
public:
  static vtkKWScrolledFrame* New();
  vtkTypeMacro(vtkKWScrolledFrame, vtkKWWidget);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /** The frame that holds the contents (created with this widget). */
  vtkKWFrame* GetFrame() { return this->Frame; }

  /** 1 while the contents are taller than the room shown (the scroll bar is up). */
  int GetScrolling();

protected:
  vtkKWScrolledFrame();
  ~vtkKWScrolledFrame() override;

  void CreateWidget() override;

  vtkKWFrame* Frame;

private:
  vtkKWScrolledFrame(const vtkKWScrolledFrame&) = delete;
  void operator=(const vtkKWScrolledFrame&) = delete;
};

#endif
