/*
 * Builds a ttk::notebook and keeps one record per tab: its title, its content frame and the name
 * of its Tk image, if it has one. AddPage appends records and nothing here removes one, so a
 * page's id is both its index in Pages and its tab number, which the tooltip keys depend on.
 * Lookups by title go through GetPageId, whose -1 for an unknown title becomes a null widget in
 * GetPageWidget and makes RaisePage do nothing. The panel must be created before pages are added.
 */
#include "vtkKWUserInterfacePanel.h"

#include "vtkKWFrame.h"
#include "vtkKWIcon.h"

#include <vtkObjectFactory.h>

#include <tk.h>

vtkStandardNewMacro(vtkKWUserInterfacePanel);

vtkKWUserInterfacePanel::vtkKWUserInterfacePanel() = default;

// Runs before the base destructor, so the interpreter link still works while images and tooltip
// texts are removed.
vtkKWUserInterfacePanel::~vtkKWUserInterfacePanel()
{
  Tcl_Interp* interp = this->GetLiveInterp();
  for (Page& page : this->Pages)
  {
    if (interp && !page.ImageName.empty())
    {
      this->Call({ "image", "delete", page.ImageName });
    }
    if (interp)
    {
      // A page added without a tooltip has no such entry; the unset then fails without effect.
      Tcl_UnsetVar2(interp, "::kw::tabballoon",
        (this->WidgetName + "," + std::to_string(&page - this->Pages.data())).c_str(), TCL_GLOBAL_ONLY);
    }
    // Drops the reference from New(); the one held as parent goes in the base destructor.
    page.Widget->Delete();
  }
  this->SetName(nullptr);
}

void vtkKWUserInterfacePanel::CreateWidget()
{
  // The base version is not called, as it would make a ttk::frame under the same path name.
  this->Call({ "ttk::notebook", this->WidgetName });
  if (this->EnsureBalloonSupport())
  {
    const char* tags = this->Call({ "bindtags", this->WidgetName });
    if (tags)
    {
      // The tag is put in front and the others are kept, since they carry the notebook's own
      // bindings: ".kw3 TNotebook . all" becomes "KWTabBalloon .kw3 TNotebook . all".
      this->Call({ "bindtags", this->WidgetName, std::string("KWTabBalloon ") + tags });
    }
  }
}

int vtkKWUserInterfacePanel::AddPage(const char* title, const char* balloon, vtkKWIcon* icon)
{
  if (!this->IsCreated())
  {
    vtkErrorMacro("AddPage: the panel is not created");
    return -1;
  }
  if (!title)
  {
    vtkErrorMacro("AddPage: null title");
    return -1;
  }
  if (this->GetPageId(title) >= 0)
  {
    vtkErrorMacro("AddPage: a page titled \"" << title << "\" exists");
    return -1;
  }
  vtkKWFrame* frame = vtkKWFrame::New();
  frame->SetParent(this);
  frame->Create();
  if (!frame->IsCreated())
  {
    // Detaching drops the parent's reference, so that Delete() can drop the last one.
    frame->SetParent(nullptr);
    frame->Delete();
    return -1;
  }
  Page page{ title, frame, std::string() };
  // Taken before push_back, so it equals the new record's index: 2 when two pages exist.
  int id = this->GetNumberOfPages();
  this->Call({ this->WidgetName, "add", frame->GetWidgetName(), "-text", title, "-sticky", "nsew" });
  if (icon && icon->GetData())
  {
    Tcl_Interp* interp = this->GetLiveInterp();
    std::string name = "kwimg" + std::string(frame->GetWidgetName());
    if (this->Call({ "image", "create", "photo", name }))
    {
      page.ImageName = name;
      if (Tk_PhotoHandle photo = Tk_FindPhoto(interp, name.c_str()))
      {
        Tk_PhotoImageBlock block;
        block.pixelPtr = const_cast<unsigned char*>(icon->GetData());
        block.width = icon->GetWidth();
        block.height = icon->GetHeight();
        // Four bytes per pixel and no row padding: an icon 16 pixels wide has a pitch of 64.
        block.pitch = 4 * block.width;
        block.pixelSize = 4;
        block.offset[0] = 0;
        block.offset[1] = 1;
        block.offset[2] = 2;
        block.offset[3] = 3;
        Tk_PhotoPutBlock(interp, photo, &block, 0, 0, block.width, block.height, TK_PHOTO_COMPOSITE_SET);
      }
      // Without -compound the image would be shown in place of the title.
      this->Call({ this->WidgetName, "tab", frame->GetWidgetName(), "-image", name, "-compound", "left" });
    }
  }
  if (balloon && *balloon && this->EnsureBalloonSupport())
  {
    // TabBalloon looks the text up by window and tab number, such as ".kw3,2" for the third page.
    Tcl_SetVar2(this->GetLiveInterp(), "::kw::tabballoon",
      (this->WidgetName + "," + std::to_string(id)).c_str(), balloon, TCL_GLOBAL_ONLY);
  }
  this->Pages.push_back(page);
  this->Modified();
  return id;
}

int vtkKWUserInterfacePanel::GetPageId(const char* title)
{
  if (!title)
  {
    return -1;
  }
  for (size_t i = 0; i < this->Pages.size(); ++i)
  {
    if (this->Pages[i].Title == title)
    {
      return static_cast<int>(i);
    }
  }
  return -1;
}

vtkKWWidget* vtkKWUserInterfacePanel::GetPageWidget(const char* title)
{
  return this->GetPageWidget(this->GetPageId(title));
}

vtkKWWidget* vtkKWUserInterfacePanel::GetPageWidget(int id)
{
  if (id < 0 || id >= this->GetNumberOfPages())
  {
    return nullptr;
  }
  return this->Pages[id].Widget;
}

void vtkKWUserInterfacePanel::RaisePage(int id)
{
  vtkKWWidget* page = this->GetPageWidget(id);
  if (page && page->IsCreated() && this->IsCreated())
  {
    this->Call({ this->WidgetName, "select", page->GetWidgetName() });
  }
}

void vtkKWUserInterfacePanel::RaisePage(const char* title)
{
  this->RaisePage(this->GetPageId(title));
}

int vtkKWUserInterfacePanel::GetRaisedPageId()
{
  if (!this->IsCreated())
  {
    return -1;
  }
  // Without an argument, select returns the path of the raised tab's window, or an empty string
  // when there are no tabs; that matches no page and gives -1.
  const char* selected = this->Call({ this->WidgetName, "select" });
  if (!selected)
  {
    return -1;
  }
  std::string name = selected;
  for (size_t i = 0; i < this->Pages.size(); ++i)
  {
    const char* w = this->Pages[i].Widget->GetWidgetName();
    if (w && name == w)
    {
      return static_cast<int>(i);
    }
  }
  return -1;
}

void vtkKWUserInterfacePanel::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Name: " << (this->Name ? this->Name : "(none)") << "\n";
  os << indent << "NumberOfPages: " << this->Pages.size() << "\n";
}
