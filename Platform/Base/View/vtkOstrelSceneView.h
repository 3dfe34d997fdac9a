/**
 * @class vtkOstrelSceneView
 * @brief The host's 3D view: the scene's visible models and fiducials,
 * rendered by VTK off screen and shown in a Tk photo image on a canvas.
 *
 * Models are drawn with their display node's colour (and the opacity given
 * by the display node's attribute "ViewOpacity", 1 when absent), placed by
 * their parent transform (to world); models without a display node, or whose
 * display node has Visibility 0, are not drawn. Fiducials are small spheres, one colour per
 * list; points whose visibility is 0 are not drawn. Models whose cells VTK
 * cannot draw (vtkTclCellsAreValid) are skipped. The view re-renders when
 * nodes are added, removed or modified: requests are coalesced into one
 * render when Tcl is next idle, however many changes one script step makes.
 *
 * The camera frames what is drawn the first time something is drawn (and
 * again after the scene was closed, or on ResetView); after that it stays
 * where the operator put it while models come, go and move. The mouse on the
 * canvas moves it as in VTK's trackball camera: left drag rotates, right drag
 * or the wheel zooms, middle drag or shift-left drag pans; the key "r" and
 * the virtual event <<ResetView>> (the View menu's "Reset view") frame
 * everything again. The view's bindings live on a bind tag of their own, so
 * the canvas's other bindings (the interactor style's) still see every event.
 *
 * VTK's rendering and the GL driver are in the renderer library
 * (vtkOstrelSceneRenderer), opened when the view first draws or moves its
 * camera. The first requested render waits for the event loop (Render draws
 * at once), and the canvas gets the image item at the first render: the
 * host's startup loads neither, and shows its main window without them.
 */
#ifndef vtkOstrelSceneView_h
#define vtkOstrelSceneView_h

#include <vtkObject.h>

#include <tcl.h>

#include <memory>
#include <string>

class vtkOstrelSceneRenderer;
class vtkXDOCScene;

class vtkOstrelSceneView : public vtkObject
{
public:
  static vtkOstrelSceneView* New();
  vtkTypeMacro(vtkOstrelSceneView, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /** The scene to show (a counted reference); its nodes are observed. */
  void SetXDOCScene(vtkXDOCScene* scene);
  vtkXDOCScene* GetXDOCScene() { return this->XDOCScene; }

  /**
   * Shows the view in the Tk canvas @a canvas of the main interpreter.
   * Returns 1, or 0 (with a VTK error) when there is no interpreter or the
   * canvas does not exist.
   */
  int Create(const char* canvas);

  /** Renders now (when created); a pending request is dropped. */
  void Render();
  /** Asks for a render when Tcl is next idle; several requests give one render. */
  void RequestRender();
  /** 1 while a render request waits for the idle time. */
  int GetRenderPending();
  /** Renders done since the view was made. */
  vtkGetMacro(NumberOfRenders, int);

  /** Frames everything drawn from the default direction, and asks for a render. */
  void ResetView();
  /**
   * The camera moves of the mouse, in canvas pixels (y down): rotation about
   * the focal point, a pan in the view plane, a zoom by a factor (> 1 nearer).
   * Each asks for a render.
   */
  void Rotate(double dx, double dy);
  void Pan(double dx, double dy);
  void Zoom(double factor);
  /** The camera: position, focal point and view up (3 doubles each). */
  void GetCameraPosition(double position[3]);
  void GetCameraFocalPoint(double focalPoint[3]);
  void GetCameraViewUp(double viewUp[3]);

  /** The bind tag of the view's mouse and key bindings (empty before Create). */
  const char* GetBindTag() { return this->BindTag.c_str(); }

  /** The Tk photo image the view draws into (empty before Create). */
  const char* GetImageName() { return this->ImageName.c_str(); }
  /** Number of models and fiducial lists drawn by the last render. */
  vtkGetMacro(NumberOfDrawnObjects, int);
  /**
   * The renderer's bookkeeping (vtkOstrelSceneRenderer): props held now,
   * props made so far, data handed to a mapper anew, frames drawn by VTK;
   * 0 before the first render.
   */
  int GetNumberOfProps();
  int GetNumberOfPropsMade();
  int GetNumberOfDataChanges();
  int GetNumberOfFramesDrawn();

protected:
  vtkOstrelSceneView();
  ~vtkOstrelSceneView() override;

private:
  vtkOstrelSceneView(const vtkOstrelSceneView&) = delete;
  void operator=(const vtkOstrelSceneView&) = delete;

  static int CommandProc(ClientData cd, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);
  /** The renderer, made (and its library opened) on first use; null, with
   * an error naming @a what, when the library cannot be opened. */
  vtkOstrelSceneRenderer* GetRenderer(const char* what);

  struct Internals;
  std::unique_ptr<Internals> Impl;
  vtkXDOCScene* XDOCScene = nullptr;
  std::string Canvas;
  std::string ImageName;
  std::string BindTag;
  int NumberOfDrawnObjects = 0;
  int NumberOfRenders = 0;
};

extern "C"
{
  /** Package "OstrelSceneView": the view's Tcl command. */
  int Ostrelsceneview_Init(Tcl_Interp* interp);
  int Ostrelsceneview_SafeInit(Tcl_Interp* interp);
}

#endif
