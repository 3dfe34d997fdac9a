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
 * "Load Volume..." asks for a volume file; a file of any other name is
 * taken as one slice of a DICOM series, and its folder is read.
 *
 * The File menu gets "Open Scene...", "Save Scene...", "Load Model...",
 * "Load Fiducials...", "Save Fiducials..." and "Load Volume..." before its
 * Exit entry. Each asks for a file with Tk's file dialogs (tk_getOpenFile,
 * tk_getSaveFile), runs the command, and shows the outcome in the status bar; a failure is
 * also shown in a message box (tk_messageBox).
 */
#ifndef vtkOstrelFileActions_h
#define vtkOstrelFileActions_h

#include <vtkObject.h>
#include <vtkSmartPointer.h>

#include <tcl.h>

#include <string>

class vtkOstrelApplicationGUI;
class vtkXDOCScene;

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

protected:
  vtkOstrelFileActions();
  ~vtkOstrelFileActions() override;

  static int OpenSceneCommand(ClientData cd, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);
  static int SaveSceneCommand(ClientData cd, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);
  static int LoadModelCommand(ClientData cd, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);
  static int LoadFiducialsCommand(ClientData cd, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);
  static int SaveFiducialsCommand(ClientData cd, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);
  static int LoadVolumeCommand(ClientData cd, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);

  vtkSmartPointer<vtkXDOCScene> Scene; ///< counted: the commands may outlive the host's reference

private:
  vtkOstrelFileActions(const vtkOstrelFileActions&) = delete;
  void operator=(const vtkOstrelFileActions&) = delete;
};

#endif
