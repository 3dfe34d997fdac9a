/**
 * @class vtkOstrelNavigationActions
 * @brief The host's navigation: the slice views of the four-up layout and
 * what the View menu's navigation entries do with them.
 *
 * Install() shows a vtkOstrelSliceViews on the application GUI's three slice
 * canvases (the host's scene, the application logic's scene history) and
 * wires the View menu's variables to it: ::ostrel::placeFiducial (the
 * views' place mode), ::ostrel::activeFiducialList (the list clicks add
 * to), ::ostrel::followLocator (the slices follow the locator device's
 * transform node: the Tracker's locator device, or its first device seen
 * when it names none; the views wait for the node while the tracker has not
 * made it yet). Loading a volume (::ostrel::loadVolume) switches the layout
 * to "Four-up".
 *
 * Registration and the image: once the Registration module has fitted a
 * registration (patient to image), the volumes are shown in patient space,
 * where the tracker is. The inverse of the fit (image to patient) is copied
 * into a transform node of the host's, "Image to Patient (registration)",
 * and every volume of the scene that lies under no transform is placed
 * under it; the slice views reslice it through that transform. So the
 * probe's tip lies on the image where it lies on the patient, and following
 * the locator shows the slices through it. The tracker's nodes stay as they
 * are, and so do fiducial lists and models (the image fiducials keep the
 * image coordinates the registration pairs; a model is brought into patient
 * space by the ShapeShift module). A later fit replaces the matrix; a
 * volume loaded after it is placed by the next fit or by the Tcl command
 * ::ostrel::imageToPatient (the number of volumes under the node).
 * ::ostrel::sliceviews names the views.
 */
#ifndef vtkOstrelNavigationActions_h
#define vtkOstrelNavigationActions_h

#include <vtkObject.h>

#include <tcl.h>

class vtkOstrelApplicationGUI;
class vtkOstrelApplicationLogic;
class vtkOstrelSliceViews;
class vtkXDOCScene;

class vtkOstrelNavigationActions : public vtkObject
{
public:
  static vtkOstrelNavigationActions* New();
  vtkTypeMacro(vtkOstrelNavigationActions, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /** Creates the slice views on @a gui's slice canvases and wires the View menu (once). */
  void Install(Tcl_Interp* interp, vtkXDOCScene* scene, vtkOstrelApplicationGUI* gui,
    vtkOstrelApplicationLogic* logic);
  /**
   * Watches the registration of the loaded modules (after the modules are
   * loaded): each fit shows the volumes in patient space (see the class comment).
   */
  void WatchRegistration();

  vtkOstrelSliceViews* GetSliceViews() { return this->SliceViews; }

protected:
  vtkOstrelNavigationActions() = default;
  ~vtkOstrelNavigationActions() override;

  vtkOstrelSliceViews* SliceViews = nullptr;
  Tcl_Interp* Interp = nullptr;

private:
  vtkOstrelNavigationActions(const vtkOstrelNavigationActions&) = delete;
  void operator=(const vtkOstrelNavigationActions&) = delete;
};

#endif
