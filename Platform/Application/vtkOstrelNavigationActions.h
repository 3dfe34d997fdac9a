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
 * registration (patient to image), the tracker's tools are put into image
 * space. The matrix is copied into a transform node of the host's,
 * "Patient to Image (tracker)", and every tool's transform node (one per
 * device of the Tracker's stream) and the locator model's transform node
 * are placed under it. The volume, the image fiducials and the models stay
 * where they are: the probe's tip lies on the image where it lies on the
 * patient, and following the locator shows the slices through it. A later
 * fit replaces the matrix; tools the tracker reports after it are placed
 * when "Follow locator" finds them. The Tcl command ::ostrel::trackerToImage
 * applies the rule now (what a fit does), ::ostrel::sliceviews names the views.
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
   * loaded): each fit puts the tracker into image space (see the class comment).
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
