/**
 * @class vtkOstrelFileActions
 * @brief The host's file actions: scene, model and fiducial files, for
 * scripts (Tcl commands in ::ostrel) and for the operator (the File menu).
 *
 * Commands (each a Tcl error with the reason in words on failure):
 * - `::ostrel::openScene file`: replaces the scene by the scene file's
 *   nodes and returns how many were read. A file that cannot be opened or
 *   is no scene file leaves the scene as it was; a scene file with problems
 *   keeps what could be read, and the error lists the problems.
 * - `::ostrel::saveScene file`: saves the scene, data files beside it;
 *   returns the file.
 * - `::ostrel::loadModel file`: adds the model (with display and storage
 *   nodes) and returns its Tcl name.
 * - `::ostrel::loadFiducials file`: adds a fiducial list named after the
 *   file, with a fiducial storage node, and returns its Tcl name.
 * - `::ostrel::saveFiducials file ?list?`: writes the fiducial list (a Tcl
 *   name or a node ID; by default the scene's first fiducial list) as CSV;
 *   returns the file.
 * - `::ostrel::loadVolume path ?series?`: reads a volume file (.nii,
 *   .nii.gz, .nrrd, .nhdr, .mha, .mhd) or a folder of DICOM files (the
 *   series of that Series Instance UID, by default the largest) and adds a
 *   scalar volume node with display and storage nodes, named after the
 *   file or folder; returns the volume node's ID. What the reader warned
 *   about (other series in the folder, gantry tilt) is left in the variable
 *   ::ostrel::volumeWarning (empty when nothing). A volume that cannot be
 *   read adds nothing.
 *
 * - `::ostrel::sceneChanged ?changed?`: whether the scene changed since
 *   it was opened or saved (node set, or a node other than a transform).
 * - `::ostrel::sceneFile`: the file the scene was last opened from or
 *   saved to ("" before, and once the scene is cleared).
 * Loading a model, a fiducial list or a volume is one step of the scene
 * history given by SetSceneHistory (Edit > Undo takes it out again). Opening
 * a scene, and loading a model of ::ostrel::progressAbove bytes or more
 * (4 MiB unless set), shows a progress bar in the status bar (a step per
 * node the scene reader adds), the busy pointer, and keeps the window
 * painted between steps.
 *
 * The File menu gets "Open Scene..." (Ctrl+O), "Save Scene..." (the key
 * Ctrl+S saves into the scene's file, and asks only when it has none),
 * "Load Model...", "Load Fiducials...", "Save Fiducials..." and "Load
 * Volume..." before its Exit entry (Ctrl+Q).
 * Each asks for a file with Tk's file dialogs (tk_getOpenFile,
 * tk_getSaveFile), runs the command, and shows the outcome in the status
 * bar; a failure is also shown in a message box (tk_messageBox). Exit, the
 * window's close button and Open Scene ask "Save changes to the scene?"
 * (Save / Discard / Cancel) while the scene has unsaved changes.
 * "Load Volume..." asks for a volume file; a file of any other name is
 * taken as one slice of a DICOM series, and its folder is read.
 */
#ifndef vtkOstrelFileActions_h
#define vtkOstrelFileActions_h

#include <vtkCallbackCommand.h>
#include <vtkNew.h>
#include <vtkObject.h>
#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>

#include <tcl.h>

#include <string>
#include <utility>
#include <vector>

class vtkKWWindow;
class vtkOstrelApplicationGUI;
class vtkXDOCNode;
class vtkXDOCScene;
class vtkXDOCSceneHistory;

class vtkOstrelFileActions : public vtkObject
{
public:
  static vtkOstrelFileActions* New();
  vtkTypeMacro(vtkOstrelFileActions, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /**
   * Creates the commands in @a interp and the File menu entries of
   * @a gui's main window. The actions hold a reference to @a scene; they
   * must outlive the commands (the host deletes the interpreter first).
   */
  void Install(Tcl_Interp* interp, vtkXDOCScene* scene, vtkOstrelApplicationGUI* gui);
  /** The history that loading records its steps in (not counted). */
  void SetSceneHistory(vtkXDOCSceneHistory* history) { this->History = history; }

  /** Whether the scene changed since it was opened or saved (the host clears it at start). */
  void SetSceneChanged(bool changed);
  bool GetSceneChanged() { return this->Changed; }

protected:
  vtkOstrelFileActions();
  ~vtkOstrelFileActions() override;

  static int OpenSceneCommand(ClientData cd, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);
  static int SaveSceneCommand(ClientData cd, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);
  static int LoadModelCommand(ClientData cd, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);
  static int LoadFiducialsCommand(ClientData cd, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);
  static int SaveFiducialsCommand(ClientData cd, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);
  static int LoadVolumeCommand(ClientData cd, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);
  static int SceneChangedCommand(ClientData cd, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);
  static int SceneFileCommand(ClientData cd, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);

  static void SceneChanged(vtkObject* caller, unsigned long event, void* cd, void* callData);
  void ObserveNode(vtkXDOCNode* node);
  /** Stops observing @a node, and every node that is gone (null: only those). */
  void ForgetNode(vtkXDOCNode* node);

  vtkSmartPointer<vtkXDOCScene> Scene; ///< counted: the commands may outlive the host's reference
  vtkWeakPointer<vtkKWWindow> Window; ///< the main window, for progress
  vtkWeakPointer<vtkXDOCSceneHistory> History;
  vtkNew<vtkCallbackCommand> ChangeObserver;
  std::vector<std::pair<vtkWeakPointer<vtkXDOCNode>, unsigned long>> ObservedNodes;
  std::string SceneFile;
  bool Changed = false;

private:
  vtkOstrelFileActions(const vtkOstrelFileActions&) = delete;
  void operator=(const vtkOstrelFileActions&) = delete;
};

#endif
