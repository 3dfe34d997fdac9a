/*
 * Shows a text or a picture in a ttk::label. Setting an icon copies its pixels into the label, and
 * ApplyImage turns them into a Tk photo once the widget exists, at creation or at once if it is
 * already there. The photo is named after the widget and belongs to this object, which deletes it
 * when the picture changes or the label is destroyed.
 */
#include "vtkKWLabel.h"

#include "vtkKWIcon.h"

#include <vtkObjectFactory.h>

#include <tk.h>

vtkStandardNewMacro(vtkKWLabel);

vtkKWLabel::vtkKWLabel() = default;

vtkKWLabel::~vtkKWLabel()
{
  this->DeleteImage();
}

void vtkKWLabel::CreateWidget()
{
  this->Call({ "ttk::label", this->WidgetName, "-text", this->Text, "-width",
    std::to_string(this->Width) });
  if (!this->ImagePixels.empty())
  {
    this->ApplyImage();
  }
}

void vtkKWLabel::SetText(const char* text)
{
  this->SetKeptOption(this->Text, "-text", text);
}

void vtkKWLabel::SetWidth(int width)
{
  this->SetKeptOption(this->Width, "-width", width);
}

void vtkKWLabel::SetImageToIcon(vtkKWIcon* icon)
{
  if (icon && icon->GetData())
  {
    const unsigned char* data = icon->GetData();
    // Being a copy, it does not follow later changes to the icon, and the icon need not outlive
    // this call.
    this->ImagePixels.assign(data, data + 4 * icon->GetWidth() * icon->GetHeight());
    this->ImageWidth = icon->GetWidth();
    this->ImageHeight = icon->GetHeight();
  }
  else
  {
    this->ImagePixels.clear();
    this->ImageWidth = this->ImageHeight = 0;
  }
  if (this->IsCreated())
  {
    this->ApplyImage();
  }
  this->Modified();
}

void vtkKWLabel::ApplyImage()
{
  // Needed on both paths below: an emptied picture must not leave its photo behind, and a new one
  // reuses the same name.
  this->DeleteImage();
  if (this->ImagePixels.empty())
  {
    this->Call({ this->WidgetName, "configure", "-image", "" });
    return;
  }
  Tcl_Interp* interp = this->GetLiveInterp();
  std::string name = "kwimg" + this->WidgetName;
  if (!this->Call({ "image", "create", "photo", name }))
  {
    return;
  }
  // Recorded only after Tk has made the photo, so a failed creation leaves nothing for DeleteImage
  // to remove.
  this->ImageName = name;
  Tk_PhotoHandle photo = Tk_FindPhoto(interp, name.c_str());
  if (photo)
  {
    Tk_PhotoImageBlock block;
    block.pixelPtr = this->ImagePixels.data();
    block.width = this->ImageWidth;
    block.height = this->ImageHeight;
    // Bytes from one row to the next, without padding: 64 for an icon 16 pixels wide.
    block.pitch = 4 * this->ImageWidth;
    block.pixelSize = 4;
    block.offset[0] = 0;
    block.offset[1] = 1;
    block.offset[2] = 2;
    block.offset[3] = 3;
    // Replaces the photo's pixels, alpha included, instead of blending over them.
    Tk_PhotoPutBlock(interp, photo, &block, 0, 0, block.width, block.height, TK_PHOTO_COMPOSITE_SET);
  }
  this->Call({ this->WidgetName, "configure", "-image", name });
}

void vtkKWLabel::DeleteImage()
{
  if (this->ImageName.empty())
  {
    return;
  }
  if (this->GetLiveInterp())
  {
    this->Call({ "image", "delete", this->ImageName });
  }
  // Forgotten even without a live interpreter, when there is no image command left to run.
  this->ImageName.clear();
}

void vtkKWLabel::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Text: " << this->Text << "\n";
  os << indent << "Width: " << this->Width << "\n";
  os << indent << "ImageName: " << this->ImageName << "\n";
}
