/**
 * @class vtkOstrelSceneView
 * @brief The host's 3D view: the scene's visible models and fiducials,
 * rendered by VTK off screen and shown in a Tk photo image on a canvas.
 *
 * Models are drawn with their display node's colour (and the opacity given
 * by the display node's attribute "ViewOpacity", 1 when absent), placed by
 * their parent transform (to world); models without a display node, or whose
 * display node has Visibility 0, are not drawn. Fiducials are small spheres, one colour per
 * list; points whose visibility is 0 are not drawn. The view re-renders
 * (coalesced, at most every 50 ms) when nodes are added, removed or modified,
 * and when the canvas changes size. The camera is reset whenever the set of
 * drawn objects changes.
 */
#ifndef vtkOstrelSceneView_h
#define vtkOstrelSceneView_h

#include <vtkObject.h>

#include <tcl.h>

#include <memory>
#include <string>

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

  /** Renders now (when created). */
  void Render();
  /** Asks for a render soon; several requests give one render. */
  void RequestRender();

  /** The Tk photo image the view draws into (empty before Create). */
  const char* GetImageName() { return this->ImageName.c_str(); }
  /** Number of models and fiducial lists drawn by the last render. */
  vtkGetMacro(NumberOfDrawnObjects, int);

protected:
  vtkOstrelSceneView();
  ~vtkOstrelSceneView() override;

private:
  vtkOstrelSceneView(const vtkOstrelSceneView&) = delete;
  void operator=(const vtkOstrelSceneView&) = delete;

  struct Internals;
  std::unique_ptr<Internals> Impl;
  vtkXDOCScene* XDOCScene = nullptr;
  std::string Canvas;
  std::string ImageName;
  int NumberOfDrawnObjects = 0;
};

extern "C"
{
  /** Package "OstrelSceneView": the view's Tcl command. */
  int Ostrelsceneview_Init(Tcl_Interp* interp);
  int Ostrelsceneview_SafeInit(Tcl_Interp* interp);
}

#endif
