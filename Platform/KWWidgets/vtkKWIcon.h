/**
 * @class vtkKWIcon
 * @brief A small picture: RGBA pixels, top row first.
 *
 * Labels show icons (vtkKWLabel::SetImageToIcon); the panel's pages may
 * carry one on their tab.
 */
#ifndef vtkKWIcon_h
#define vtkKWIcon_h

#include <vtkObject.h>

#include <vector>

class vtkKWIcon : public vtkObject
{
public:
  static vtkKWIcon* New();
  vtkTypeMacro(vtkKWIcon, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /**
   * Copies @a width x @a height pixels of @a pixelSize bytes (3: RGB, 4:
   * RGBA). Null data, sizes below 1 or another pixel size empty the icon.
   */
  void SetImage(const unsigned char* data, int width, int height, int pixelSize);
  /** Copies another icon's picture (null empties this one). */
  void SetImage(vtkKWIcon* icon);

  int GetWidth() { return this->Width; }
  int GetHeight() { return this->Height; }
  /** RGBA pixels (Width * Height * 4 bytes), or null when empty. */
  const unsigned char* GetData() { return this->Pixels.empty() ? nullptr : this->Pixels.data(); }

protected:
  vtkKWIcon();
  ~vtkKWIcon() override;

  int Width = 0;
  int Height = 0;
  std::vector<unsigned char> Pixels;

private:
  vtkKWIcon(const vtkKWIcon&) = delete;
  void operator=(const vtkKWIcon&) = delete;
};

#endif
