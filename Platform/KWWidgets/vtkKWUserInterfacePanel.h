/**
 * @class vtkKWUserInterfacePanel
 * @brief A module's user interface: titled pages, one raised at a time.
 *
 * A ttk::notebook whose tabs are the pages. The host creates one panel per
 * module in its module panel area and hands it to the module GUI, which adds
 * pages and builds its widgets in each page's widget (a vtkKWFrame owned by
 * the panel). The first page added is raised.
 */
#ifndef vtkKWUserInterfacePanel_h
#define vtkKWUserInterfacePanel_h

#include "vtkKWWidget.h"

class vtkKWIcon;

class vtkKWUserInterfacePanel : public vtkKWWidget
{
public:
  static vtkKWUserInterfacePanel* New();
  vtkTypeMacro(vtkKWUserInterfacePanel, vtkKWWidget);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /** The panel's name (copied), e.g. the module's name. */
  vtkSetStringMacro(Name);
  vtkGetStringMacro(Name);

  /**
   * Adds a page titled @a title (its tab text), with tooltip @a balloon and
   * tab icon @a icon (both may be null). Returns the page's id (0, 1, ...),
   * or -1 with an error report when the panel is not created, the title is
   * null or a page of that title exists.
   */
  int AddPage(const char* title, const char* balloon, vtkKWIcon* icon);

  /** The widget of the page titled @a title, or null. */
  vtkKWWidget* GetPageWidget(const char* title);
  /** The widget of the page with id @a id, or null. */
  vtkKWWidget* GetPageWidget(int id);
  int GetNumberOfPages() { return static_cast<int>(this->Pages.size()); }
  /** The id of the page titled @a title, or -1. */
  int GetPageId(const char* title);

  /** Shows the page (no effect for an unknown page). */
  void RaisePage(int id);
  void RaisePage(const char* title);
  /** The id of the page shown, or -1. */
  int GetRaisedPageId();

protected:
  vtkKWUserInterfacePanel();
  ~vtkKWUserInterfacePanel() override;
  void CreateWidget() override;

  struct Page
  {
    std::string Title;
    vtkKWWidget* Widget;
    std::string ImageName;
  };
  std::vector<Page> Pages;
  char* Name = nullptr;

private:
  vtkKWUserInterfacePanel(const vtkKWUserInterfacePanel&) = delete;
  void operator=(const vtkKWUserInterfacePanel&) = delete;
};

#endif
