/*
 * Ties a C++ object to one Tk window and one Tcl command, both made by Create under names that
 * share a number. Tcl work goes through Call or straight to the interpreter from GetLiveInterp,
 * which trusts the stored interpreter pointer only while the command's token is set; Tcl clears
 * that token through CallbackDeleted. Create therefore sets the token and the Created flag before
 * it calls CreateWidget, and the destructor removes the window before the command. Parents count
 * references to their children, and enabling or disabling passes down that tree. Tooltips are bind
 * tags plus texts in a Tcl array, set up once per interpreter.
 */
#include "vtkKWWidget.h"

#include "vtkKWApplication.h"

#include <vtkObjectFactory.h>
#include <vtkSmartPointer.h>

#include <tk.h>

#include <algorithm>

vtkStandardNewMacro(vtkKWWidget);

namespace
{
// Tk names are never reused within a process: a C++ widget that outlives its
// Tk window (destroyed with an ancestor) must not destroy a newer window of
// the same name.
unsigned long WidgetCounter = 0;

// Key of the per-interpreter mark that says BalloonScript has been evaluated there.
const char* BalloonKey = "vtkKWWidgetBalloon";

// Tooltips: a bind tag that shows the text stored for the window after the
// pointer rests on it.
const char* BalloonScript = R"tcl(
namespace eval ::kw {
  variable balloon
  array set balloon {after {}}
  proc BalloonSchedule {w} {
    variable balloon
    BalloonCancel
    set balloon(after) [after 700 [list ::kw::BalloonShow $w]]
  }
  proc BalloonCancel {} {
    variable balloon
    after cancel $balloon(after)
    set balloon(after) {}
    catch {destroy .kwballoon}
  }
  proc BalloonShow {w} {
    variable balloon
    if {![winfo exists $w] || ![info exists balloon(text,$w)]} { return }
    catch {destroy .kwballoon}
    toplevel .kwballoon -background black -borderwidth 1
    wm overrideredirect .kwballoon 1
    label .kwballoon.l -text $balloon(text,$w) -background #ffffe0 -justify left -wraplength 320
    pack .kwballoon.l
    wm geometry .kwballoon +[expr {[winfo pointerx $w] + 12}]+[expr {[winfo pointery $w] + 12}]
  }
  # Notebook tabs: the text follows the tab under the pointer.
  proc TabBalloon {nb x y} {
    variable balloon
    variable tabballoon
    set tab [$nb identify tab $x $y]
    if {$tab eq "" || ![info exists tabballoon($nb,$tab)]} {
      if {[info exists balloon(tab,$nb)] && $balloon(tab,$nb) ne ""} { BalloonCancel }
      set balloon(tab,$nb) ""
      return
    }
    if {[info exists balloon(tab,$nb)] && $balloon(tab,$nb) eq $tab} { return }
    set balloon(tab,$nb) $tab
    set balloon(text,$nb) $tabballoon($nb,$tab)
    BalloonSchedule $nb
  }
  bind KWTabBalloon <Motion> {::kw::TabBalloon %W %x %y}
  bind KWTabBalloon <Leave> {::kw::BalloonCancel; set ::kw::balloon(tab,%W) ""}
  bind KWBalloon <Enter> {::kw::BalloonSchedule %W}
  bind KWBalloon <Leave> {::kw::BalloonCancel}
  bind KWBalloon <ButtonPress> {::kw::BalloonCancel}
}
)tcl";
}

vtkKWWidget::vtkKWWidget() = default;

vtkKWWidget::~vtkKWWidget()
{
  if (Tcl_Interp* interp = this->GetLiveInterp())
  {
    // The window may already be gone, for instance with an ancestor's, and destroying it must come
    // before the token is cleared, since Call needs the token to find the interpreter.
    if (TkWindowExists(interp, this->WidgetName.c_str()))
    {
      this->Call({ "destroy", this->WidgetName });
    }
    if (!this->BalloonHelpString.empty())
    {
      Tcl_UnsetVar2(interp, "::kw::balloon", ("text," + this->WidgetName).c_str(), TCL_GLOBAL_ONLY);
    }
  }
  // A live token means the interpreter still exists (its deletion removes
  // the command and clears the token).
  if (this->CallbackToken)
  {
    // The member is cleared first and the deletion works on a copy, because deleting the command
    // calls CallbackDeleted, which writes the member too.
    Tcl_Command token = this->CallbackToken;
    this->CallbackToken = nullptr;
    Tcl_DeleteCommandFromToken(this->Interp, token);
  }
  std::vector<vtkKWWidget*> children;
  children.swap(this->Children);
  for (vtkKWWidget* child : children)
  {
    // A child with other references outlives this widget, so its plain parent pointer is cleared
    // before the reference is dropped.
    child->Parent = nullptr;
    child->UnRegister(this);
  }
}

void vtkKWWidget::SetParent(vtkKWWidget* parent)
{
  if (parent == this->Parent)
  {
    return;
  }
  // Only detaching is allowed after creation. It changes the C++ tree alone: the Tk window stays
  // where it is, under the old parent's window.
  if (this->Created && parent)
  {
    vtkErrorMacro("SetParent: a created widget cannot be moved to another parent");
    return;
  }
  // Detaching may drop the last reference other than the caller's.
  vtkSmartPointer<vtkKWWidget> keep(this);
  vtkKWWidget* old = this->Parent;
  this->Parent = parent;
  if (parent)
  {
    parent->AddChild(this);
  }
  if (old)
  {
    old->RemoveChild(this);
  }
  this->Modified();
}

// Does not look for duplicates; SetParent returns early for an unchanged parent, so a child is
// entered once.
void vtkKWWidget::AddChild(vtkKWWidget* child)
{
  child->Register(this);
  this->Children.push_back(child);
}

void vtkKWWidget::RemoveChild(vtkKWWidget* child)
{
  auto it = std::find(this->Children.begin(), this->Children.end(), child);
  if (it != this->Children.end())
  {
    this->Children.erase(it);
    child->UnRegister(this);
  }
}

void vtkKWWidget::Create()
{
  // Asks for a living window, not just the Created flag, so a widget whose window was destroyed
  // from Tcl can be created again under a new name.
  if (this->IsCreated())
  {
    vtkErrorMacro("Create: the widget is already created");
    return;
  }
  Tcl_Interp* interp = vtkKWApplication::GetMainInterp();
  if (!interp)
  {
    vtkErrorMacro("Create: no main Tcl interpreter");
    return;
  }
  // The main window "." exists only where Tk has been initialised, so this also catches an
  // interpreter that has Tcl alone.
  if (!TkWindowExists(interp, "."))
  {
    vtkErrorMacro("Create: Tk is not running in the main Tcl interpreter");
    return;
  }
  std::string parentName;
  if (this->Parent)
  {
    if (!this->Parent->IsCreated())
    {
      vtkErrorMacro("Create: the parent widget is not created");
      return;
    }
    parentName = this->Parent->WidgetName;
    if (!this->Application)
    {
      this->SetApplication(this->Parent->GetApplication());
    }
  }
  if (this->CallbackToken)
  {
    // Created before, and its Tk window destroyed since: start afresh.
    Tcl_Command token = this->CallbackToken;
    // Must happen before Interp is overwritten below, because the old command belongs to the old
    // interpreter.
    this->CallbackToken = nullptr;
    Tcl_DeleteCommandFromToken(this->Interp, token);
  }
  // One number serves both names: with id 13 under parent ".kw12" the window is ".kw12.kw13" and
  // the command "::kw::cb13".
  unsigned long id = ++WidgetCounter;
  this->WidgetName = parentName + ".kw" + std::to_string(id);
  this->Interp = interp;
  this->CallbackName = "::kw::cb" + std::to_string(id);
  this->CallbackToken = Tcl_CreateObjCommand(
    interp, this->CallbackName.c_str(), &vtkKWWidget::CallbackProc, this, &vtkKWWidget::CallbackDeleted);
  // Set before CreateWidget, so that Call and GetWidgetName work on this widget's interpreter and
  // name while the window is being made.
  this->Created = true;

  this->CreateWidget();

  // Success is judged by whether the window exists, as CreateWidget returns nothing. On failure
  // the flag, command and name are undone so that Create can be tried again.
  if (!TkWindowExists(interp, this->WidgetName.c_str()))
  {
    vtkErrorMacro("Create: Tk could not create " << this->WidgetName);
    this->Created = false;
    if (this->CallbackToken)
    {
      Tcl_Command token = this->CallbackToken;
      this->CallbackToken = nullptr;
      Tcl_DeleteCommandFromToken(interp, token);
    }
    this->WidgetName.clear();
    return;
  }
  if (!this->BalloonHelpString.empty())
  {
    // The text is unchanged, so nothing is marked modified, but with the window now present the
    // call goes on to ApplyBalloonHelp.
    std::string text = this->BalloonHelpString;
    this->SetBalloonHelpString(text.c_str());
  }
  // New Tk widgets start enabled, so only the disabled state has to be passed on.
  if (!this->Enabled)
  {
    this->UpdateEnableState();
  }
}

void vtkKWWidget::CreateWidget()
{
  this->Call({ "ttk::frame", this->WidgetName });
}

int vtkKWWidget::IsCreated()
{
  return (this->Created && TkWindowExists(this->GetLiveInterp(), this->WidgetName.c_str())) ? 1 : 0;
}

// Keeps returning the name after the Tk window was destroyed from Tcl, since Created stays set;
// use IsCreated to learn whether the window is there.
const char* vtkKWWidget::GetWidgetName()
{
  return this->Created ? this->WidgetName.c_str() : nullptr;
}

Tcl_Interp* vtkKWWidget::GetLiveInterp()
{
  // The token is tested first: once the interpreter is deleted it is null, and the Interp pointer
  // may then be dangling and must not be read.
  if (!this->CallbackToken || !this->Interp || Tcl_InterpDeleted(this->Interp))
  {
    return nullptr;
  }
  return this->Interp;
}

int vtkKWWidget::TkWindowExists(Tcl_Interp* interp, const char* path)
{
  if (!interp || !path || !*path || Tcl_InterpDeleted(interp))
  {
    return 0;
  }
  // Tk_NameToWindow leaves an error message in the result when the path is unknown. Saving and
  // restoring the state keeps this query from disturbing a result or error the caller still needs.
  Tcl_InterpState saved = Tcl_SaveInterpState(interp, TCL_OK);
  Tk_Window mainWindow = Tk_MainWindow(interp);
  int exists = (mainWindow && Tk_NameToWindow(interp, path, mainWindow)) ? 1 : 0;
  Tcl_RestoreInterpState(interp, saved);
  return exists;
}

std::string vtkKWWidget::PartName(const char* suffix) const
{
  return this->WidgetName + "." + suffix;
}

// Before creation the main interpreter is used, afterwards the one the widget was made in. Each
// word becomes one argument without substitution, so a title such as "a [b] $c" arrives unchanged.
const char* vtkKWWidget::Call(std::initializer_list<std::string> words)
{
  Tcl_Interp* interp = this->Created ? this->GetLiveInterp() : vtkKWApplication::GetMainInterp();
  if (!interp)
  {
    return nullptr;
  }
  std::vector<Tcl_Obj*> objv;
  objv.reserve(words.size());
  for (const std::string& w : words)
  {
    Tcl_Obj* o = Tcl_NewStringObj(w.data(), static_cast<int>(w.size()));
    // Tcl_EvalObjv needs the caller to hold a reference to each word for the whole evaluation.
    Tcl_IncrRefCount(o);
    objv.push_back(o);
  }
  int code = Tcl_EvalObjv(interp, static_cast<int>(objv.size()), objv.data(), TCL_EVAL_GLOBAL);
  for (Tcl_Obj* o : objv)
  {
    Tcl_DecrRefCount(o);
  }
  if (code != TCL_OK)
  {
    std::string command;
    for (const std::string& w : words)
    {
      command += (command.empty() ? "" : " ") + w;
    }
    vtkErrorMacro("Tcl command failed: " << command << ": " << Tcl_GetStringResult(interp));
    return nullptr;
  }
  return Tcl_GetStringResult(interp);
}

// Does nothing before creation; the value then has to be kept in a member and applied by
// CreateWidget.
void vtkKWWidget::SetConfigurationOption(const char* option, const std::string& value)
{
  if (this->IsCreated())
  {
    this->Call({ this->WidgetName, "configure", option, value });
  }
}

void vtkKWWidget::SetConfigurationOptionAsInt(const char* option, int value)
{
  this->SetConfigurationOption(option, std::to_string(value));
}

void vtkKWWidget::SetKeptOption(std::string& member, const char* option, const char* text)
{
  std::string value = text ? text : "";
  if (value == member)
  {
    return;
  }
  // Stored whether or not the window exists, so a setting made early is there for CreateWidget to
  // apply.
  member = value;
  this->SetConfigurationOption(option, value);
  this->Modified();
}

void vtkKWWidget::SetKeptOption(int& member, const char* option, int value)
{
  if (value == member)
  {
    return;
  }
  member = value;
  this->SetConfigurationOptionAsInt(option, value);
  this->Modified();
}

void vtkKWWidget::SetBalloonHelpString(const char* text)
{
  std::string value = text ? text : "";
  if (value != this->BalloonHelpString)
  {
    this->BalloonHelpString = value;
    this->Modified();
  }
  // Runs even when the text did not change, because Create depends on it to apply a text set
  // earlier.
  if (this->IsCreated())
  {
    this->ApplyBalloonHelp(this->WidgetName);
  }
}

const char* vtkKWWidget::GetBalloonHelpString()
{
  return this->BalloonHelpString.c_str();
}

void vtkKWWidget::ApplyBalloonHelp(const std::string& path)
{
  Tcl_Interp* interp = this->GetLiveInterp();
  if (!interp)
  {
    return;
  }
  if (!this->EnsureBalloonSupport())
  {
    return;
  }
  std::string key = "text," + path;
  const char* tags = this->Call({ "bindtags", path });
  if (!tags)
  {
    return;
  }
  // The tags are split as a Tcl list rather than at spaces, so quoted elements survive. The copy
  // is also needed because later Tcl calls may overwrite the result that tags points to.
  Tcl_Obj* list = Tcl_NewStringObj(tags, -1);
  Tcl_IncrRefCount(list);
  int n = 0;
  Tcl_Obj** elems = nullptr;
  std::vector<std::string> kept;
  bool had = false;
  if (Tcl_ListObjGetElements(nullptr, list, &n, &elems) == TCL_OK)
  {
    for (int i = 0; i < n; ++i)
    {
      std::string tag = Tcl_GetString(elems[i]);
      if (tag == "KWBalloon")
      {
        had = true;
      }
      else
      {
        kept.push_back(tag);
      }
    }
  }
  Tcl_DecrRefCount(list);
  // The tag list is rewritten only when KWBalloon has to be added or removed. For a new text under
  // an existing tag the array entry is enough, as BalloonShow reads it when the tooltip opens.
  if (this->BalloonHelpString.empty())
  {
    Tcl_UnsetVar2(interp, "::kw::balloon", key.c_str(), TCL_GLOBAL_ONLY);
    if (!had)
    {
      return;
    }
  }
  else
  {
    Tcl_SetVar2(interp, "::kw::balloon", key.c_str(), this->BalloonHelpString.c_str(), TCL_GLOBAL_ONLY);
    if (had)
    {
      return;
    }
    kept.insert(kept.begin(), "KWBalloon");
  }
  Tcl_Obj* newTags = Tcl_NewListObj(0, nullptr);
  Tcl_IncrRefCount(newTags);
  for (const std::string& tag : kept)
  {
    Tcl_ListObjAppendElement(nullptr, newTags, Tcl_NewStringObj(tag.c_str(), -1));
  }
  this->Call({ "bindtags", path, Tcl_GetString(newTags) });
  Tcl_DecrRefCount(newTags);
}

int vtkKWWidget::EnsureBalloonSupport()
{
  Tcl_Interp* interp = this->GetLiveInterp();
  if (!interp)
  {
    return 0;
  }
  // Evaluating the script again would reset balloon(after) and lose track of a pending tooltip
  // timer, so it is done once.
  if (!Tcl_GetAssocData(interp, BalloonKey, nullptr))
  {
    if (Tcl_EvalEx(interp, BalloonScript, -1, TCL_EVAL_GLOBAL) != TCL_OK)
    {
      vtkErrorMacro("Tooltip setup failed: " << Tcl_GetStringResult(interp));
      return 0;
    }
    // Any non-null value serves as the mark. It is set only after success, so a failed setup is
    // tried again on the next call.
    Tcl_SetAssocData(interp, BalloonKey, nullptr, reinterpret_cast<ClientData>(1));
  }
  return 1;
}

void vtkKWWidget::SetEnabled(int enabled)
{
  enabled = enabled ? 1 : 0;
  if (enabled != this->Enabled)
  {
    this->Enabled = enabled;
    this->Modified();
  }
  // Called even when the value is unchanged, which brings children that differ back in line.
  this->UpdateEnableState();
}

void vtkKWWidget::UpdateEnableState()
{
  if (this->IsCreated())
  {
    // ttk widgets keep the state as a flag; classic Tk ones have no such
    // command and are handled by their classes.
    Tcl_Interp* interp = this->GetLiveInterp();
    // A classic Tk widget rejects the state command; restoring the saved state discards that
    // error.
    Tcl_InterpState saved = Tcl_SaveInterpState(interp, TCL_OK);
    std::string script = this->WidgetName + (this->Enabled ? " state !disabled" : " state disabled");
    Tcl_EvalEx(interp, script.c_str(), -1, TCL_EVAL_GLOBAL);
    Tcl_RestoreInterpState(interp, saved);
  }
  // Loops over a copy, since SetEnabled is virtual and an override might change the list of
  // children. Each child's own setting is overwritten: enabling a parent also enables a child that
  // was disabled separately.
  for (vtkKWWidget* child : std::vector<vtkKWWidget*>(this->Children))
  {
    child->SetEnabled(this->Enabled);
  }
}

// The name is set by Create along with the command itself, and is empty before that.
const char* vtkKWWidget::GetCallbackCommandName()
{
  return this->CallbackName.c_str();
}

void vtkKWWidget::HandleCallback(int, Tcl_Obj* const[]) {}

int vtkKWWidget::CallbackProc(ClientData cd, Tcl_Interp*, int objc, Tcl_Obj* const objv[])
{
  vtkKWWidget* self = static_cast<vtkKWWidget*>(cd);
  // The handler may drop the last reference (a button that deletes its panel).
  vtkSmartPointer<vtkKWWidget> keep(self);
  // Drops the command name: "::kw::cb13 a b" arrives with three words and the handler gets two.
  self->HandleCallback(objc - 1, objv + 1);
  return TCL_OK;
}

// Tcl calls this when the command is deleted, by this class or along with the interpreter. It is
// what makes the token a test of whether the interpreter is alive.
void vtkKWWidget::CallbackDeleted(ClientData cd)
{
  static_cast<vtkKWWidget*>(cd)->CallbackToken = nullptr;
}

void vtkKWWidget::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "WidgetName: " << (this->Created ? this->WidgetName : "(none)") << "\n";
  os << indent << "Parent: " << this->Parent << "\n";
  os << indent << "Enabled: " << this->Enabled << "\n";
  os << indent << "BalloonHelpString: " << this->BalloonHelpString << "\n";
  os << indent << "NumberOfChildren: " << this->Children.size() << "\n";
}
