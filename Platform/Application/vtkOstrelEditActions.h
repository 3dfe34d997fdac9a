/**
 * @class vtkOstrelEditActions
 * @brief The host's Edit menu: Undo and Redo over the scene's undo points.
 *
 * Undo goes back to the scene's last undo point (vtkXDOCScene::Undo: the
 * node set as it was then). Redo goes forward again to the node set that
 * an Undo left, as long as nothing changed the node set since; it records
 * an undo point first, so a Redo can be undone. Both work on the set of
 * nodes only: what a node holds (a fiducial moved, a matrix changed) is
 * not part of an undo point.
 *
 * Commands: `::ostrel::undo` and `::ostrel::redo` (1 when they changed the
 * scene, else 0), `::ostrel::canUndo` and `::ostrel::canRedo`. The Edit
 * menu, after File, has "Undo" (Ctrl+Z) and "Redo" (Ctrl+Shift+Z), enabled
 * when there is something to undo or redo; the keys work anywhere in the
 * main window.
 */
#ifndef vtkOstrelEditActions_h
#define vtkOstrelEditActions_h

#include <vtkObject.h>
#include <vtkSmartPointer.h>

#include <tcl.h>

#include <vector>

class vtkOstrelApplicationGUI;
class vtkXDOCNode;
class vtkXDOCScene;

class vtkOstrelEditActions : public vtkObject
{
public:
  static vtkOstrelEditActions* New();
  vtkTypeMacro(vtkOstrelEditActions, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /** Creates the commands in @a interp and the Edit menu of @a gui's main window. */
  void Install(Tcl_Interp* interp, vtkXDOCScene* scene, vtkOstrelApplicationGUI* gui);

  /** One step back or forward; 1 when the scene changed. */
  int Undo();
  int Redo();
  int CanUndo();
  int CanRedo();

protected:
  vtkOstrelEditActions();
  ~vtkOstrelEditActions() override;

  using NodeSet = std::vector<vtkSmartPointer<vtkXDOCNode>>;
  NodeSet CurrentNodes();

  /** A Tcl command without arguments whose result is what @a Step answers. */
  template <int (vtkOstrelEditActions::*Step)()>
  static int StepCommand(ClientData cd, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);

  vtkSmartPointer<vtkXDOCScene> Scene;
  /** The node sets that Redo goes to, the next one last. */
  std::vector<NodeSet> RedoSets;
  /** The node set the last Undo or Redo left: Redo is only valid from it. */
  NodeSet LeftByLastStep;

private:
  vtkOstrelEditActions(const vtkOstrelEditActions&) = delete;
  void operator=(const vtkOstrelEditActions&) = delete;
};

#endif
