#include "vtkOstrelEditActions.h"

#include "vtkKWWindow.h"
#include "vtkOstrelApplicationGUI.h"
#include "vtkXDOCNode.h"
#include "vtkXDOCScene.h"

#include <vtkObjectFactory.h>

#include <algorithm>
#include <string>

vtkStandardNewMacro(vtkOstrelEditActions);

namespace
{
const char* const MenuScript = R"tcl(
namespace eval ::ostrel {
  proc menuUndo {} {
    ::ostrel::status [expr {[::ostrel::undo] ? "Undone." : "Nothing to undo."}]
  }
  proc menuRedo {} {
    ::ostrel::status [expr {[::ostrel::redo] ? "Redone." : "Nothing to redo."}]
  }
  proc updateEditMenu {menu} {
    $menu entryconfigure 0 -state [expr {[::ostrel::canUndo] ? "normal" : "disabled"}]
    $menu entryconfigure 1 -state [expr {[::ostrel::canRedo] ? "normal" : "disabled"}]
  }
}
)tcl";

bool Contains(const std::vector<vtkSmartPointer<vtkXDOCNode>>& set, vtkXDOCNode* node)
{
  return std::find(set.begin(), set.end(), node) != set.end();
}

}

vtkOstrelEditActions::vtkOstrelEditActions() = default;

vtkOstrelEditActions::~vtkOstrelEditActions() = default;

vtkOstrelEditActions::NodeSet vtkOstrelEditActions::CurrentNodes()
{
  NodeSet nodes;
  for (int i = 0; this->Scene && i < this->Scene->GetNumberOfNodes(); ++i)
  {
    nodes.emplace_back(this->Scene->GetNthNode(i));
  }
  return nodes;
}

int vtkOstrelEditActions::CanUndo()
{
  return this->Scene && this->Scene->GetNumberOfUndoLevels() > 0 ? 1 : 0;
}

int vtkOstrelEditActions::CanRedo()
{
  // A change of the node set after the last step starts a new history.
  if (!this->RedoSets.empty() && this->CurrentNodes() != this->LeftByLastStep)
  {
    this->RedoSets.clear();
  }
  return this->RedoSets.empty() ? 0 : 1;
}

int vtkOstrelEditActions::Undo()
{
  if (!this->CanUndo())
  {
    return 0;
  }
  this->CanRedo(); // drops a redo history that no longer applies
  NodeSet before = this->CurrentNodes();
  // A point that holds the node set as it is (a load that failed after it
  // was recorded) is passed over.
  do
  {
    this->Scene->Undo();
    this->LeftByLastStep = this->CurrentNodes();
  } while (this->LeftByLastStep == before && this->Scene->GetNumberOfUndoLevels() > 0);
  if (this->LeftByLastStep == before)
  {
    return 0;
  }
  this->RedoSets.push_back(before);
  return 1;
}

int vtkOstrelEditActions::Redo()
{
  if (!this->CanRedo())
  {
    return 0;
  }
  NodeSet target = this->RedoSets.back();
  this->RedoSets.pop_back();
  this->Scene->SaveStateForUndo();
  for (const auto& node : this->CurrentNodes())
  {
    if (!Contains(target, node))
    {
      this->Scene->RemoveNode(node);
    }
  }
  for (const auto& node : target)
  {
    if (!this->Scene->IsNodePresent(node))
    {
      this->Scene->AddNode(node);
    }
  }
  this->LeftByLastStep = this->CurrentNodes();
  return 1;
}

void vtkOstrelEditActions::Install(Tcl_Interp* interp, vtkXDOCScene* scene, vtkOstrelApplicationGUI* gui)
{
  this->Scene = scene;
  using E = vtkOstrelEditActions;
  Tcl_CreateObjCommand(interp, "::ostrel::undo", &E::StepCommand<&E::Undo>, this, nullptr);
  Tcl_CreateObjCommand(interp, "::ostrel::redo", &E::StepCommand<&E::Redo>, this, nullptr);
  Tcl_CreateObjCommand(interp, "::ostrel::canUndo", &E::StepCommand<&E::CanUndo>, this, nullptr);
  Tcl_CreateObjCommand(interp, "::ostrel::canRedo", &E::StepCommand<&E::CanRedo>, this, nullptr);

  vtkKWWindow* window = gui ? gui->GetMainOstrelWindow() : nullptr;
  if (!window || Tcl_EvalEx(interp, MenuScript, -1, TCL_EVAL_GLOBAL) != TCL_OK)
  {
    return;
  }
  const std::string menubar = window->GetMenuBarName();
  const std::string menu = menubar + ".edit";
  window->Call({ "menu", menu, "-tearoff", "0", "-postcommand", "::ostrel::updateEditMenu " + menu });
  window->Call({ menu, "add", "command", "-label", "Undo", "-accelerator", "Ctrl+Z", "-command",
    "::ostrel::menuUndo" });
  window->Call({ menu, "add", "command", "-label", "Redo", "-accelerator", "Ctrl+Shift+Z",
    "-command", "::ostrel::menuRedo" });
  // After File.
  window->Call({ menubar, "insert", "1", "cascade", "-label", "Edit", "-menu", menu });
  const std::string top = window->GetWidgetName();
  window->Call({ "bind", top, "<Control-Key-z>", "::ostrel::menuUndo" });
  window->Call({ "bind", top, "<Control-Key-Z>", "::ostrel::menuRedo" });
  window->Call({ "bind", top, "<Control-Shift-Key-z>", "::ostrel::menuRedo" });
  Tcl_ResetResult(interp);
}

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

void vtkOstrelEditActions::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "RedoSteps: " << this->RedoSets.size() << "\n";
}
