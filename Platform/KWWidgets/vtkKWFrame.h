/**
 * @class vtkKWFrame
 * @brief A plain container widget (a ttk::frame).
 */
#ifndef vtkKWFrame_h
#define vtkKWFrame_h

#include "vtkKWWidget.h"

class vtkKWFrame : public vtkKWWidget
{
public:
  static vtkKWFrame* New();
  vtkTypeMacro(vtkKWFrame, vtkKWWidget);
  void PrintSelf(ostream& os, vtkIndent indent) override;

protected:
  vtkKWFrame();
  ~vtkKWFrame() override;

private:
  vtkKWFrame(const vtkKWFrame&) = delete;
  void operator=(const vtkKWFrame&) = delete;
};

#endif
