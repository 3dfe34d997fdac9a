/*
 * Stores a picture as tightly packed RGBA, whatever the input's pixel size, so readers handle a
 * single layout.
 */
#include "vtkKWIcon.h"

#include <vtkObjectFactory.h>

vtkStandardNewMacro(vtkKWIcon);

vtkKWIcon::vtkKWIcon() = default;
vtkKWIcon::~vtkKWIcon() = default;

void vtkKWIcon::SetImage(const unsigned char* data, int width, int height, int pixelSize)
{
  // Emptied before the checks, so rejected input leaves no old picture behind; data must therefore
  // not point into this icon's own pixels.
  this->Pixels.clear();
  this->Width = 0;
  this->Height = 0;
  if (data && width > 0 && height > 0 && (pixelSize == 3 || pixelSize == 4))
  {
    size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
    this->Pixels.resize(n * 4);
    for (size_t i = 0; i < n; ++i)
    {
      // With RGB input, pixel 2 is read from bytes 6 to 8 and written to bytes 8 to 11, its alpha
      // set to 255.
      this->Pixels[4 * i + 0] = data[pixelSize * i + 0];
      this->Pixels[4 * i + 1] = data[pixelSize * i + 1];
      this->Pixels[4 * i + 2] = data[pixelSize * i + 2];
      this->Pixels[4 * i + 3] = pixelSize == 4 ? data[pixelSize * i + 3] : 255;
    }
    this->Width = width;
    this->Height = height;
  }
  this->Modified();
}

void vtkKWIcon::SetImage(vtkKWIcon* icon)
{
  // Copying from itself would clear the pixels before they are read.
  if (icon == this)
  {
    return;
  }
  if (!icon || !icon->GetData())
  {
    this->SetImage(nullptr, 0, 0, 4);
    return;
  }
  this->SetImage(icon->GetData(), icon->GetWidth(), icon->GetHeight(), 4);
}

void vtkKWIcon::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Width: " << this->Width << "\n";
  os << indent << "Height: " << this->Height << "\n";
}
