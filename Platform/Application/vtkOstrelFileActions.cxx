/*
 * Carries out the host's file work as Tcl commands and lays a set of Tcl menu procedures over
 * them. A menu procedure asks for a file name and runs a command through RunFileAction, which
 * turns the interpreter's result or error into the status text; scripts call the same commands
 * directly. The file commands check their arguments with FileArgument, work on the shared scene,
 * and are bracketed by stack objects that undo their effect (history step, busy window, error
 * observer) on whichever path the command returns. Scene and node events set one flag, Changed,
 * which a successful save and an opened scene clear and the menu procedures ask about before a
 * scene is given up. Install has to come first: it sets the scene that the commands use.
 */
#include "vtkOstrelFileActions.h"

#include "vtkKWWindow.h"
#include "vtkOstrelApplicationGUI.h"
#include "vtkOstrelModelsLogic.h"
#include "vtkTclUtil.h"
#include "vtkXDOCFiducialListNode.h"
#include "vtkXDOCFiducialListStorageNode.h"
#include "vtkXDOCInputFile.h"
#include "vtkXDOCModelNode.h"
#include "vtkXDOCScalarVolumeDisplayNode.h"
#include "vtkXDOCScalarVolumeNode.h"
#include "vtkXDOCVolumeStorageNode.h"
#include "vtkXDOCScene.h"
#include "vtkXDOCSceneHistory.h"
#include "vtkXDOCSceneXMLReader.h"
#include "vtkXDOCSceneXMLWriter.h"
#include "vtkXDOCTransformNode.h"

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkWeakPointer.h>
#include <vtksys/SystemTools.hxx>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>

vtkStandardNewMacro(vtkOstrelFileActions);

namespace
{
/** One step of the scene history for as long as it lives (none without a history). */
class HistoryStep
{
public:
  // The name is the label of the step. Callers pass the weak pointer's present value, so a history
  // that is already gone arrives here as null and the step does nothing.
  HistoryStep(vtkXDOCSceneHistory* history, const char* name)
    : History(history)
  {
    if (this->History)
    {
      this->History->BeginStep(name);
    }
  }
  // Runs on early returns too, so a step that was begun is ended even when the load fails halfway
  // through the command.
  ~HistoryStep()
  {
    if (this->History)
    {
      this->History->EndStep();
    }
  }
  // A copy would end the same step a second time when it is destroyed.
  HistoryStep(const HistoryStep&) = delete;
  HistoryStep& operator=(const HistoryStep&) = delete;

private:
  // Not counted: the history has to live at least as long as this step.
  vtkXDOCSceneHistory* History;
};

// The menu side: dialogs, then the command; the outcome in the status bar,
// a failure in a message box too.
const char* const MenuScript = R"tcl(
namespace eval ::ostrel {
  variable fileTypes {
    scene {{{Scene files} {.xml}} {{All files} *}}
    model {{{Models} {.vtp .vtk .stl .ply .obj .VTP .VTK .STL .PLY .OBJ}} {{All files} *}}
    fiducials {{{Fiducial lists} {.csv .CSV}} {{All files} *}}
    volume {{{Volumes} {.nii .nii.gz .nrrd .nhdr .mha .mhd .NII .NRRD .NHDR .MHA .MHD}} {{A slice of a DICOM series} *}}
  }
  proc RunFileAction {title script done} {
    variable toplevel
    if {[catch {uplevel #0 $script} result]} {
      ::ostrel::status "$title failed: [lindex [split $result \n] 0]"
      tk_messageBox -parent $toplevel -icon error -type ok -title $title \
        -message "$title failed." -detail $result
      return
    }
    ::ostrel::status [format $done $result]
  }
  proc AskFile {kind title save {extension ""}} {
    variable fileTypes
    variable toplevel
    set options [list -parent $toplevel -title $title -filetypes [dict get $fileTypes $kind]]
    if {$save} {
      return [tk_getSaveFile {*}$options -defaultextension $extension]
    }
    return [tk_getOpenFile {*}$options]
  }
  # "save", "discard" or "cancel" (also when the question's window is closed).
  proc askSaveChanges {} {
    variable toplevel
    set answer [tk_dialog $toplevel.saveChanges "Unsaved changes" "Save changes to the scene?" \
      questhead 0 Save Discard Cancel]
    return [expr {$answer in {0 1} ? [lindex {save discard} $answer] : "cancel"}]
  }
  # 1 when the scene's changes may go: none, saved, or discarded.
  proc confirmDiscard {} {
    if {![::ostrel::sceneChanged]} {
      return 1
    }
    switch -- [askSaveChanges] {
      save { return [menuSave] }
      discard { return 1 }
      default { return 0 }
    }
  }
  # Saves into the scene's file, or asks for one; 1 when it was saved.
  proc menuSave {} {
    set file [::ostrel::sceneFile]
    if {$file eq ""} {
      set file [AskFile scene "Save Scene" 1 .xml]
      if {$file eq ""} {
        return 0
      }
    }
    RunFileAction "Save Scene" [list ::ostrel::saveScene $file] "Saved the scene as %s."
    return [expr {![::ostrel::sceneChanged]}]
  }
  proc menuQuit {} {
    if {[confirmDiscard]} {
      exit
    }
  }
  proc menuOpenScene {} {
    if {![confirmDiscard]} {
      return
    }
    set file [AskFile scene "Open Scene" 0]
    if {$file ne ""} {
      RunFileAction "Open Scene" [list ::ostrel::openScene $file] "Opened [file tail $file]: %s nodes."
    }
  }
  proc menuSaveScene {} {
    set file [AskFile scene "Save Scene" 1 .xml]
    if {$file ne ""} {
      RunFileAction "Save Scene" [list ::ostrel::saveScene $file] "Saved the scene as %s."
    }
  }
  proc menuLoadModel {} {
    set file [AskFile model "Load Model" 0]
    if {$file ne ""} {
      RunFileAction "Load Model" [list ::ostrel::loadModel $file] "Loaded [file tail $file]."
    }
  }
  proc menuLoadVolume {} {
    set file [AskFile volume "Load Volume" 0]
    if {$file eq ""} {
      return
    }
    # Any other file is one slice of a DICOM series: its folder is read.
    if {![regexp -nocase {\.(nii|nii\.gz|nrrd|nhdr|mha|mhd)$} $file]} {
      set file [file dirname $file]
    }
    RunFileAction "Load Volume" [list ::ostrel::loadVolume $file] \
      "Loaded [file tail $file] as %s."
    variable volumeWarning
    if {$volumeWarning ne ""} {
      ::ostrel::status "Loaded [file tail $file]: [lindex [split $volumeWarning \n] 0]"
    }
  }
  proc menuLoadFiducials {} {
    set file [AskFile fiducials "Load Fiducials" 0]
    if {$file ne ""} {
      RunFileAction "Load Fiducials" [list ::ostrel::loadFiducials $file] "Loaded [file tail $file]."
    }
  }
  proc menuSaveFiducials {} {
    set file [AskFile fiducials "Save Fiducials" 1 .csv]
    if {$file ne ""} {
      RunFileAction "Save Fiducials" [list ::ostrel::saveFiducials $file] "Saved the fiducials as %s."
    }
  }
}
)tcl";

/** Keeps an object's error reports from the output window while it lives. */
class QuietErrors
{
public:
  explicit QuietErrors(vtkObject* o)
    : Object(o)
  {
    // VTK prints an error report only when nobody observes ErrorEvent. The command has no
    // callback, so observing is all it does; the text still reaches the caller through the
    // object's own GetErrorText.
    this->Tag = o->AddObserver(vtkCommand::ErrorEvent, this->Command);
  }
  // The object is held by a plain pointer, so declare this after the object it watches: locals are
  // destroyed in reverse order, and the object is then still there.
  ~QuietErrors() { this->Object->RemoveObserver(this->Tag); }

private:
  vtkObject* Object;
  unsigned long Tag;
  vtkNew<vtkCallbackCommand> Command;
};

/** Collects the message of an object's last error report. */
class LastError
{
public:
  explicit LastError(vtkObject* o)
    : Object(o)
  {
    // The callback writes through this address, so the text stays readable in Text after the
    // failed call has returned.
    this->Command->SetClientData(&this->Text);
    this->Command->SetCallback([](vtkObject*, unsigned long, void* cd, void* callData) {
      std::string text = callData ? static_cast<const char*>(callData) : "";
      // VTK's error macro puts the place and "Class (address): " before the message. "vtkX (0x12):
      // AddModel: no data" followed by line ends becomes "AddModel: no data": the three characters
      // of "): " are skipped, and the trailing line ends go below. A text without that mark is
      // kept whole.
      size_t colon = text.find("): ");
      text = colon == std::string::npos ? text : text.substr(colon + 3);
      while (!text.empty() && text.back() == '\n')
      {
        text.pop_back();
      }
      *static_cast<std::string*>(cd) = text;
    });
    this->Tag = o->AddObserver(vtkCommand::ErrorEvent, this->Command);
  }
  // Takes the observer off before Text, to which the callback writes, is gone.
  ~LastError() { this->Object->RemoveObserver(this->Tag); }
  std::string Text;

private:
  vtkObject* Object;
  unsigned long Tag;
  vtkNew<vtkCallbackCommand> Command;
};

/**
 * Long work in the main window: while it lives, the status bar shows a
 * progress bar, the window shows the busy pointer and takes no pointer
 * input, and each step repaints the window (window and idle events only:
 * no timers, no script runs in between).
 */
class BusyProgress
{
public:
  BusyProgress(Tcl_Interp* interp, vtkKWWindow* window, const std::string& text)
    : Interp(interp)
    , Window(window)
  {
    // A null Window switches the whole object off: Step and the destructor test it, so commands
    // run the same way without a main window.
    if (!this->Window || !this->Window->IsCreated())
    {
      this->Window = nullptr;
      return;
    }
    const std::string top = this->Window->GetWidgetName();
    this->Window->SetStatusText(text.c_str());
    this->Window->Call({ "tk", "busy", "hold", top, "-cursor", "watch" });
    this->Window->SetProgress(0);
    // Keys go to the busy window too, so that no menu key starts more work.
    const char* focus = this->Window->Call({ "focus" });
    // Remembered as a widget path, so the destructor can give the keys back; empty when no widget
    // of the application had them.
    this->Focus = focus ? focus : "";
    this->Window->Call({ "catch", "focus " + top + "_Busy" });
    // Needed here because the caller starts blocking work next: without it the text and the bar
    // would not be drawn until the first Step.
    this->Repaint();
  }
  ~BusyProgress()
  {
    if (!this->Window)
    {
      return;
    }
    // The command's result is set by now: it stays.
    Tcl_InterpState state = Tcl_SaveInterpState(this->Interp, TCL_OK);
    // These calls go through Tcl and would overwrite the interpreter's result, which is why they
    // stand between saving and restoring its state.
    this->Window->Call({ "tk", "busy", "forget", this->Window->GetWidgetName() });
    // A value below the 0 to 1 range of the steps marks the end of the work.
    this->Window->SetProgress(-1);
    if (!this->Focus.empty())
    {
      // The widget that had the keys may have been destroyed meanwhile; catch lets that pass.
      this->Window->Call({ "catch", "focus " + this->Focus });
    }
    Tcl_RestoreInterpState(this->Interp, state);
  }
  // Takes the share done, from 0 to 1. Window is a weak pointer and is tested again each time,
  // since handling events in Repaint could have ended the window.
  void Step(double fraction)
  {
    if (this->Window)
    {
      this->Window->SetProgress(fraction);
      this->Repaint();
    }
  }

private:
  void Repaint()
  {
    // Stops as soon as no window or idle event is waiting, because TCL_DONT_WAIT makes the call
    // return 0 instead of blocking. The limit of 1000 keeps events that cause new events from
    // holding up the load for good.
    for (int i = 0; i < 1000 && Tcl_DoOneEvent(TCL_WINDOW_EVENTS | TCL_IDLE_EVENTS | TCL_DONT_WAIT); ++i)
    {
    }
  }
  Tcl_Interp* Interp;
  vtkWeakPointer<vtkKWWindow> Window;
  std::string Focus;
};

// Models from this many bytes load with a progress bar (::ostrel::progressAbove).
const std::uint64_t DefaultProgressAbove = 4 * 1024 * 1024;

// Read at each load, so a script can change the limit at any time. A value of 0 gives every model
// that passes the file check a progress bar.
std::uint64_t ProgressAbove(Tcl_Interp* interp)
{
  Tcl_WideInt bytes = 0;
  Tcl_Obj* value = Tcl_GetVar2Ex(interp, "::ostrel::progressAbove", nullptr, TCL_GLOBAL_ONLY);
  // The null interpreter keeps a conversion error out of the command's result. A variable that is
  // unset, not a whole number or negative gives the default of 4194304 bytes.
  return value && Tcl_GetWideIntFromObj(nullptr, value, &bytes) == TCL_OK && bytes >= 0
    ? static_cast<std::uint64_t>(bytes)
    : DefaultProgressAbove;
}

// The nodes a scene file declares, counted without parsing it (0 when it
// cannot be read: the reader says why).
int DeclaredNodes(const std::string& file)
{
  std::string text;
  std::string error;
  if (!vtkXDOCInputFile::ReadFile(file, text, error, 64 * 1024 * 1024))
  {
    return 0;
  }
  int count = 0;
  // A plain text search that goes on 5 characters, the length of "<Node", behind each hit. It also
  // counts longer tag names that begin this way and hits inside XML comments, so the number is an
  // estimate, good for progress but not for checking a file.
  for (std::string::size_type at = text.find("<Node"); at != std::string::npos;
       at = text.find("<Node", at + 5))
  {
    ++count;
  }
  return count;
}

// Returns TCL_ERROR so that a command can set its message and leave in one statement.
int Error(Tcl_Interp* interp, const std::string& message)
{
  Tcl_SetObjResult(interp, Tcl_NewStringObj(message.c_str(), -1));
  return TCL_ERROR;
}

int FileArgument(Tcl_Interp* interp, int objc, Tcl_Obj* const objv[], const char* usage, int maxArgs,
  std::string& file)
{
  // objc counts the command's own name: a maxArgs of 2 allows the file alone, 3 allows one
  // optional word after it. On failure the message is already in the interpreter, and the caller
  // just returns TCL_ERROR.
  if (objc < 2 || objc > maxArgs)
  {
    Tcl_WrongNumArgs(interp, 1, objv, usage);
    return TCL_ERROR;
  }
  file = Tcl_GetString(objv[1]);
  if (file.empty())
  {
    return Error(interp, "no file name");
  }
  return TCL_OK;
}
}

vtkOstrelFileActions::vtkOstrelFileActions() = default;

// The callback's client data is this object, while the scene and its nodes may live on. Every
// observer must therefore come off here, or the next event would call into freed memory.
vtkOstrelFileActions::~vtkOstrelFileActions()
{
  for (auto& observed : this->ObservedNodes)
  {
    // A node that is already gone has taken its observer with it; its weak pointer reads null.
    if (observed.first)
    {
      observed.first->RemoveObserver(observed.second);
    }
  }
  if (this->Scene)
  {
    // Removing by command instead of by tag takes off all four subscriptions that Install made on
    // the scene.
    this->Scene->RemoveObserver(this->ChangeObserver);
  }
}

// To be called once, with a scene that is not null; gui may be null. The order is commands, menu,
// then change tracking.
void vtkOstrelFileActions::Install(Tcl_Interp* interp, vtkXDOCScene* scene, vtkOstrelApplicationGUI* gui)
{
  this->Scene = scene;
  this->Window = gui ? gui->GetMainOstrelWindow() : nullptr;
  // The commands get this object as a plain pointer and no delete procedure, so Tcl neither keeps
  // it alive nor frees it.
  Tcl_CreateObjCommand(interp, "::ostrel::openScene", &vtkOstrelFileActions::OpenSceneCommand, this, nullptr);
  Tcl_CreateObjCommand(interp, "::ostrel::saveScene", &vtkOstrelFileActions::SaveSceneCommand, this, nullptr);
  Tcl_CreateObjCommand(interp, "::ostrel::loadModel", &vtkOstrelFileActions::LoadModelCommand, this, nullptr);
  Tcl_CreateObjCommand(
    interp, "::ostrel::loadFiducials", &vtkOstrelFileActions::LoadFiducialsCommand, this, nullptr);
  Tcl_CreateObjCommand(
    interp, "::ostrel::saveFiducials", &vtkOstrelFileActions::SaveFiducialsCommand, this, nullptr);
  Tcl_CreateObjCommand(interp, "::ostrel::loadVolume", &vtkOstrelFileActions::LoadVolumeCommand, this, nullptr);
  // Exists and is empty from the start, so a script can read it before any volume was loaded.
  Tcl_SetVar(interp, "::ostrel::volumeWarning", "", TCL_GLOBAL_ONLY);
  Tcl_CreateObjCommand(
    interp, "::ostrel::sceneChanged", &vtkOstrelFileActions::SceneChangedCommand, this, nullptr);
  Tcl_CreateObjCommand(
    interp, "::ostrel::sceneFile", &vtkOstrelFileActions::SceneFileCommand, this, nullptr);

  // The commands are in place by now, so scripts can use them without a window.
  vtkKWWindow* window = gui ? gui->GetMainOstrelWindow() : nullptr;
  if (!window || Tcl_EvalEx(interp, MenuScript, -1, TCL_EVAL_GLOBAL) != TCL_OK)
  {
    return;
  }
  // The procedures read this variable when they run, not when they are defined, so setting it
  // after the script is early enough. The dialogs use it as their parent.
  Tcl_SetVar(interp, "::ostrel::toplevel", window->GetWidgetName(), TCL_GLOBAL_ONLY);
  // Before Exit, which stays the last entry, behind a separator.
  const std::string menu = window->GetMenuBarName() + ".file";
  const char* const entries[][2] = {
    { "Open Scene...", "::ostrel::menuOpenScene" },
    { "Save Scene...", "::ostrel::menuSaveScene" },
    { "Load Model...", "::ostrel::menuLoadModel" },
    { "Load Fiducials...", "::ostrel::menuLoadFiducials" },
    { "Save Fiducials...", "::ostrel::menuSaveFiducials" },
    { "Load Volume...", "::ostrel::menuLoadVolume" },
  };
  int index = 0;
  for (const auto& e : entries)
  {
    // Each insert pushes the older entries down: the six entries take places 0 to 5, the separator
    // takes 6, and whatever the menu held before, Exit included, follows.
    window->Call({ menu, "insert", std::to_string(index++), "command", "-label", e[0], "-command", e[1] });
  }
  window->Call({ menu, "insert", std::to_string(index), "separator" });
  // Leaving asks about unsaved changes first, from the menu as from the
  // window's close button.
  const std::string top = window->GetWidgetName();
  // The entry is found by its label, so the window must have made one named "Exit" before this
  // runs.
  window->Call({ menu, "entryconfigure", "Exit", "-command", "::ostrel::menuQuit" });
  window->Call({ "wm", "protocol", top, "WM_DELETE_WINDOW", "::ostrel::menuQuit" });
  // The keys: Ctrl+S saves into the scene's own file (asking for one only
  // when the scene has none), which the entry, asking always, cannot.
  const char* const keys[][4] = {
    { "Open Scene...", "Ctrl+O", "<Control-Key-o>", "::ostrel::menuOpenScene" },
    { "Save Scene...", "Ctrl+S", "<Control-Key-s>", "::ostrel::menuSave" },
    { "Exit", "Ctrl+Q", "<Control-Key-q>", "::ostrel::menuQuit" },
  };
  // The labels here must match those inserted above, since entryconfigure looks the entry up by
  // its text. The binding sits on the toplevel, which Tk's default bindtags include for the
  // widgets inside it.
  for (const auto& k : keys)
  {
    window->Call({ menu, "entryconfigure", k[0], "-accelerator", k[1] });
    window->Call({ "bind", top, k[2], k[3] });
  }
  // Drops what the calls above left behind, so that it does not show up as the result of whatever
  // script runs next.
  Tcl_ResetResult(interp);

  // The scene as saved or opened is unchanged; what changes it after that
  // is noted (transform nodes, which trackers move all the time, aside).
  this->ChangeObserver->SetClientData(this);
  // One callback serves the scene and all nodes; SceneChanged tells them apart by caller and
  // event.
  this->ChangeObserver->SetCallback(&vtkOstrelFileActions::SceneChanged);
  this->Scene->AddObserver(vtkCommand::ModifiedEvent, this->ChangeObserver);
  this->Scene->AddObserver(vtkXDOCScene::NodeAddedEvent, this->ChangeObserver);
  this->Scene->AddObserver(vtkXDOCScene::NodeRemovedEvent, this->ChangeObserver);
  this->Scene->AddObserver(vtkXDOCScene::SceneClosedEvent, this->ChangeObserver);
  // Nodes that were in the scene before now will send no NodeAddedEvent to this observer, so they
  // are taken up one by one.
  for (int i = 0; i < this->Scene->GetNumberOfNodes(); ++i)
  {
    this->ObserveNode(this->Scene->GetNthNode(i));
  }
  // Comes last, so that whatever happened to the scene during set-up does not count as an unsaved
  // change.
  this->SetSceneChanged(false);
}

void vtkOstrelFileActions::ObserveNode(vtkXDOCNode* node)
{
  if (!node || vtkXDOCTransformNode::SafeDownCast(node))
  {
    return;
  }
  // A node must have one entry only: a second would add a second observer and so a second call per
  // change. The search is linear in the number of observed nodes.
  for (const auto& observed : this->ObservedNodes)
  {
    if (observed.first == node)
    {
      return;
    }
  }
  // The tag is stored because ForgetNode has to take the observer off this one node while the same
  // command goes on watching the others. The weak pointer keeps the list from holding a removed
  // node alive.
  unsigned long tag = node->AddObserver(vtkCommand::ModifiedEvent, this->ChangeObserver);
  this->ObservedNodes.emplace_back(vtkWeakPointer<vtkXDOCNode>(node), tag);
}

void vtkOstrelFileActions::ForgetNode(vtkXDOCNode* node)
{
  for (auto it = this->ObservedNodes.begin(); it != this->ObservedNodes.end();)
  {
    if (!it->first || it->first == node)
    {
      if (it->first)
      {
        it->first->RemoveObserver(it->second);
      }
      // Erasing moves the later entries up and invalidates the iterator, so the loop goes on from
      // the one returned and advances only when nothing was erased.
      it = this->ObservedNodes.erase(it);
    }
    else
    {
      ++it;
    }
  }
}

// Keeps the node list and the file name in step with the scene, then sets the flag for any event
// that arrives. Adding or removing a transform node counts as a change too; only its own
// modifications are not observed.
void vtkOstrelFileActions::SceneChanged(vtkObject* caller, unsigned long event, void* cd, void* callData)
{
  auto* self = static_cast<vtkOstrelFileActions*>(cd);
  if (caller == self->Scene && event == vtkXDOCScene::SceneClosedEvent)
  {
    // An emptied scene no longer belongs to its file: with the name gone, menuSave asks for one
    // instead of writing over the old file.
    self->SceneFile.clear();
  }
  else if (caller == self->Scene && event == vtkXDOCScene::NodeAddedEvent)
  {
    // For the added and removed events the call data is the node itself.
    self->ObserveNode(static_cast<vtkXDOCNode*>(callData));
  }
  else if (caller == self->Scene && event == vtkXDOCScene::NodeRemovedEvent)
  {
    self->ForgetNode(static_cast<vtkXDOCNode*>(callData));
  }
  self->Changed = true;
}

void vtkOstrelFileActions::SetSceneChanged(bool changed)
{
  this->Changed = changed;
}

int vtkOstrelFileActions::SceneChangedCommand(ClientData cd, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
  auto* self = static_cast<vtkOstrelFileActions*>(cd);
  int changed = 0;
  // Without an argument the command only reports; with one it sets the flag first, so the result
  // is the new state. A bad boolean has left its own message in the interpreter, so the usage text
  // is set only for too many words.
  if (objc > 2 || (objc == 2 && Tcl_GetBooleanFromObj(interp, objv[1], &changed) != TCL_OK))
  {
    if (objc > 2)
    {
      Tcl_WrongNumArgs(interp, 1, objv, "?changed?");
    }
    return TCL_ERROR;
  }
  if (objc == 2)
  {
    self->SetSceneChanged(changed != 0);
  }
  Tcl_SetObjResult(interp, Tcl_NewBooleanObj(self->Changed));
  return TCL_OK;
}

int vtkOstrelFileActions::SceneFileCommand(ClientData cd, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
  if (objc != 1)
  {
    Tcl_WrongNumArgs(interp, 1, objv, "");
    return TCL_ERROR;
  }
  auto* self = static_cast<vtkOstrelFileActions*>(cd);
  Tcl_SetObjResult(interp, Tcl_NewStringObj(self->SceneFile.c_str(), -1));
  return TCL_OK;
}

int vtkOstrelFileActions::OpenSceneCommand(ClientData cd, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
  auto* self = static_cast<vtkOstrelFileActions*>(cd);
  std::string file;
  if (FileArgument(interp, objc, objv, "file.xml", 2, file) != TCL_OK)
  {
    return TCL_ERROR;
  }
  vtkNew<vtkXDOCSceneXMLReader> reader;
  if (!reader->CanReadFile(file.c_str()))
  {
    return Error(interp, reader->GetErrorText());
  }
  // Must stay behind CanReadFile: from here on the old scene is gone and a failure can no longer
  // give it back.
  self->Scene->Clear();
  QuietErrors quiet(reader);
  // One step per node the reader adds (each with its data read).
  BusyProgress progress(interp, self->Window, "Opening " + vtksys::SystemTools::GetFilenameName(file) + "...");
  // Counted from the text before reading, since the progress share needs a total at the first
  // node.
  const int declared = DeclaredNodes(file);
  int added = 0;
  // A VTK callback is a plain function without captures, so the closure below travels as client
  // data and is called through this small adapter.
  vtkNew<vtkCallbackCommand> stepper;
  stepper->SetCallback([](vtkObject*, unsigned long, void* cd, void*) {
    auto* step = static_cast<std::function<void()>*>(cd);
    (*step)();
  });
  std::function<void()> step = [&]() {
    ++added;
    // With 4 nodes declared the first gives 0.25 and the fourth 1. If more are added than were
    // counted the share stays at 1, and if none were counted the bar stands at 0.5.
    progress.Step(declared > 0 ? std::min(1.0, static_cast<double>(added) / declared) : 0.5);
  };
  stepper->SetClientData(&step);
  unsigned long tag = self->Scene->AddObserver(vtkXDOCScene::NodeAddedEvent, stepper);
  bool read = reader->Read(self->Scene, file.c_str()) != 0;
  // The closure refers to locals of this function, so the observer has to go before they do; the
  // scene lives on and would call it at the next added node.
  self->Scene->RemoveObserver(tag);
  // What was read is the scene of that file, problems or not.
  self->SceneFile = file;
  // Clearing and filling the scene set the flag through SceneChanged, and clearing also emptied
  // the file name, so both are set only after the read.
  self->SetSceneChanged(false);
  if (!read)
  {
    return Error(interp, reader->GetErrorText());
  }
  Tcl_SetObjResult(interp, Tcl_NewIntObj(reader->GetNumberOfNodesRead()));
  return TCL_OK;
}

int vtkOstrelFileActions::SaveSceneCommand(ClientData cd, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
  auto* self = static_cast<vtkOstrelFileActions*>(cd);
  std::string file;
  if (FileArgument(interp, objc, objv, "file.xml", 2, file) != TCL_OK)
  {
    return TCL_ERROR;
  }
  vtkNew<vtkXDOCSceneXMLWriter> writer;
  QuietErrors quiet(writer);
  if (!writer->Write(self->Scene, file.c_str()))
  {
    return Error(interp, writer->GetErrorText());
  }
  // File name and flag change only after a successful write. menuSave relies on this: it takes a
  // cleared flag as proof that the scene was saved, and only then lets Quit or Open Scene go on.
  self->SceneFile = file;
  self->SetSceneChanged(false);
  Tcl_SetObjResult(interp, objv[1]);
  return TCL_OK;
}

int vtkOstrelFileActions::LoadModelCommand(ClientData cd, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
  auto* self = static_cast<vtkOstrelFileActions*>(cd);
  std::string file;
  if (FileArgument(interp, objc, objv, "file", 2, file) != TCL_OK)
  {
    return TCL_ERROR;
  }
  vtkNew<vtkOstrelModelsLogic> logic;
  logic->SetXDOCScene(self->Scene);
  // The logic reports its reason through an error event, so the text is caught here for the Tcl
  // error.
  LastError error(logic);
  // Undo takes the model out again; a file that fails to load adds
  // nothing, and so leaves no step.
  HistoryStep step(self->History, "Load model");
  std::uint64_t size = 0;
  std::string unused;
  // Stays null for small files. Declared after the history step, so it is destroyed first and the
  // window is released before the step ends.
  std::unique_ptr<BusyProgress> progress;
  // A file that fails this check is still handed to AddModel, which then gives the reason; the
  // text from the check is not used.
  if (vtkXDOCInputFile::Check(file, unused, &size) && size >= ProgressAbove(interp))
  {
    // Adding half a MiB before the whole-number division rounds to the nearest: 5.5 MiB reads "6
    // MB", 5.4 MiB reads "5 MB".
    progress.reset(new BusyProgress(interp, self->Window,
      "Loading " + vtksys::SystemTools::GetFilenameName(file) + " (" +
        std::to_string((size + 512 * 1024) / (1024 * 1024)) + " MB)..."));
  }
  vtkXDOCModelNode* model = logic->AddModel(file.c_str());
  // AddModel is one blocking call here, so the bar goes from 0 straight to 1.
  if (progress)
  {
    progress->Step(1);
  }
  if (!model)
  {
    // "AddModel: <reason>": the reason is what the user needs.
    const std::string prefix = "AddModel: ";
    // compare works on a text shorter than the prefix too, so any other message passes through
    // unchanged.
    return Error(
      interp, error.Text.compare(0, prefix.size(), prefix) == 0 ? error.Text.substr(prefix.size()) : error.Text);
  }
  vtkTclGetObjectFromPointer(interp, model, "vtkXDOCModelNode");
  return TCL_OK;
}

int vtkOstrelFileActions::LoadFiducialsCommand(ClientData cd, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
  auto* self = static_cast<vtkOstrelFileActions*>(cd);
  std::string file;
  if (FileArgument(interp, objc, objv, "file.csv", 2, file) != TCL_OK)
  {
    return TCL_ERROR;
  }
  vtkNew<vtkXDOCFiducialListStorageNode> storage;
  QuietErrors quiet(storage);
  storage->SetFileName(file.c_str());
  vtkNew<vtkXDOCFiducialListNode> list;
  // The list is read before it enters the scene, so a bad file changes nothing and leaves no
  // history step.
  if (!storage->ReadData(list))
  {
    return Error(interp, storage->GetErrorText());
  }
  // Drops the folder and the last extension only: "points.v2.csv" gives "points.v2".
  list->SetName(vtksys::SystemTools::GetFilenameWithoutLastExtension(file).c_str());
  HistoryStep step(self->History, "Load fiducials");
  // The storage node goes in first because its ID is needed for the list's reference; the list
  // follows with that reference set, so whoever is told of its arrival finds it complete.
  self->Scene->AddNode(storage);
  list->SetAndObserveStorageNodeID(storage->GetID());
  self->Scene->AddNode(list);
  vtkTclGetObjectFromPointer(interp, list, "vtkXDOCFiducialListNode");
  return TCL_OK;
}

int vtkOstrelFileActions::SaveFiducialsCommand(ClientData cd, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
  auto* self = static_cast<vtkOstrelFileActions*>(cd);
  std::string file;
  if (FileArgument(interp, objc, objv, "file.csv ?list?", 3, file) != TCL_OK)
  {
    return TCL_ERROR;
  }
  vtkXDOCFiducialListNode* list = nullptr;
  if (objc == 3)
  {
    const char* which = Tcl_GetString(objv[2]);
    // The word is tried as a node ID first and as a Tcl name second, so an ID wins when both
    // exist.
    list = vtkXDOCFiducialListNode::SafeDownCast(self->Scene->GetNodeByID(which));
    Tcl_CmdInfo info;
    // VTK objects are commands in Tcl, so a word that is no command cannot name one and is not
    // looked up.
    if (!list && Tcl_GetCommandInfo(interp, which, &info))
    {
      int failed = 0;
      list = static_cast<vtkXDOCFiducialListNode*>(
        vtkTclGetPointerFromObject(which, "vtkXDOCFiducialListNode", interp, failed));
      // Clears what the lookup may have left in the result; success is judged by the pointer
      // alone, in the test below.
      Tcl_ResetResult(interp);
    }
    if (!list)
    {
      return Error(interp, std::string("no fiducial list \"") + which + "\"");
    }
  }
  else
  {
    list = vtkXDOCFiducialListNode::SafeDownCast(self->Scene->GetNthNodeByClass(0, "vtkXDOCFiducialListNode"));
    if (!list)
    {
      return Error(interp, "the scene has no fiducial list");
    }
  }
  vtkNew<vtkXDOCFiducialListStorageNode> storage;
  QuietErrors quiet(storage);
  storage->SetFileName(file.c_str());
  if (!storage->WriteData(list))
  {
    return Error(interp, storage->GetErrorText());
  }
  Tcl_SetObjResult(interp, objv[1]);
  return TCL_OK;
}

int vtkOstrelFileActions::LoadVolumeCommand(ClientData cd, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
  auto* self = static_cast<vtkOstrelFileActions*>(cd);
  std::string path;
  if (FileArgument(interp, objc, objv, "path ?series?", 3, path) != TCL_OK)
  {
    return TCL_ERROR;
  }
  // Cleared before the read, so a failed load leaves no warning from an earlier volume.
  // menuLoadVolume looks at the variable after a failure too, and would otherwise show the old
  // warning over the error.
  Tcl_SetVar(interp, "::ostrel::volumeWarning", "", TCL_GLOBAL_ONLY);
  vtkNew<vtkXDOCVolumeStorageNode> storage;
  QuietErrors quiet(storage);
  storage->SetFileName(path.c_str());
  // An empty series word counts as not given.
  if (objc == 3 && *Tcl_GetString(objv[2]))
  {
    storage->SetSeries(Tcl_GetString(objv[2]));
  }
  vtkNew<vtkXDOCScalarVolumeNode> volume;
  if (!storage->ReadData(volume))
  {
    return Error(interp, storage->GetErrorText());
  }
  // Named after the file without its extensions ("head.nii.gz": "head"), or the folder.
  std::string name = vtksys::SystemTools::GetFilenameName(vtksys::SystemTools::CollapseFullPath(path));
  // The full path is worked out first so that "." or a path ending in a slash still yields the
  // folder's real name. A folder keeps its dots: "scan.01" stays "scan.01".
  if (!vtksys::SystemTools::FileIsDirectory(path))
  {
    // Cuts at the first dot, not the last. A name that begins with a dot is kept whole, since
    // cutting would leave nothing; a name without a dot is kept as well, because find then returns
    // npos.
    name = name.substr(0, name.find('.') == 0 ? name.size() : name.find('.'));
  }
  volume->SetName(name.c_str());
  vtkNew<vtkXDOCScalarVolumeDisplayNode> display;
  display->SetAutoWindowLevel(volume);
  // Opened after the read has succeeded, so that one step covers all three nodes and a failed read
  // records none.
  HistoryStep step(self->History, "Load volume");
  self->Scene->AddNode(storage);
  self->Scene->AddNode(display);
  volume->SetAndObserveStorageNodeID(storage->GetID());
  volume->SetAndObserveDisplayNodeID(display->GetID());
  // The volume goes in last, when both IDs it refers to exist and are set.
  self->Scene->AddNode(volume);
  Tcl_SetVar(interp, "::ostrel::volumeWarning", storage->GetWarningText(), TCL_GLOBAL_ONLY);
  // Gives the node's ID, where the model and fiducial commands give a Tcl name; scripts have to
  // treat the two differently.
  Tcl_SetObjResult(interp, Tcl_NewStringObj(volume->GetID(), -1));
  return TCL_OK;
}

void vtkOstrelFileActions::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}
