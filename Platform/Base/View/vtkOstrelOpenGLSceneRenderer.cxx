#include "vtkOstrelOpenGLSceneRenderer.h"

#include "vtkTclVTKSources.h"
#include "vtkXDOCDisplayNode.h"
#include "vtkXDOCFiducialListNode.h"
#include "vtkXDOCModelNode.h"
#include "vtkXDOCScene.h"
#include "vtkXDOCTransformNode.h"

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkGlyph3D.h>
#include <vtkMath.h>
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
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <link.h>

vtkStandardNewMacro(vtkOstrelOpenGLSceneRenderer);

namespace
{
// Colours of the fiducial lists, in scene order.
const double ListColours[][3] = { { 1.0, 0.85, 0.1 }, { 0.2, 0.9, 0.3 }, { 1.0, 0.4, 0.8 },
  { 0.3, 0.8, 1.0 } };

// What VTK's trackball camera turns a pixel of mouse motion into.
constexpr double MotionFactor = 10.0;

// The GL dispatch library unloads its vendor library (the driver) while the
// process exits, and what the driver keeps for each display then looks lost
// to a leak checker. Once a context exists, the vendor libraries loaded stay
// to the end of the process, as they would without that unloading.
void KeepGLVendorLibraries()
{
  static bool kept = false;
  if (kept)
  {
    return;
  }
  kept = true;
  std::vector<std::string> vendors;
  dl_iterate_phdr(
    [](dl_phdr_info* info, size_t, void* data) {
      const char* name = info->dlpi_name ? info->dlpi_name : "";
      const char* slash = std::strrchr(name, '/');
      const char* base = slash ? slash + 1 : name;
      if (std::strncmp(base, "libGLX_", 7) == 0)
      {
        static_cast<std::vector<std::string>*>(data)->emplace_back(name);
      }
      return 0;
    },
    &vendors);
  // Not from inside the iteration: it holds the loader's lock.
  for (const std::string& name : vendors)
  {
    dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
  }
}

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

vtkOstrelOpenGLSceneRenderer::vtkOstrelOpenGLSceneRenderer()
{
  this->Renderer->SetBackground(0.11, 0.13, 0.17);
  this->Renderer->SetBackground2(0.27, 0.31, 0.38);
  this->Renderer->GradientBackgroundOn();
}

vtkOstrelOpenGLSceneRenderer::~vtkOstrelOpenGLSceneRenderer() = default;

void vtkOstrelOpenGLSceneRenderer::FrameAll(double aspect)
{
  vtkCamera* camera = this->Renderer->GetActiveCamera();
  camera->SetViewAngle(30);
  camera->SetFocalPoint(0, 0, 0);
  camera->SetPosition(0, -1, 0.35);
  camera->SetViewUp(0, 0, 1);
  camera->OrthogonalizeViewUp();
  double bounds[6];
  this->Renderer->ComputeVisiblePropBounds(bounds);
  if (!vtkMath::AreBoundsInitialized(bounds))
  {
    this->Renderer->ResetCamera();
    return;
  }
  // The nearest camera on the default line of sight that sees every corner
  // of the bounds in both directions of the canvas (a bounding sphere, as
  // ResetCamera uses, leaves long or flat scenes small, and it ignores the
  // canvas's width).
  double direction[3], up[3], right[3];
  camera->GetDirectionOfProjection(direction);
  camera->GetViewUp(up);
  vtkMath::Cross(direction, up, right);
  vtkMath::Normalize(right);
  const double centre[3] = { (bounds[0] + bounds[1]) / 2, (bounds[2] + bounds[3]) / 2,
    (bounds[4] + bounds[5]) / 2 };
  const double tanY = 0.95 * std::tan(vtkMath::RadiansFromDegrees(camera->GetViewAngle()) / 2);
  const double tanX = tanY * aspect;
  double distance = 1e-3;
  for (int corner = 0; corner < 8; ++corner)
  {
    double v[3];
    for (int i = 0; i < 3; ++i)
    {
      v[i] = bounds[2 * i + ((corner >> i) & 1)] - centre[i];
    }
    const double depth = vtkMath::Dot(v, direction);
    distance = std::max(distance, std::abs(vtkMath::Dot(v, right)) / tanX - depth);
    distance = std::max(distance, std::abs(vtkMath::Dot(v, up)) / tanY - depth);
  }
  camera->SetFocalPoint(centre[0], centre[1], centre[2]);
  camera->SetPosition(centre[0] - distance * direction[0], centre[1] - distance * direction[1],
    centre[2] - distance * direction[2]);
}

int vtkOstrelOpenGLSceneRenderer::Render(vtkXDOCScene* scene, int width, int height, unsigned char* rgb)
{
  this->Renderer->RemoveAllViewProps();
  int drawn = 0;
  if (scene)
  {
    const int models = scene->GetNumberOfNodesByClass("vtkXDOCModelNode");
    for (int i = 0; i < models; ++i)
    {
      auto* model = vtkXDOCModelNode::SafeDownCast(scene->GetNthNodeByClass(i, "vtkXDOCModelNode"));
      vtkXDOCDisplayNode* display = model ? model->GetNthDisplayNode(0) : nullptr;
      if (!display || !display->GetVisibility() || !model->GetPolyData() ||
        !vtkTclCellsAreValid(model->GetPolyData()))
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
      actor->GetProperty()->SetColor(const_cast<double*>(ListColours[i % 4]));
      this->Renderer->AddActor(actor);
      ++drawn;
    }
  }
  this->Width = width;
  this->Height = height;
  vtkRenderWindow* window = SharedWindow();
  window->AddRenderer(this->Renderer);
  window->SetSize(width, height);
  // Framing needs the window's aspect, so it waits for the renderer to be in it.
  const bool resized = width != this->FramedSize[0] || height != this->FramedSize[1];
  if (drawn > 0 && (!this->Framed || (!this->Moved && resized)))
  {
    this->FrameAll(static_cast<double>(width) / height);
    this->Framed = true;
    this->Moved = false;
    this->FramedSize[0] = width;
    this->FramedSize[1] = height;
  }
  this->Renderer->ResetCameraClippingRange();
  window->Render();
  KeepGLVendorLibraries();
  vtkNew<vtkUnsignedCharArray> pixels;
  window->GetPixelData(0, 0, width - 1, height - 1, 0, pixels);
  window->RemoveRenderer(this->Renderer);
  // VTK's rows run bottom-up; Tk's top-down.
  const unsigned char* src = pixels->GetPointer(0);
  for (int y = 0; y < height; ++y)
  {
    std::copy(src + static_cast<size_t>(height - 1 - y) * width * 3,
      src + static_cast<size_t>(height - y) * width * 3, rgb + static_cast<size_t>(y) * width * 3);
  }
  return drawn;
}

void vtkOstrelOpenGLSceneRenderer::ResetView()
{
  this->Framed = false;
}

void vtkOstrelOpenGLSceneRenderer::Rotate(double dx, double dy)
{
  vtkCamera* camera = this->Renderer->GetActiveCamera();
  // Canvas y runs down, VTK's display y up.
  camera->Azimuth(-20.0 / this->Width * dx * MotionFactor);
  camera->Elevation(20.0 / this->Height * dy * MotionFactor);
  camera->OrthogonalizeViewUp();
  this->Moved = true;
}

void vtkOstrelOpenGLSceneRenderer::Pan(double dx, double dy)
{
  vtkCamera* camera = this->Renderer->GetActiveCamera();
  double direction[3], up[3], right[3], trueUp[3];
  camera->GetDirectionOfProjection(direction);
  camera->GetViewUp(up);
  vtkMath::Cross(direction, up, right);
  vtkMath::Normalize(right);
  vtkMath::Cross(right, direction, trueUp);
  vtkMath::Normalize(trueUp);
  // World length of one pixel at the focal point, so the scene follows the pointer.
  const double pixel = 2.0 * camera->GetDistance() *
    std::tan(vtkMath::RadiansFromDegrees(camera->GetViewAngle()) / 2.0) / this->Height;
  double focal[3], position[3];
  camera->GetFocalPoint(focal);
  camera->GetPosition(position);
  for (int i = 0; i < 3; ++i)
  {
    const double move = (-dx * right[i] + dy * trueUp[i]) * pixel;
    focal[i] += move;
    position[i] += move;
  }
  camera->SetFocalPoint(focal);
  camera->SetPosition(position);
  this->Moved = true;
}

void vtkOstrelOpenGLSceneRenderer::Zoom(double factor)
{
  this->Renderer->GetActiveCamera()->Dolly(factor);
  this->Moved = true;
}

void vtkOstrelOpenGLSceneRenderer::GetCameraPosition(double position[3])
{
  this->Renderer->GetActiveCamera()->GetPosition(position);
}

void vtkOstrelOpenGLSceneRenderer::GetCameraFocalPoint(double focalPoint[3])
{
  this->Renderer->GetActiveCamera()->GetFocalPoint(focalPoint);
}

void vtkOstrelOpenGLSceneRenderer::GetCameraViewUp(double viewUp[3])
{
  this->Renderer->GetActiveCamera()->GetViewUp(viewUp);
}

extern "C"
{
  __attribute__((visibility("default"))) vtkOstrelSceneRenderer* vtkOstrelSceneRendererNew()
  {
    return vtkOstrelOpenGLSceneRenderer::New();
  }
}
