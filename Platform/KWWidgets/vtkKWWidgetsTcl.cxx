// Method tables of the KW widget classes, and their registration in the
// "KWWidgets" package.
#include "vtkKWWidgetsTcl.h"

#include "vtkKWCheckButton.h"
#include "vtkKWEntry.h"
#include "vtkKWEntryWithLabel.h"
#include "vtkKWFrame.h"
#include "vtkKWFrameWithLabel.h"
#include "vtkKWScrolledFrame.h"
#include "vtkKWIcon.h"
#include "vtkKWLabel.h"
#include "vtkKWMultiColumnList.h"
#include "vtkKWMultiColumnListWithScrollbars.h"
#include "vtkKWPushButton.h"
#include "vtkKWText.h"
#include "vtkKWUserInterfacePanel.h"
#include "vtkKWWidgetsPackage.h"
#include "vtkKWWindow.h"

namespace
{
using A = vtkTclArg;
using R = vtkTclResult;

// Builds the table of methods that scripts can call on a vtkKWWidget. An entry holds the Tcl
// method name, the kinds of its arguments, the C++ signature as text, and a lambda that makes the
// call. The lambda reads arguments by position, so c.Int(0) needs an A::Int() in first place;
// change the list and the lambda together. The compiler does not compare the signature text with
// the header, so it has to be kept in step by hand. The tables below follow the same pattern.
vtkTclClassBinding WidgetBinding()
{
  // SetParent, Create, IsCreated, SetBalloonHelpString and SetEnabled are virtual, so calling them
  // through a vtkKWWidget pointer runs a subclass's override when there is one, as with the
  // tooltip of vtkKWMultiColumnListWithScrollbars. SetParent has two entries under one name: the
  // first takes a widget object, the second takes text, because a script has no null pointer to
  // write and passes "" instead.
  return vtkTclBind<vtkKWWidget>("vtkKWWidget", "vtkKWObject", vtkKWObjectCppCommand, {
    { "SetParent", { A::Object("vtkKWWidget") }, "virtual void SetParent (vtkKWWidget *parent);",
      [](vtkTclCall& c) { c.This<vtkKWWidget>()->SetParent(c.Object<vtkKWWidget>(0)); return R::None(); } },
    { "SetParent", { A::String() }, "virtual void SetParent (vtkKWWidget *parent);",
      [](vtkTclCall& c) {
        // Only the empty word means "no parent". Without this test a misspelt widget name would
        // quietly detach the widget instead of being reported.
        if (*c.String(0))
        {
          return R::Error(std::string("no widget named \"") + c.String(0) + "\"");
        }
        // Detaching drops the parent's counted reference, so from here on the widget lives by
        // whatever other references it has.
        c.This<vtkKWWidget>()->SetParent(nullptr);
        return R::None();
      } },
    { "GetParent", {}, "vtkKWWidget *GetParent ();",
      [](vtkTclCall& c) { return R::Object(c.This<vtkKWWidget>()->GetParent(), "vtkKWWidget"); } },
    { "Create", {}, "virtual void Create ();",
      [](vtkTclCall& c) { c.This<vtkKWWidget>()->Create(); return R::None(); } },
    { "IsCreated", {}, "virtual int IsCreated ();",
      [](vtkTclCall& c) { return R::Int(c.This<vtkKWWidget>()->IsCreated()); } },
    { "GetWidgetName", {}, "const char *GetWidgetName ();",
      [](vtkTclCall& c) { return R::String(c.This<vtkKWWidget>()->GetWidgetName()); } },
    { "SetBalloonHelpString", { A::String() }, "virtual void SetBalloonHelpString (const char *text);",
      [](vtkTclCall& c) { c.This<vtkKWWidget>()->SetBalloonHelpString(c.String(0)); return R::None(); } },
    { "GetBalloonHelpString", {}, "const char *GetBalloonHelpString ();",
      [](vtkTclCall& c) { return R::String(c.This<vtkKWWidget>()->GetBalloonHelpString()); } },
    { "SetEnabled", { A::Int() }, "virtual void SetEnabled (int enabled);",
      [](vtkTclCall& c) { c.This<vtkKWWidget>()->SetEnabled(c.Int(0)); return R::None(); } },
    { "GetEnabled", {}, "int GetEnabled ();",
      [](vtkTclCall& c) { return R::Int(c.This<vtkKWWidget>()->GetEnabled()); } },
    { "GetNumberOfChildren", {}, "int GetNumberOfChildren ();",
      [](vtkTclCall& c) { return R::Int(c.This<vtkKWWidget>()->GetNumberOfChildren()); } },
  });
}

// The method list is empty because vtkKWFrame adds nothing for scripts to what vtkKWWidget offers.
// The binding is still needed: other tables return objects under the type name "vtkKWFrame", and
// the registration at the end offers the class by that name.
vtkTclClassBinding FrameBinding()
{
  return vtkTclBind<vtkKWFrame>("vtkKWFrame", "vtkKWWidget", vtkKWWidgetCppCommand, {});
}

// Gives scripts the contents frame and the scrolling state. Widgets meant to scroll take the
// object returned by GetFrame as their parent, not the scrolled frame itself. That frame is made
// in the constructor, so GetFrame works before Create.
vtkTclClassBinding ScrolledFrameBinding()
{
  // GetScrolling reads what Tk shows at that moment. It gives 0 before Create, and still 0
  // straight after packing, because the layout runs from <Configure> events; a script has to let
  // Tk handle its events (for example with "update") before the answer means anything.
  return vtkTclBind<vtkKWScrolledFrame>("vtkKWScrolledFrame", "vtkKWWidget", vtkKWWidgetCppCommand, {
    { "GetFrame", {}, "vtkKWFrame *GetFrame ();",
      [](vtkTclCall& c) { return R::Object(c.This<vtkKWScrolledFrame>()->GetFrame(), "vtkKWFrame"); } },
    { "GetScrolling", {}, "int GetScrolling ();",
      [](vtkTclCall& c) { return R::Int(c.This<vtkKWScrolledFrame>()->GetScrolling()); } },
  });
}

// GetFrame hands out the inner vtkKWFrame as an object of its own, on which a script can use the
// widget methods, while the label's text is set and read on the outer widget.
vtkTclClassBinding FrameWithLabelBinding()
{
  return vtkTclBind<vtkKWFrameWithLabel>("vtkKWFrameWithLabel", "vtkKWWidget", vtkKWWidgetCppCommand, {
    { "GetFrame", {}, "vtkKWFrame *GetFrame ();",
      [](vtkTclCall& c) { return R::Object(c.This<vtkKWFrameWithLabel>()->GetFrame(), "vtkKWFrame"); } },
    { "SetLabelText", { A::String() }, "virtual void SetLabelText (const char *text);",
      [](vtkTclCall& c) { c.This<vtkKWFrameWithLabel>()->SetLabelText(c.String(0)); return R::None(); } },
    { "GetLabelText", {}, "const char *GetLabelText ();",
      [](vtkTclCall& c) { return R::String(c.This<vtkKWFrameWithLabel>()->GetLabelText()); } },
  });
}

// A label shows either its text or a picture. GetImageName tells a script which one: it gives ""
// while the text is shown and the name of the label's own Tk photo image otherwise. The picture is
// copied, so changing the icon later does not alter the label until SetImageToIcon is called
// again.
vtkTclClassBinding LabelBinding()
{
  return vtkTclBind<vtkKWLabel>("vtkKWLabel", "vtkKWWidget", vtkKWWidgetCppCommand, {
    { "SetText", { A::String() }, "virtual void SetText (const char *text);",
      [](vtkTclCall& c) { c.This<vtkKWLabel>()->SetText(c.String(0)); return R::None(); } },
    { "GetText", {}, "const char *GetText ();",
      [](vtkTclCall& c) { return R::String(c.This<vtkKWLabel>()->GetText()); } },
    { "SetWidth", { A::Int() }, "virtual void SetWidth (int width);",
      [](vtkTclCall& c) { c.This<vtkKWLabel>()->SetWidth(c.Int(0)); return R::None(); } },
    { "GetWidth", {}, "int GetWidth ();",
      [](vtkTclCall& c) { return R::Int(c.This<vtkKWLabel>()->GetWidth()); } },
    { "SetImageToIcon", { A::Object("vtkKWIcon") }, "virtual void SetImageToIcon (vtkKWIcon *icon);",
      [](vtkTclCall& c) { c.This<vtkKWLabel>()->SetImageToIcon(c.Object<vtkKWIcon>(0)); return R::None(); } },
    { "GetImageName", {}, "const char *GetImageName ();",
      [](vtkTclCall& c) { return R::String(c.This<vtkKWLabel>()->GetImageName()); } },
  });
}

// Invoke lets a script press the button the way the operator would, firing InvokedEvent. On a
// disabled button, or one not yet created, it does nothing and the script gets the same empty
// result, so a test that relies on the press should check the state first.
vtkTclClassBinding PushButtonBinding()
{
  return vtkTclBind<vtkKWPushButton>("vtkKWPushButton", "vtkKWWidget", vtkKWWidgetCppCommand, {
    { "SetText", { A::String() }, "virtual void SetText (const char *text);",
      [](vtkTclCall& c) { c.This<vtkKWPushButton>()->SetText(c.String(0)); return R::None(); } },
    { "GetText", {}, "const char *GetText ();",
      [](vtkTclCall& c) { return R::String(c.This<vtkKWPushButton>()->GetText()); } },
    { "SetWidth", { A::Int() }, "virtual void SetWidth (int width);",
      [](vtkTclCall& c) { c.This<vtkKWPushButton>()->SetWidth(c.Int(0)); return R::None(); } },
    { "GetWidth", {}, "int GetWidth ();",
      [](vtkTclCall& c) { return R::Int(c.This<vtkKWPushButton>()->GetWidth()); } },
    { "Invoke", {}, "virtual void Invoke ();",
      [](vtkTclCall& c) { c.This<vtkKWPushButton>()->Invoke(); return R::None(); } },
  });
}

// The selected state travels as a plain int both ways. The table neither converts nor limits it,
// so any rule about values other than 0 and 1 belongs in vtkKWCheckButton.
vtkTclClassBinding CheckButtonBinding()
{
  return vtkTclBind<vtkKWCheckButton>("vtkKWCheckButton", "vtkKWWidget", vtkKWWidgetCppCommand, {
    { "SetText", { A::String() }, "virtual void SetText (const char *text);",
      [](vtkTclCall& c) { c.This<vtkKWCheckButton>()->SetText(c.String(0)); return R::None(); } },
    { "GetText", {}, "const char *GetText ();",
      [](vtkTclCall& c) { return R::String(c.This<vtkKWCheckButton>()->GetText()); } },
    { "SetSelectedState", { A::Int() }, "void SetSelectedState (int state);",
      [](vtkTclCall& c) { c.This<vtkKWCheckButton>()->SetSelectedState(c.Int(0)); return R::None(); } },
    { "GetSelectedState", {}, "int GetSelectedState ();",
      [](vtkTclCall& c) { return R::Int(c.This<vtkKWCheckButton>()->GetSelectedState()); } },
    { "Invoke", {}, "void Invoke ();",
      [](vtkTclCall& c) { c.This<vtkKWCheckButton>()->Invoke(); return R::None(); } },
  });
}

// The value crosses as text in both directions, even when it holds a number; parsing is left to
// the caller. The width is an int and is passed on unchanged.
vtkTclClassBinding EntryBinding()
{
  return vtkTclBind<vtkKWEntry>("vtkKWEntry", "vtkKWWidget", vtkKWWidgetCppCommand, {
    { "SetValue", { A::String() }, "virtual void SetValue (const char *text);",
      [](vtkTclCall& c) { c.This<vtkKWEntry>()->SetValue(c.String(0)); return R::None(); } },
    { "GetValue", {}, "const char *GetValue ();",
      [](vtkTclCall& c) { return R::String(c.This<vtkKWEntry>()->GetValue()); } },
    { "SetWidth", { A::Int() }, "virtual void SetWidth (int width);",
      [](vtkTclCall& c) { c.This<vtkKWEntry>()->SetWidth(c.Int(0)); return R::None(); } },
    { "GetWidth", {}, "int GetWidth ();",
      [](vtkTclCall& c) { return R::Int(c.This<vtkKWEntry>()->GetWidth()); } },
  });
}

// The table covers the label's text and width and hands out the two inner widgets as objects. The
// entry's own value and width have no shortcut here: a script first calls GetWidget and then uses
// SetValue, GetValue or SetWidth on the vtkKWEntry it gets back.
vtkTclClassBinding EntryWithLabelBinding()
{
  return vtkTclBind<vtkKWEntryWithLabel>("vtkKWEntryWithLabel", "vtkKWWidget", vtkKWWidgetCppCommand, {
    { "GetWidget", {}, "vtkKWEntry *GetWidget ();",
      [](vtkTclCall& c) { return R::Object(c.This<vtkKWEntryWithLabel>()->GetWidget(), "vtkKWEntry"); } },
    { "GetLabel", {}, "vtkKWLabel *GetLabel ();",
      [](vtkTclCall& c) { return R::Object(c.This<vtkKWEntryWithLabel>()->GetLabel(), "vtkKWLabel"); } },
    { "SetLabelText", { A::String() }, "virtual void SetLabelText (const char *text);",
      [](vtkTclCall& c) { c.This<vtkKWEntryWithLabel>()->SetLabelText(c.String(0)); return R::None(); } },
    { "GetLabelText", {}, "const char *GetLabelText ();",
      [](vtkTclCall& c) { return R::String(c.This<vtkKWEntryWithLabel>()->GetLabelText()); } },
    { "SetLabelWidth", { A::Int() }, "virtual void SetLabelWidth (int width);",
      [](vtkTclCall& c) { c.This<vtkKWEntryWithLabel>()->SetLabelWidth(c.Int(0)); return R::None(); } },
    { "GetLabelWidth", {}, "int GetLabelWidth ();",
      [](vtkTclCall& c) { return R::Int(c.This<vtkKWEntryWithLabel>()->GetLabelWidth()); } },
  });
}

// Exposes the table widget: columns, rows, cells and selection. Row and column numbers start at 0
// and are passed on unchecked, since the list itself deals with bad ones: setters do nothing and
// getters give "" or 0. With 3 rows, "GetCellText 5 0" therefore gives "" and raises no error, so
// a script that must tell an empty cell from a missing one compares with GetNumberOfRows and
// GetNumberOfColumns.
vtkTclClassBinding MultiColumnListBinding()
{
  using L = vtkKWMultiColumnList;
  // Cells hold text, and the AsDouble pair converts: 0.1 is stored as "0.1", while reading "abc"
  // as a number gives 0, the same as a cell holding "0". The selection can hold several rows.
  // After SelectRow 4 and SelectRow 2 the first selected index is 2 and the count is 2;
  // SelectSingleRow 1 then makes both 1, and ClearSelection gives -1 and 0. GetRowItem is the Tcl
  // name for the static RowItem; its std::string lives only until the return statement ends, so
  // the c_str() pointer must not be kept beyond it.
  return vtkTclBind<L>("vtkKWMultiColumnList", "vtkKWWidget", vtkKWWidgetCppCommand, {
    { "SetHeight", { A::Int() }, "virtual void SetHeight (int height);",
      [](vtkTclCall& c) { c.This<L>()->SetHeight(c.Int(0)); return R::None(); } },
    { "GetHeight", {}, "int GetHeight ();",
      [](vtkTclCall& c) { return R::Int(c.This<L>()->GetHeight()); } },
    { "AddColumn", { A::String() }, "int AddColumn (const char *title);",
      [](vtkTclCall& c) { return R::Int(c.This<L>()->AddColumn(c.String(0))); } },
    { "GetNumberOfColumns", {}, "int GetNumberOfColumns ();",
      [](vtkTclCall& c) { return R::Int(c.This<L>()->GetNumberOfColumns()); } },
    { "GetColumnTitle", { A::Int() }, "const char *GetColumnTitle (int col);",
      [](vtkTclCall& c) { return R::String(c.This<L>()->GetColumnTitle(c.Int(0))); } },
    { "SetColumnWidth", { A::Int(), A::Int() }, "void SetColumnWidth (int col, int width);",
      [](vtkTclCall& c) { c.This<L>()->SetColumnWidth(c.Int(0), c.Int(1)); return R::None(); } },
    { "GetColumnWidth", { A::Int() }, "int GetColumnWidth (int col);",
      [](vtkTclCall& c) { return R::Int(c.This<L>()->GetColumnWidth(c.Int(0))); } },
    { "AddRow", {}, "int AddRow ();",
      [](vtkTclCall& c) { return R::Int(c.This<L>()->AddRow()); } },
    { "DeleteAllRows", {}, "void DeleteAllRows ();",
      [](vtkTclCall& c) { c.This<L>()->DeleteAllRows(); return R::None(); } },
    { "GetNumberOfRows", {}, "int GetNumberOfRows ();",
      [](vtkTclCall& c) { return R::Int(c.This<L>()->GetNumberOfRows()); } },
    { "SetCellText", { A::Int(), A::Int(), A::String() }, "void SetCellText (int row, int col, const char *text);",
      [](vtkTclCall& c) { c.This<L>()->SetCellText(c.Int(0), c.Int(1), c.String(2)); return R::None(); } },
    { "GetCellText", { A::Int(), A::Int() }, "const char *GetCellText (int row, int col);",
      [](vtkTclCall& c) { return R::String(c.This<L>()->GetCellText(c.Int(0), c.Int(1))); } },
    { "SetCellTextAsDouble", { A::Int(), A::Int(), A::Double() },
      "void SetCellTextAsDouble (int row, int col, double value);",
      [](vtkTclCall& c) { c.This<L>()->SetCellTextAsDouble(c.Int(0), c.Int(1), c.Double(2)); return R::None(); } },
    { "GetCellTextAsDouble", { A::Int(), A::Int() }, "double GetCellTextAsDouble (int row, int col);",
      [](vtkTclCall& c) { return R::Double(c.This<L>()->GetCellTextAsDouble(c.Int(0), c.Int(1))); } },
    { "SelectRow", { A::Int() }, "void SelectRow (int row);",
      [](vtkTclCall& c) { c.This<L>()->SelectRow(c.Int(0)); return R::None(); } },
    { "DeselectRow", { A::Int() }, "void DeselectRow (int row);",
      [](vtkTclCall& c) { c.This<L>()->DeselectRow(c.Int(0)); return R::None(); } },
    { "SelectSingleRow", { A::Int() }, "void SelectSingleRow (int row);",
      [](vtkTclCall& c) { c.This<L>()->SelectSingleRow(c.Int(0)); return R::None(); } },
    { "ClearSelection", {}, "void ClearSelection ();",
      [](vtkTclCall& c) { c.This<L>()->ClearSelection(); return R::None(); } },
    { "IsRowSelected", { A::Int() }, "int IsRowSelected (int row);",
      [](vtkTclCall& c) { return R::Int(c.This<L>()->IsRowSelected(c.Int(0))); } },
    { "GetIndexOfFirstSelectedRow", {}, "int GetIndexOfFirstSelectedRow ();",
      [](vtkTclCall& c) { return R::Int(c.This<L>()->GetIndexOfFirstSelectedRow()); } },
    { "GetNumberOfSelectedRows", {}, "int GetNumberOfSelectedRows ();",
      [](vtkTclCall& c) { return R::Int(c.This<L>()->GetNumberOfSelectedRows()); } },
    { "GetRowItem", { A::Int() }, "static std::string RowItem (int row);",
      [](vtkTclCall& c) { return R::String(L::RowItem(c.Int(0)).c_str()); } },
  });
}

// Columns, rows and cells are not repeated here; a script reaches them through the list that
// GetWidget returns. The list exists from construction, so it can be filled before Create. The
// alias L now stands for the wrapper class, not for the list as in the function above.
vtkTclClassBinding MultiColumnListWithScrollbarsBinding()
{
  using L = vtkKWMultiColumnListWithScrollbars;
  // SetHeight has the same effect as calling it on the inner list, and GetHeight is found on that
  // list.
  return vtkTclBind<L>("vtkKWMultiColumnListWithScrollbars", "vtkKWWidget", vtkKWWidgetCppCommand, {
    { "GetWidget", {}, "vtkKWMultiColumnList *GetWidget ();",
      [](vtkTclCall& c) { return R::Object(c.This<L>()->GetWidget(), "vtkKWMultiColumnList"); } },
    { "SetHeight", { A::Int() }, "void SetHeight (int height);",
      [](vtkTclCall& c) { c.This<L>()->SetHeight(c.Int(0)); return R::None(); } },
  });
}

// An icon is not a widget: it has no window and no application, so its superclass here is
// vtkObject and not vtkKWWidget. Of the two SetImage overloads only the one that copies another
// icon is offered, as the other needs a pointer to raw pixels. An icon made by a script thus
// starts empty, with width and height 0, and gets its picture from an icon that already has one.
vtkTclClassBinding IconBinding()
{
  return vtkTclBind<vtkKWIcon>("vtkKWIcon", "vtkObject", vtkObjectCppCommand, {
    { "GetWidth", {}, "int GetWidth ();",
      [](vtkTclCall& c) { return R::Int(c.This<vtkKWIcon>()->GetWidth()); } },
    { "GetHeight", {}, "int GetHeight ();",
      [](vtkTclCall& c) { return R::Int(c.This<vtkKWIcon>()->GetHeight()); } },
    { "SetImage", { A::Object("vtkKWIcon") }, "void SetImage (vtkKWIcon *icon);",
      [](vtkTclCall& c) { c.This<vtkKWIcon>()->SetImage(c.Object<vtkKWIcon>(0)); return R::None(); } },
  });
}

// Exposes the tabbed panel. Pages are found by title here; the C++ overloads of GetPageWidget and
// RaisePage that take an id are not in the table. A word is therefore read as a title even when it
// looks like a number: "RaisePage 1" looks for a page titled "1". Ids still come back from
// AddPage, GetPageId and GetRaisedPageId.
vtkTclClassBinding UserInterfacePanelBinding()
{
  using P = vtkKWUserInterfacePanel;
  // The first two pages get the ids 0 and 1, and the first one stays raised until RaisePage or the
  // operator changes it. AddPage gives -1 as an ordinary result when the panel is not created or
  // the title is taken, so scripts should check it. GetPageWidget returns the page under its
  // declared type, vtkKWWidget.
  return vtkTclBind<P>("vtkKWUserInterfacePanel", "vtkKWWidget", vtkKWWidgetCppCommand, {
    { "SetName", { A::String() }, "virtual void SetName (const char *name);",
      [](vtkTclCall& c) { c.This<P>()->SetName(c.String(0)); return R::None(); } },
    { "GetName", {}, "virtual char *GetName ();",
      [](vtkTclCall& c) { return R::String(c.This<P>()->GetName()); } },
    { "AddPage", { A::String(), A::String(), A::Object("vtkKWIcon") },
      "int AddPage (const char *title, const char *balloon, vtkKWIcon *icon);",
      [](vtkTclCall& c) { return R::Int(c.This<P>()->AddPage(c.String(0), c.String(1), c.Object<vtkKWIcon>(2))); } },
    { "AddPage", { A::String(), A::String(), A::String() },
      "int AddPage (const char *title, const char *balloon, vtkKWIcon *icon);",
      [](vtkTclCall& c) {
        // As with SetParent, this second overload exists for the empty word, which stands for "no
        // icon". Any other text is refused, so a wrong icon name does not end in a page without
        // its picture.
        if (*c.String(2))
        {
          return R::Error(std::string("no icon named \"") + c.String(2) + "\"");
        }
        // A null icon is allowed by AddPage and gives a tab with its title alone.
        return R::Int(c.This<P>()->AddPage(c.String(0), c.String(1), nullptr));
      } },
    { "GetPageWidget", { A::String() }, "vtkKWWidget *GetPageWidget (const char *title);",
      [](vtkTclCall& c) { return R::Object(c.This<P>()->GetPageWidget(c.String(0)), "vtkKWWidget"); } },
    { "GetNumberOfPages", {}, "int GetNumberOfPages ();",
      [](vtkTclCall& c) { return R::Int(c.This<P>()->GetNumberOfPages()); } },
    { "GetPageId", { A::String() }, "int GetPageId (const char *title);",
      [](vtkTclCall& c) { return R::Int(c.This<P>()->GetPageId(c.String(0))); } },
    { "RaisePage", { A::String() }, "void RaisePage (const char *title);",
      [](vtkTclCall& c) { c.This<P>()->RaisePage(c.String(0)); return R::None(); } },
    { "GetRaisedPageId", {}, "int GetRaisedPageId ();",
      [](vtkTclCall& c) { return R::Int(c.This<P>()->GetRaisedPageId()); } },
  });
}

// Exposes the main window: title, status and error texts, progress, and the two frames that other
// widgets are placed in. Those frames come back as vtkKWFrame objects, ready to be passed to
// SetParent of a new widget.
vtkTclClassBinding WindowBinding()
{
  // SetProgress passes its fraction on as it is; any limit on the range is up to vtkKWWindow.
  // GetMenuBarName returns a std::string by value, so its c_str() pointer is good only within the
  // return statement, unlike the const char* getters around it.
  return vtkTclBind<vtkKWWindow>("vtkKWWindow", "vtkKWWidget", vtkKWWidgetCppCommand, {
    { "SetTitle", { A::String() }, "virtual void SetTitle (const char *title);",
      [](vtkTclCall& c) { c.This<vtkKWWindow>()->SetTitle(c.String(0)); return R::None(); } },
    { "GetTitle", {}, "const char *GetTitle ();",
      [](vtkTclCall& c) { return R::String(c.This<vtkKWWindow>()->GetTitle()); } },
    { "SetStatusText", { A::String() }, "virtual void SetStatusText (const char *text);",
      [](vtkTclCall& c) { c.This<vtkKWWindow>()->SetStatusText(c.String(0)); return R::None(); } },
    { "GetStatusText", {}, "const char *GetStatusText ();",
      [](vtkTclCall& c) { return R::String(c.This<vtkKWWindow>()->GetStatusText()); } },
    { "SetErrorText", { A::String() }, "virtual void SetErrorText (const char *text);",
      [](vtkTclCall& c) { c.This<vtkKWWindow>()->SetErrorText(c.String(0)); return R::None(); } },
    { "SetProgress", { A::Double() }, "virtual void SetProgress (double fraction);",
      [](vtkTclCall& c) { c.This<vtkKWWindow>()->SetProgress(c.Double(0)); return R::None(); } },
    { "GetProgress", {}, "double GetProgress ();",
      [](vtkTclCall& c) { return R::Double(c.This<vtkKWWindow>()->GetProgress()); } },
    { "GetErrorText", {}, "const char *GetErrorText ();",
      [](vtkTclCall& c) { return R::String(c.This<vtkKWWindow>()->GetErrorText()); } },
    { "GetMenuBarName", {}, "std::string GetMenuBarName ();",
      [](vtkTclCall& c) { return R::String(c.This<vtkKWWindow>()->GetMenuBarName().c_str()); } },
    { "GetMainPanelFrame", {}, "vtkKWFrame *GetMainPanelFrame ();",
      [](vtkTclCall& c) { return R::Object(c.This<vtkKWWindow>()->GetMainPanelFrame(), "vtkKWFrame"); } },
    { "GetViewFrame", {}, "vtkKWFrame *GetViewFrame ();",
      [](vtkTclCall& c) { return R::Object(c.This<vtkKWWindow>()->GetViewFrame(), "vtkKWFrame"); } },
  });
}

// GetText returns the text as it was given, marks included, and not what is on the screen: after
// setting "**Note**" it still gives the asterisks. To look at the rendered text or its tags, a
// script uses the inner Tk widget named by GetTextWidgetName.
vtkTclClassBinding TextBinding()
{
  // SetQuickFormatting comes from vtkSetMacro, which stores the value and marks the object
  // modified but does not itself draw the text again. Set it before SetText, which is where the
  // marks are rendered.
  return vtkTclBind<vtkKWText>("vtkKWText", "vtkKWWidget", vtkKWWidgetCppCommand, {
    { "SetText", { A::String() }, "virtual void SetText (const char *text);",
      [](vtkTclCall& c) { c.This<vtkKWText>()->SetText(c.String(0)); return R::None(); } },
    { "GetText", {}, "const char *GetText ();",
      [](vtkTclCall& c) { return R::String(c.This<vtkKWText>()->GetText()); } },
    { "SetQuickFormatting", { A::Int() }, "virtual void SetQuickFormatting (int);",
      [](vtkTclCall& c) { c.This<vtkKWText>()->SetQuickFormatting(c.Int(0)); return R::None(); } },
    { "GetQuickFormatting", {}, "int GetQuickFormatting ();",
      [](vtkTclCall& c) { return R::Int(c.This<vtkKWText>()->GetQuickFormatting()); } },
    { "SetHeight", { A::Int() }, "virtual void SetHeight (int height);",
      [](vtkTclCall& c) { c.This<vtkKWText>()->SetHeight(c.Int(0)); return R::None(); } },
    { "SetWidth", { A::Int() }, "virtual void SetWidth (int width);",
      [](vtkTclCall& c) { c.This<vtkKWText>()->SetWidth(c.Int(0)); return R::None(); } },
    { "GetTextWidgetName", {}, "std::string GetTextWidgetName ();",
      [](vtkTclCall& c) { return R::String(c.This<vtkKWText>()->GetTextWidgetName().c_str()); } },
  });
}
}

// Ties each class to the function above that builds its method table. A new widget class needs
// three things in this file: a binding function, a line here, and a vtkTclCreateNew call below.
VTK_TCL_CLASS_COMMANDS(vtkKWWidget, WidgetBinding)
VTK_TCL_CLASS_COMMANDS(vtkKWFrame, FrameBinding)
VTK_TCL_CLASS_COMMANDS(vtkKWFrameWithLabel, FrameWithLabelBinding)
VTK_TCL_CLASS_COMMANDS(vtkKWScrolledFrame, ScrolledFrameBinding)
VTK_TCL_CLASS_COMMANDS(vtkKWLabel, LabelBinding)
VTK_TCL_CLASS_COMMANDS(vtkKWPushButton, PushButtonBinding)
VTK_TCL_CLASS_COMMANDS(vtkKWCheckButton, CheckButtonBinding)
VTK_TCL_CLASS_COMMANDS(vtkKWEntry, EntryBinding)
VTK_TCL_CLASS_COMMANDS(vtkKWEntryWithLabel, EntryWithLabelBinding)
VTK_TCL_CLASS_COMMANDS(vtkKWMultiColumnList, MultiColumnListBinding)
VTK_TCL_CLASS_COMMANDS(vtkKWMultiColumnListWithScrollbars, MultiColumnListWithScrollbarsBinding)
VTK_TCL_CLASS_COMMANDS(vtkKWIcon, IconBinding)
VTK_TCL_CLASS_COMMANDS(vtkKWUserInterfacePanel, UserInterfacePanelBinding)
VTK_TCL_CLASS_COMMANDS(vtkKWWindow, WindowBinding)
VTK_TCL_CLASS_COMMANDS(vtkKWText, TextBinding)

void vtkKWWidgetsRegisterWidgetClasses(Tcl_Interp* interp)
{
  // Makes the class names usable in the given interpreter. A call passes the name scripts will
  // write, a function that makes a new instance, and the command that serves it. All three must
  // belong to the same class, because the lambdas in the tables take the object as that class
  // through c.This; a mixed-up pair would run methods on an object of another type.
  vtkTclCreateNew(interp, "vtkKWWidget", vtkTclNewInstance<vtkKWWidget>, vtkKWWidgetCommand);
  vtkTclCreateNew(interp, "vtkKWFrame", vtkTclNewInstance<vtkKWFrame>, vtkKWFrameCommand);
  vtkTclCreateNew(
    interp, "vtkKWFrameWithLabel", vtkTclNewInstance<vtkKWFrameWithLabel>, vtkKWFrameWithLabelCommand);
  vtkTclCreateNew(
    interp, "vtkKWScrolledFrame", vtkTclNewInstance<vtkKWScrolledFrame>, vtkKWScrolledFrameCommand);
  vtkTclCreateNew(interp, "vtkKWLabel", vtkTclNewInstance<vtkKWLabel>, vtkKWLabelCommand);
  vtkTclCreateNew(interp, "vtkKWPushButton", vtkTclNewInstance<vtkKWPushButton>, vtkKWPushButtonCommand);
  vtkTclCreateNew(
    interp, "vtkKWCheckButton", vtkTclNewInstance<vtkKWCheckButton>, vtkKWCheckButtonCommand);
  vtkTclCreateNew(interp, "vtkKWEntry", vtkTclNewInstance<vtkKWEntry>, vtkKWEntryCommand);
  vtkTclCreateNew(
    interp, "vtkKWEntryWithLabel", vtkTclNewInstance<vtkKWEntryWithLabel>, vtkKWEntryWithLabelCommand);
  vtkTclCreateNew(
    interp, "vtkKWMultiColumnList", vtkTclNewInstance<vtkKWMultiColumnList>, vtkKWMultiColumnListCommand);
  vtkTclCreateNew(interp, "vtkKWMultiColumnListWithScrollbars",
    vtkTclNewInstance<vtkKWMultiColumnListWithScrollbars>, vtkKWMultiColumnListWithScrollbarsCommand);
  // The icon is registered along with the widgets because scripts need icon objects as arguments
  // for a label's SetImageToIcon and a panel's AddPage.
  vtkTclCreateNew(interp, "vtkKWIcon", vtkTclNewInstance<vtkKWIcon>, vtkKWIconCommand);
  vtkTclCreateNew(interp, "vtkKWUserInterfacePanel", vtkTclNewInstance<vtkKWUserInterfacePanel>,
    vtkKWUserInterfacePanelCommand);
  vtkTclCreateNew(interp, "vtkKWWindow", vtkTclNewInstance<vtkKWWindow>, vtkKWWindowCommand);
  vtkTclCreateNew(interp, "vtkKWText", vtkTclNewInstance<vtkKWText>, vtkKWTextCommand);
}
