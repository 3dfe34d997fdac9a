/**
 * @class vtkOstrelEditActions
 * @brief The host's Edit menu: Undo and Redo of the operator's changes.
 *
 * The steps are those of the application logic's scene history
 * (vtkOstrelApplicationLogic::GetSceneHistory, vtkXDOCSceneHistory): every
 * module that changes nodes for the operator records its steps there, and
 * the host's own file actions do too (loading a model or a fiducial list).
 * Undo puts the nodes of the last step back as they were, Redo does the
 * step again; a new step drops what could be redone.
 *
 * Commands: `::ostrel::undo` and `::ostrel::redo` (1 when they changed the
 * scene, else 0), `::ostrel::canUndo` and `::ostrel::canRedo`. The Edit
 * menu, after File, has "Undo" (Ctrl+Z) and "Redo" (Ctrl+Shift+Z), enabled
 * when there is something to undo or redo; the keys work anywhere in the
 * main window, and the status bar names the step.
 */
#ifndef vtkOstrelEditActions_h
#define vtkOstrelEditActions_h

#include <vtkObject.h>
#include <vtkWeakPointer.h>

#include <tcl.h>

class vtkOstrelApplicationGUI;
class vtkOstrelApplicationLogic;
class vtkXDOCSceneHistory;

class vtkOstrelEditActions : public vtkObject
{
public:
  static vtkOstrelEditActions* New();
  vtkTypeMacro(vtkOstrelEditActions, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /** Creates the commands in @a interp and the Edit menu of @a gui's main window. */
  void Install(Tcl_Interp* interp, vtkOstrelApplicationLogic* logic, vtkOstrelApplicationGUI* gui);

  /** One step back or forward; 1 when the scene changed. */
  int Undo();
  int Redo();
  int CanUndo();
  int CanRedo();

protected:
  vtkOstrelEditActions();
  ~vtkOstrelEditActions() override;

  /** The history of the application logic's scene, or null. */
  vtkXDOCSceneHistory* History();

  /** A Tcl command without arguments whose result is what @a Step answers. */
  template <int (vtkOstrelEditActions::*Step)()>
  static int StepCommand(ClientData cd, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);
  static int StepNameCommand(ClientData cd, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);

  vtkWeakPointer<vtkOstrelApplicationLogic> Logic;

private:
  vtkOstrelEditActions(const vtkOstrelEditActions&) = delete;
  void operator=(const vtkOstrelEditActions&) = delete;
};

#endif
