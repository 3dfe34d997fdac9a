/**
 * @class vtkOstrelSceneRenderer
 * @brief Draws a scene's visible models and fiducials off screen with VTK
 * and hands back the pixels; the rendering half of vtkOstrelSceneView.
 *
 * It lives in a library of its own (libOstrelSceneRenderer.so) that the
 * view opens on its first render, so that VTK's rendering libraries and the
 * GL driver stay out of a host that has not drawn anything yet. The view
 * reaches it through the three C functions below only.
 *
 * What is drawn is what vtkOstrelSceneView's class comment says; the camera
 * is reset whenever the number of drawn objects changes.
 */
#ifndef vtkOstrelSceneRenderer_h
#define vtkOstrelSceneRenderer_h

#include <vtkNew.h>
#include <vtkObject.h>

class vtkRenderer;
class vtkXDOCScene;

class vtkOstrelSceneRenderer : public vtkObject
{
public:
  static vtkOstrelSceneRenderer* New();
  vtkTypeMacro(vtkOstrelSceneRenderer, vtkObject);

  /**
   * Renders @a scene (may be null: background only) at @a width x @a height
   * into @a rgb (width * height * 3 bytes, rows top-down as Tk's photo
   * images take them). Returns the number of models and fiducial lists drawn.
   */
  int Render(vtkXDOCScene* scene, int width, int height, unsigned char* rgb);

protected:
  vtkOstrelSceneRenderer();
  ~vtkOstrelSceneRenderer() override;

private:
  vtkOstrelSceneRenderer(const vtkOstrelSceneRenderer&) = delete;
  void operator=(const vtkOstrelSceneRenderer&) = delete;

  vtkNew<vtkRenderer> Renderer;
  int LastDrawn = -1;
};

extern "C"
{
  /** A new renderer, released with vtkOstrelSceneRendererDelete. */
  __attribute__((visibility("default"))) void* vtkOstrelSceneRendererCreate();
  /** vtkOstrelSceneRenderer::Render on a renderer made by the above. */
  __attribute__((visibility("default"))) int vtkOstrelSceneRendererRender(
    void* renderer, vtkXDOCScene* scene, int width, int height, unsigned char* rgb);
  __attribute__((visibility("default"))) void vtkOstrelSceneRendererDelete(void* renderer);
}

#endif
