/**
 * @class vtkOstrelEditActions
 * @brief The host's Edit menu: Undo and Redo over the scene's history of
 * operator changes.
 *
 * The history (vtkXDOCSceneHistory, kept by the application logic) holds
 * one step per operator change: a model or a fiducial list loaded, a
 * fiducial added, moved, edited or deleted, a list made, renamed or
 * deleted. Undo puts the nodes of the last step back as they were (what
 * they hold and whether the scene holds them), Redo does the step again;
 * a new change ends what could be redone.
 *
 * Commands: `::ostrel::undo` and `::ostrel::redo` (1 when they changed the
 * scene, else 0), `::ostrel::canUndo` and `::ostrel::canRedo`. The Edit
 * menu, after File, has "Undo" (Ctrl+Z) and "Redo" (Ctrl+Shift+Z), enabled
 * when there is something to undo or redo; the keys work anywhere in the
 * main window. The status bar names the step undone or redone ("Undone:
 * Load model.").
 */
#ifndef vtkOstrelEditActions_h
#define vtkOstrelEditActions_h

#include <vtkObject.h>
#include <vtkWeakPointer.h>

#include <tcl.h>

class vtkOstrelApplicationGUI;
class vtkXDOCSceneHistory;

class vtkOstrelEditActions : public vtkObject
{
public:
  static vtkOstrelEditActions* New();
  vtkTypeMacro(vtkOstrelEditActions, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /** Creates the commands in @a interp and the Edit menu of @a gui's main window. */
  void Install(Tcl_Interp* interp, vtkXDOCSceneHistory* history, vtkOstrelApplicationGUI* gui);

  /** One step back or forward; 1 when the scene changed. */
  int Undo();
  int Redo();
  int CanUndo();
  int CanRedo();

protected:
  vtkOstrelEditActions();
  ~vtkOstrelEditActions() override;

  /** A Tcl command without arguments whose result is what @a Step answers. */
  template <int (vtkOstrelEditActions::*Step)()>
  static int StepCommand(ClientData cd, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);
  static int StepNameCommand(ClientData cd, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);

  vtkWeakPointer<vtkXDOCSceneHistory> History;

private:
  vtkOstrelEditActions(const vtkOstrelEditActions&) = delete;
  void operator=(const vtkOstrelEditActions&) = delete;
};

#endif
