/*
 * Connects the scene history with Tcl and with the main window's Edit menu. Install registers the
 * ::ostrel commands with this object as their client data, then defines the menu procedures and
 * builds the menu and its key bindings. A menu entry or key runs a procedure, which calls a
 * command, which reaches the history through this object. The commands keep a bare pointer to the
 * object, so it has to live as long as they can be called.
 */
#include "vtkOstrelEditActions.h"

#include "vtkKWWindow.h"
#include "vtkOstrelApplicationGUI.h"
#include "vtkXDOCSceneHistory.h"

#include <vtkObjectFactory.h>

#include <cstring>
#include <string>

vtkStandardNewMacro(vtkOstrelEditActions);

namespace
{
// The step's name is fetched before the step is made, because afterwards stepName would tell of
// the next one. The entries are addressed by position, 0 for Undo and 1 for Redo, so an entry
// inserted above them shifts these numbers.
const char* const MenuScript = R"tcl(
namespace eval ::ostrel {
  proc menuUndo {} {
    set name [::ostrel::stepName undo]
    ::ostrel::status [expr {[::ostrel::undo] ? "Undone: $name." : "Nothing to undo."}]
  }
  proc menuRedo {} {
    set name [::ostrel::stepName redo]
    ::ostrel::status [expr {[::ostrel::redo] ? "Redone: $name." : "Nothing to redo."}]
  }
  proc updateEditMenu {menu} {
    $menu entryconfigure 0 -state [expr {[::ostrel::canUndo] ? "normal" : "disabled"}]
    $menu entryconfigure 1 -state [expr {[::ostrel::canRedo] ? "normal" : "disabled"}]
  }
}
)tcl";
}

vtkOstrelEditActions::vtkOstrelEditActions() = default;

vtkOstrelEditActions::~vtkOstrelEditActions() = default;

int vtkOstrelEditActions::CanUndo()
{
  // Without a history all four of these methods answer 0, so the menu greys its entries and a key
  // press reports that there is nothing to do.
  return this->History ? this->History->CanUndo() : 0;
}

int vtkOstrelEditActions::CanRedo()
{
  return this->History ? this->History->CanRedo() : 0;
}

int vtkOstrelEditActions::Undo()
{
  return this->History ? this->History->Undo() : 0;
}

int vtkOstrelEditActions::Redo()
{
  return this->History ? this->History->Redo() : 0;
}

void vtkOstrelEditActions::Install(Tcl_Interp* interp, vtkXDOCSceneHistory* history, vtkOstrelApplicationGUI* gui)
{
  // Stored before the window is looked at, and a null is accepted. The commands therefore exist
  // without a GUI too; only the menu and the keys need a window.
  this->History = history;
  using E = vtkOstrelEditActions;
  Tcl_CreateObjCommand(interp, "::ostrel::undo", &E::StepCommand<&E::Undo>, this, nullptr);
  Tcl_CreateObjCommand(interp, "::ostrel::redo", &E::StepCommand<&E::Redo>, this, nullptr);
  Tcl_CreateObjCommand(interp, "::ostrel::canUndo", &E::StepCommand<&E::CanUndo>, this, nullptr);
  Tcl_CreateObjCommand(interp, "::ostrel::canRedo", &E::StepCommand<&E::CanRedo>, this, nullptr);
  Tcl_CreateObjCommand(interp, "::ostrel::stepName", &E::StepNameCommand, this, nullptr);

  vtkKWWindow* window = gui ? gui->GetMainOstrelWindow() : nullptr;
  if (!window || Tcl_EvalEx(interp, MenuScript, -1, TCL_EVAL_GLOBAL) != TCL_OK)
  {
    return;
  }
  const std::string menubar = window->GetMenuBarName();
  const std::string menu = menubar + ".edit";
  // The postcommand runs each time the menu is about to open, so the entry states are worked out
  // then and need no updating after every edit. Without -tearoff 0 a tear-off line would take
  // position 0.
  window->Call({ "menu", menu, "-tearoff", "0", "-postcommand", "::ostrel::updateEditMenu " + menu });
  window->Call({ menu, "add", "command", "-label", "Undo", "-accelerator", "Ctrl+Z", "-command",
    "::ostrel::menuUndo" });
  window->Call({ menu, "add", "command", "-label", "Redo", "-accelerator", "Ctrl+Shift+Z",
    "-command", "::ostrel::menuRedo" });
  // After File.
  window->Call({ menubar, "insert", "1", "cascade", "-label", "Edit", "-menu", menu });
  const std::string top = window->GetWidgetName();
  // An accelerator is only text in the menu, so the keys need bindings. Bound to the top-level
  // window, they also work when a widget inside it has the focus, as its bind tags normally
  // include that window.
  window->Call({ "bind", top, "<Control-Key-z>", "::ostrel::menuUndo" });
  // Tk reports the letter as a capital Z while Shift is held, and as a small z when Caps Lock is
  // on as well. This binding and the next cover both.
  window->Call({ "bind", top, "<Control-Key-Z>", "::ostrel::menuRedo" });
  window->Call({ "bind", top, "<Control-Shift-Key-z>", "::ostrel::menuRedo" });
  // Clears what the calls above left as the interpreter's result.
  Tcl_ResetResult(interp);
}

// The method is a template argument, so each instance is a plain function that Tcl can call, and
// one body serves all four commands.
template <int (vtkOstrelEditActions::*Step)()>
int vtkOstrelEditActions::StepCommand(ClientData cd, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
  if (objc != 1)
  {
    Tcl_WrongNumArgs(interp, 1, objv, "");
    return TCL_ERROR;
  }
  Tcl_SetObjResult(interp, Tcl_NewIntObj((static_cast<vtkOstrelEditActions*>(cd)->*Step)()));
  return TCL_OK;
}

// ::ostrel::stepName undo|redo: the name of the step that would be undone or redone.
int vtkOstrelEditActions::StepNameCommand(ClientData cd, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
  // A wrong number of words becomes an empty text, which fails the comparison below and gives the
  // same usage message as a wrong word.
  const char* which = objc == 2 ? Tcl_GetString(objv[1]) : "";
  if (std::strcmp(which, "undo") != 0 && std::strcmp(which, "redo") != 0)
  {
    Tcl_WrongNumArgs(interp, 1, objv, "undo|redo");
    return TCL_ERROR;
  }
  vtkXDOCSceneHistory* history = static_cast<vtkOstrelEditActions*>(cd)->History;
  // After the check above the first letter is enough to tell the two words apart. Without a
  // history the name is empty.
  const char* name = !history ? "" : (which[0] == 'u' ? history->GetUndoName() : history->GetRedoName());
  Tcl_SetObjResult(interp, Tcl_NewStringObj(name, -1));
  return TCL_OK;
}

void vtkOstrelEditActions::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "History: " << this->History << "\n";
}
