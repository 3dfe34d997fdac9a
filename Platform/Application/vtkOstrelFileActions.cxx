#include "vtkOstrelFileActions.h"

#include "vtkKWWindow.h"
#include "vtkOstrelApplicationGUI.h"
#include "vtkOstrelModelsLogic.h"
#include "vtkTclUtil.h"
#include "vtkXDOCFiducialListNode.h"
#include "vtkXDOCFiducialListStorageNode.h"
#include "vtkXDOCModelNode.h"
#include "vtkXDOCScalarVolumeDisplayNode.h"
#include "vtkXDOCScalarVolumeNode.h"
#include "vtkXDOCVolumeStorageNode.h"
#include "vtkXDOCScene.h"
#include "vtkXDOCSceneXMLReader.h"
#include "vtkXDOCSceneXMLWriter.h"

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtksys/SystemTools.hxx>

vtkStandardNewMacro(vtkOstrelFileActions);

namespace
{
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
  proc menuOpenScene {} {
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
    this->Tag = o->AddObserver(vtkCommand::ErrorEvent, this->Command);
  }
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
    this->Command->SetClientData(&this->Text);
    this->Command->SetCallback([](vtkObject*, unsigned long, void* cd, void* callData) {
      std::string text = callData ? static_cast<const char*>(callData) : "";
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
  ~LastError() { this->Object->RemoveObserver(this->Tag); }
  std::string Text;

private:
  vtkObject* Object;
  unsigned long Tag;
  vtkNew<vtkCallbackCommand> Command;
};

int Error(Tcl_Interp* interp, const std::string& message)
{
  Tcl_SetObjResult(interp, Tcl_NewStringObj(message.c_str(), -1));
  return TCL_ERROR;
}

int FileArgument(Tcl_Interp* interp, int objc, Tcl_Obj* const objv[], const char* usage, int maxArgs,
  std::string& file)
{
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

vtkOstrelFileActions::~vtkOstrelFileActions() = default;

void vtkOstrelFileActions::Install(Tcl_Interp* interp, vtkXDOCScene* scene, vtkOstrelApplicationGUI* gui)
{
  this->Scene = scene;
  Tcl_CreateObjCommand(interp, "::ostrel::openScene", &vtkOstrelFileActions::OpenSceneCommand, this, nullptr);
  Tcl_CreateObjCommand(interp, "::ostrel::saveScene", &vtkOstrelFileActions::SaveSceneCommand, this, nullptr);
  Tcl_CreateObjCommand(interp, "::ostrel::loadModel", &vtkOstrelFileActions::LoadModelCommand, this, nullptr);
  Tcl_CreateObjCommand(
    interp, "::ostrel::loadFiducials", &vtkOstrelFileActions::LoadFiducialsCommand, this, nullptr);
  Tcl_CreateObjCommand(
    interp, "::ostrel::saveFiducials", &vtkOstrelFileActions::SaveFiducialsCommand, this, nullptr);
  Tcl_CreateObjCommand(interp, "::ostrel::loadVolume", &vtkOstrelFileActions::LoadVolumeCommand, this, nullptr);
  Tcl_SetVar(interp, "::ostrel::volumeWarning", "", TCL_GLOBAL_ONLY);

  vtkKWWindow* window = gui ? gui->GetMainOstrelWindow() : nullptr;
  if (!window || Tcl_EvalEx(interp, MenuScript, -1, TCL_EVAL_GLOBAL) != TCL_OK)
  {
    return;
  }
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
    window->Call({ menu, "insert", std::to_string(index++), "command", "-label", e[0], "-command", e[1] });
  }
  window->Call({ menu, "insert", std::to_string(index), "separator" });
  Tcl_ResetResult(interp);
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
  self->Scene->Clear();
  QuietErrors quiet(reader);
  if (!reader->Read(self->Scene, file.c_str()))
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
  LastError error(logic);
  vtkXDOCModelNode* model = logic->AddModel(file.c_str());
  if (!model)
  {
    // "AddModel: <reason>": the reason is what the user needs.
    const std::string prefix = "AddModel: ";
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
  if (!storage->ReadData(list))
  {
    return Error(interp, storage->GetErrorText());
  }
  list->SetName(vtksys::SystemTools::GetFilenameWithoutLastExtension(file).c_str());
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
    list = vtkXDOCFiducialListNode::SafeDownCast(self->Scene->GetNodeByID(which));
    Tcl_CmdInfo info;
    if (!list && Tcl_GetCommandInfo(interp, which, &info))
    {
      int failed = 0;
      list = static_cast<vtkXDOCFiducialListNode*>(
        vtkTclGetPointerFromObject(which, "vtkXDOCFiducialListNode", interp, failed));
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
  Tcl_SetVar(interp, "::ostrel::volumeWarning", "", TCL_GLOBAL_ONLY);
  vtkNew<vtkXDOCVolumeStorageNode> storage;
  QuietErrors quiet(storage);
  storage->SetFileName(path.c_str());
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
  if (!vtksys::SystemTools::FileIsDirectory(path))
  {
    name = name.substr(0, name.find('.') == 0 ? name.size() : name.find('.'));
  }
  volume->SetName(name.c_str());
  vtkNew<vtkXDOCScalarVolumeDisplayNode> display;
  display->SetAutoWindowLevel(volume);
  self->Scene->AddNode(storage);
  self->Scene->AddNode(display);
  volume->SetAndObserveStorageNodeID(storage->GetID());
  volume->SetAndObserveDisplayNodeID(display->GetID());
  self->Scene->AddNode(volume);
  Tcl_SetVar(interp, "::ostrel::volumeWarning", storage->GetWarningText(), TCL_GLOBAL_ONLY);
  Tcl_SetObjResult(interp, Tcl_NewStringObj(volume->GetID(), -1));
  return TCL_OK;
}

void vtkOstrelFileActions::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}
