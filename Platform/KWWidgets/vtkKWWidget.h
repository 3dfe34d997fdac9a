/**
 * @class vtkKWWidget
 * @brief Base class of the KW widgets: a C++ object that owns one Tk window.
 *
 * Life cycle: New(), SetParent(), configure, Create(), pack or grid the
 * widget with Script("pack %s ...", w->GetWidgetName()), Delete().
 *
 * - Create() makes the Tk window in the application's main interpreter
 *   (vtkKWApplication::GetMainInterp), named after the parent's window
 *   (".kw12.kw13"); without a parent the window is a child of ".". The
 *   widget takes the parent's application when it has none.
 * - Settings made before Create() are kept and applied by Create().
 * - A parent holds a counted reference to each child, so a builder may
 *   Delete() its own reference right after packing a child: the child lives
 *   as long as its parent. SetParent(nullptr) detaches a child (and drops
 *   the parent's reference). The child's pointer to its parent is plain; a
 *   dying parent clears it.
 * - When the C++ object is destroyed, its Tk window (and so the Tk windows
 *   below it) is destroyed. A widget whose Tk window is gone (destroyed from
 *   Tcl, or with its parent) answers IsCreated() with 0.
 *
 * SetEnabled() enables or disables the widget and, recursively, its children
 * and internal parts. SetBalloonHelpString() shows a tooltip when the
 * pointer rests on the widget.
 */
#ifndef vtkKWWidget_h
#define vtkKWWidget_h

#include "vtkKWObject.h"

#include <tcl.h>

#include <initializer_list>
#include <string>
#include <vector>

class vtkKWWidget : public vtkKWObject
{
public:
  static vtkKWWidget* New();
  vtkTypeMacro(vtkKWWidget, vtkKWObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /**
   * Sets the parent widget. A created widget cannot be moved to another
   * parent (error report); it can be detached with nullptr.
   */
  virtual void SetParent(vtkKWWidget* parent);
  vtkKWWidget* GetParent() { return this->Parent; }

  /**
   * Creates the Tk window. Errors (no main interpreter, parent not created,
   * already created, Tk failure) are reported and leave the widget not created.
   */
  virtual void Create();
  /** 1 once created, while the Tk window exists; else 0. */
  virtual int IsCreated();

  /** The Tk path name (".kw3.kw4"); null before Create(). */
  const char* GetWidgetName();

  /** Tooltip text (copied); null or "" removes the tooltip. */
  virtual void SetBalloonHelpString(const char* text);
  const char* GetBalloonHelpString();

  /** 1 (default): the operator can use the widget; 0: greyed out. */
  virtual void SetEnabled(int enabled);
  vtkGetMacro(Enabled, int);
  vtkBooleanMacro(Enabled, int);

  /** The number of child widgets (those whose parent is this widget). */
  int GetNumberOfChildren() { return static_cast<int>(this->Children.size()); }

  /**
   * Evaluates the words as one Tcl command (no quoting needed, each word is
   * passed as it is) in the main interpreter. Returns the result text, valid
   * until the next evaluation, or null after reporting the Tcl error.
   */
  const char* Call(std::initializer_list<std::string> words);

protected:
  vtkKWWidget();
  ~vtkKWWidget() override;

  /**
   * Makes the Tk window named this->WidgetName and its internal parts;
   * applies the settings kept so far. Subclasses override it (calling their
   * superclass only when they build on its window). Here: a ttk::frame.
   */
  virtual void CreateWidget();

  /** Applies this->Enabled to the Tk window and the internal parts. */
  virtual void UpdateEnableState();

  /** Configures a Tk option of the widget's window when it is created. */
  void SetConfigurationOption(const char* option, const std::string& value);
  void SetConfigurationOptionAsInt(const char* option, int value);

  /**
   * Set-if-changed for a setting kept in @a member and mirrored in a Tk
   * option: stores it, configures the option and marks the widget modified
   * only when the value changes.
   */
  void SetKeptOption(std::string& member, const char* option, const char* text);
  void SetKeptOption(int& member, const char* option, int value);

  /**
   * The name of a Tcl command, unique to this widget, that calls
   * HandleCallback(objc, objv) with the words after the command name. Made
   * on first use, removed with the widget. Used in Tk -command options.
   */
  const char* GetCallbackCommandName();
  /** Receives the callbacks; does nothing here. */
  virtual void HandleCallback(int objc, Tcl_Obj* const objv[]);

  /** The interpreter the widget was created in, while it is alive; else null. */
  Tcl_Interp* GetLiveInterp();
  /** 1 when @a path names an existing Tk window of @a interp. */
  static int TkWindowExists(Tcl_Interp* interp, const char* path);
  /** A Tk path name for a new internal part of this widget: name + "." + suffix. */
  std::string PartName(const char* suffix) const;

  /** Applies the tooltip to one Tk window (the widget or one of its parts). */
  void ApplyBalloonHelp(const std::string& path);
  /** Defines the tooltip procedures (namespace ::kw) once per interpreter; 0 on failure. */
  int EnsureBalloonSupport();

  vtkKWWidget* Parent = nullptr;
  std::vector<vtkKWWidget*> Children; ///< counted references
  std::string WidgetName;
  std::string BalloonHelpString;
  int Enabled = 1;
  bool Created = false;
  Tcl_Interp* Interp = nullptr;
  Tcl_Command CallbackToken = nullptr;
  std::string CallbackName;
  std::string ResultText;

private:
  vtkKWWidget(const vtkKWWidget&) = delete;
  void operator=(const vtkKWWidget&) = delete;

  void AddChild(vtkKWWidget* child);
  void RemoveChild(vtkKWWidget* child);
  static int CallbackProc(ClientData cd, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);
  static void CallbackDeleted(ClientData cd);
};

#endif
