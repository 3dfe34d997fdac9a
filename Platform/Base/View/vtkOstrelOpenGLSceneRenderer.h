/**
 * @class vtkOstrelOpenGLSceneRenderer
 * @brief vtkOstrelSceneRenderer with VTK's OpenGL rendering, in one
 * off-screen render window shared by every view of the process; the class
 * of libOstrelSceneRenderer.so.
 */
#ifndef vtkOstrelOpenGLSceneRenderer_h
#define vtkOstrelOpenGLSceneRenderer_h

#include "vtkOstrelSceneRenderer.h"

#include <vtkNew.h>

class vtkRenderer;

class vtkOstrelOpenGLSceneRenderer : public vtkOstrelSceneRenderer
{
public:
  static vtkOstrelOpenGLSceneRenderer* New();
  vtkTypeMacro(vtkOstrelOpenGLSceneRenderer, vtkOstrelSceneRenderer);

  int Render(vtkXDOCScene* scene, int width, int height, unsigned char* rgb) override;
  void ResetView() override;
  void Rotate(double dx, double dy) override;
  void Pan(double dx, double dy) override;
  void Zoom(double factor) override;
  void GetCameraPosition(double position[3]) override;
  void GetCameraFocalPoint(double focalPoint[3]) override;
  void GetCameraViewUp(double viewUp[3]) override;

protected:
  vtkOstrelOpenGLSceneRenderer();
  ~vtkOstrelOpenGLSceneRenderer() override;

private:
  vtkOstrelOpenGLSceneRenderer(const vtkOstrelOpenGLSceneRenderer&) = delete;
  void operator=(const vtkOstrelOpenGLSceneRenderer&) = delete;

  void FrameAll(double aspect);

  vtkNew<vtkRenderer> Renderer;
  // The camera frames the scene once, then stays where the operator puts it.
  bool Framed = false;
  // Until the operator moves the camera, a canvas that changes size (as it
  // does when the window first appears) is framed again for its new shape.
  bool Moved = false;
  int FramedSize[2] = { 0, 0 };
  // The size of the last render: mouse moves are scaled by it.
  int Width = 16;
  int Height = 16;
};

#endif
