/**
 * @class vtkOstrelSceneRenderer
 * @brief The rendering half of vtkOstrelSceneView: draws a scene off screen
 * with VTK, owns the camera, and hands back the pixels.
 *
 * The implementation lives in a library of its own,
 * libOstrelSceneRenderer.so, which the view opens (dlopen, from the folder
 * of its own library) when it first needs to draw or to move the camera, so
 * that VTK's rendering libraries and the GL driver stay out of a host that
 * has not shown its view yet. The view reaches it through these virtual
 * functions and the one C function vtkOstrelSceneRendererNew, looked up by
 * name; nothing links the library.
 *
 * What is drawn, and how the camera frames the scene and follows the mouse,
 * is what vtkOstrelSceneView's class comment says.
 */
#ifndef vtkOstrelSceneRenderer_h
#define vtkOstrelSceneRenderer_h

#include <vtkObject.h>

class vtkXDOCScene;

class vtkOstrelSceneRenderer : public vtkObject
{
public:
  vtkAbstractTypeMacro(vtkOstrelSceneRenderer, vtkObject);

  /**
   * Renders @a scene (may be null: background only) at @a width x @a height
   * into @a rgb (width * height * 3 bytes, rows top-down as Tk's photo
   * images take them), framing it first when needed. Returns the number of
   * models and fiducial lists drawn.
   */
  virtual int Render(vtkXDOCScene* scene, int width, int height, unsigned char* rgb) = 0;

  /** Frames everything again at the next render that draws something. */
  virtual void ResetView() = 0;
  /** The camera moves of vtkOstrelSceneView (canvas pixels, y down; zoom factor > 0). */
  virtual void Rotate(double dx, double dy) = 0;
  virtual void Pan(double dx, double dy) = 0;
  virtual void Zoom(double factor) = 0;
  virtual void GetCameraPosition(double position[3]) = 0;
  virtual void GetCameraFocalPoint(double focalPoint[3]) = 0;
  virtual void GetCameraViewUp(double viewUp[3]) = 0;

  /**
   * The renderer's bookkeeping, for tests and benchmarks: the props it holds
   * now (one per displayed node, hidden ones included), the props it has
   * made so far, how often a node's data was handed to its mapper anew, and
   * the frames VTK drew (a render that would show the last frame again
   * hands back its pixels without drawing).
   */
  virtual int GetNumberOfProps() = 0;
  virtual int GetNumberOfPropsMade() = 0;
  virtual int GetNumberOfDataChanges() = 0;
  virtual int GetNumberOfFramesDrawn() = 0;

protected:
  vtkOstrelSceneRenderer() = default;
  ~vtkOstrelSceneRenderer() override = default;

private:
  vtkOstrelSceneRenderer(const vtkOstrelSceneRenderer&) = delete;
  void operator=(const vtkOstrelSceneRenderer&) = delete;
};

/** The name under which libOstrelSceneRenderer.so exports its factory. */
#define VTK_OSTREL_SCENE_RENDERER_FACTORY "vtkOstrelSceneRendererNew"

extern "C"
{
  /** A new renderer (one reference, released with Delete). */
  typedef vtkOstrelSceneRenderer* (*vtkOstrelSceneRendererFactory)();
}

#endif
