/*
 * Turns a scene into a top-down RGB buffer. Render rebuilds the props from the scene's models and
 * fiducial lists, aims the camera again when the number of objects drawn has changed, renders in a
 * window shared by the process and copies the pixels out with their rows flipped. The renderer and
 * its camera last between calls, the props do not. The C functions at the end offer creation,
 * rendering and deletion through an opaque pointer.
 */
#include "vtkOstrelSceneRenderer.h"

#include "vtkXDOCDisplayNode.h"
#include "vtkXDOCFiducialListNode.h"
#include "vtkXDOCModelNode.h"
#include "vtkXDOCScene.h"
#include "vtkXDOCTransformNode.h"

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkGlyph3D.h>
#include <vtkMatrix4x4.h>
#include <vtkObjectFactory.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSphereSource.h>
#include <vtkUnsignedCharArray.h>

#include <algorithm>
#include <cstdlib>

vtkStandardNewMacro(vtkOstrelSceneRenderer);

namespace
{
// Colours of the fiducial lists, in scene order.
const double ListColours[][3] = { { 1.0, 0.85, 0.1 }, { 0.2, 0.9, 0.3 }, { 1.0, 0.4, 0.8 },
  { 0.3, 0.8, 1.0 } };

// One off-screen render window for the whole process, made on first use and
// never destroyed: closing its display would unload the GL driver while the
// process still runs, and leak checkers could then no longer tell the
// driver's own allocations from ours.
vtkRenderWindow* SharedWindow()
{
  static vtkRenderWindow* window = [] {
    vtkRenderWindow* w = vtkRenderWindow::New();
    w->SetOffScreenRendering(1);
    return w;
  }();
  return window;
}
}

vtkOstrelSceneRenderer::vtkOstrelSceneRenderer()
{
  this->Renderer->SetBackground(0.11, 0.13, 0.17);
  this->Renderer->SetBackground2(0.27, 0.31, 0.38);
  this->Renderer->GradientBackgroundOn();
}

vtkOstrelSceneRenderer::~vtkOstrelSceneRenderer() = default;

int vtkOstrelSceneRenderer::Render(vtkXDOCScene* scene, int width, int height, unsigned char* rgb)
{
  // Starting from no props means that nodes removed, hidden or changed since the last call need no
  // tracking. The camera belongs to the renderer and is not touched by this.
  this->Renderer->RemoveAllViewProps();
  int drawn = 0;
  if (scene)
  {
    const int models = scene->GetNumberOfNodesByClass("vtkXDOCModelNode");
    for (int i = 0; i < models; ++i)
    {
      auto* model = vtkXDOCModelNode::SafeDownCast(scene->GetNthNodeByClass(i, "vtkXDOCModelNode"));
      vtkXDOCDisplayNode* display = model ? model->GetNthDisplayNode(0) : nullptr;
      // The display is null whenever the model is, so the first test also guards the
      // model->GetPolyData() call. A model's first display node alone decides whether it is shown.
      if (!display || !display->GetVisibility() || !model->GetPolyData())
      {
        continue;
      }
      vtkNew<vtkPolyDataMapper> mapper;
      mapper->SetInputData(model->GetPolyData());
      vtkNew<vtkActor> actor;
      actor->SetMapper(mapper);
      actor->GetProperty()->SetColor(display->GetColor());
      if (const char* opacity = display->GetAttribute("ViewOpacity"))
      {
        actor->GetProperty()->SetOpacity(std::atof(opacity));
      }
      vtkNew<vtkMatrix4x4> toWorld;
      vtkXDOCTransformNode* parent = model->GetParentTransformNode();
      // Without a parent, or when the parent gives no matrix to world, the model is drawn in its
      // own coordinates.
      if (parent && parent->GetMatrixTransformToWorld(toWorld))
      {
        actor->SetUserMatrix(toWorld);
      }
      this->Renderer->AddActor(actor);
      ++drawn;
    }
    const int lists = scene->GetNumberOfNodesByClass("vtkXDOCFiducialListNode");
    for (int i = 0; i < lists; ++i)
    {
      auto* list = vtkXDOCFiducialListNode::SafeDownCast(
        scene->GetNthNodeByClass(i, "vtkXDOCFiducialListNode"));
      vtkNew<vtkPoints> points;
      for (int p = 0; list && p < list->GetNumberOfFiducials(); ++p)
      {
        if (list->GetNthFiducialVisibility(p))
        {
          const float* xyz = list->GetNthFiducialXYZ(p);
          points->InsertNextPoint(xyz[0], xyz[1], xyz[2]);
        }
      }
      // A failed cast ends here too, since the loop above then adds no points. Lists skipped here
      // are not counted as drawn.
      if (points->GetNumberOfPoints() == 0)
      {
        continue;
      }
      vtkNew<vtkPolyData> centres;
      centres->SetPoints(points);
      vtkNew<vtkSphereSource> sphere;
      sphere->SetRadius(3.5);
      vtkNew<vtkGlyph3D> glyphs;
      glyphs->SetInputData(centres);
      glyphs->SetSourceConnection(sphere->GetOutputPort());
      vtkNew<vtkPolyDataMapper> mapper;
      mapper->SetInputConnection(glyphs->GetOutputPort());
      vtkNew<vtkActor> actor;
      actor->SetMapper(mapper);
      // The index counts skipped lists too, so a list keeps its colour when another is hidden:
      // list 5 takes colour 5 % 4 = 1.
      actor->GetProperty()->SetColor(const_cast<double*>(ListColours[i % 4]));
      this->Renderer->AddActor(actor);
      ++drawn;
    }
  }
  if (drawn != this->LastDrawn)
  {
    // Something appeared or went: frame everything again.
    vtkCamera* camera = this->Renderer->GetActiveCamera();
    // Gives the direction of view; ResetCamera keeps that direction and sets the distance from the
    // bounds of the visible props.
    camera->SetPosition(0, -1, 0.35);
    camera->SetFocalPoint(0, 0, 0);
    camera->SetViewUp(0, 0, 1);
    this->Renderer->ResetCamera();
    camera->Zoom(1.3);
    this->LastDrawn = drawn;
  }
  vtkRenderWindow* window = SharedWindow();
  // The renderer is in the shared window just for this call; left there, it would be drawn along
  // with the next instance's picture.
  window->AddRenderer(this->Renderer);
  window->SetSize(width, height);
  window->Render();
  vtkNew<vtkUnsignedCharArray> pixels;
  // Both corners are inclusive: 640 x 480 reads columns 0 to 639 and rows 0 to 479.
  window->GetPixelData(0, 0, width - 1, height - 1, 0, pixels);
  window->RemoveRenderer(this->Renderer);
  // VTK's rows run bottom-up; Tk's top-down.
  const unsigned char* src = pixels->GetPointer(0);
  for (int y = 0; y < height; ++y)
  {
    // With height 3, y = 0 copies source row 2 and y = 2 copies row 0. The casts make the products
    // size_t before they can overflow an int.
    std::copy(src + static_cast<size_t>(height - 1 - y) * width * 3,
      src + static_cast<size_t>(height - y) * width * 3,
      rgb + static_cast<size_t>(y) * width * 3);
  }
  return drawn;
}

extern "C"
{
  void* vtkOstrelSceneRendererCreate()
  {
    // The caller owns the one reference and ends it with vtkOstrelSceneRendererDelete.
    return vtkOstrelSceneRenderer::New();
  }

  int vtkOstrelSceneRendererRender(
    void* renderer, vtkXDOCScene* scene, int width, int height, unsigned char* rgb)
  {
    return static_cast<vtkOstrelSceneRenderer*>(renderer)->Render(scene, width, height, rgb);
  }

  void vtkOstrelSceneRendererDelete(void* renderer)
  {
    static_cast<vtkOstrelSceneRenderer*>(renderer)->Delete();
  }
}
