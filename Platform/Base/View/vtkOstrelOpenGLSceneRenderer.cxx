#include "vtkOstrelOpenGLSceneRenderer.h"

#include "vtkOstrelOffscreenWindow.h"

#include "vtkTclVTKSources.h"
#include "vtkXDOCDisplayNode.h"
#include "vtkXDOCFiducialListNode.h"
#include "vtkXDOCModelNode.h"
#include "vtkXDOCScalarVolumeDisplayNode.h"
#include "vtkXDOCScalarVolumeNode.h"
#include "vtkXDOCScene.h"
#include "vtkXDOCTransformNode.h"
#include "vtkXDOCTransformableNode.h"

#include <vtkActor.h>
#include <vtkAssembly.h>
#include <vtkCamera.h>
#include <vtkGlyph3D.h>
#include <vtkImageData.h>
#include <vtkImageProperty.h>
#include <vtkImageResliceMapper.h>
#include <vtkImageSlice.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkObjectFactory.h>
#include <vtkPlane.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkPropCollection.h>
#include <vtkProperty.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSphereSource.h>
#include <vtkUnsignedCharArray.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>


vtkStandardNewMacro(vtkOstrelOpenGLSceneRenderer);

namespace
{
// Colours of the fiducial lists, in scene order.
const double ListColours[][3] = { { 1.0, 0.85, 0.1 }, { 0.2, 0.9, 0.3 }, { 1.0, 0.4, 0.8 },
  { 0.3, 0.8, 1.0 } };

// What VTK's trackball camera turns a pixel of mouse motion into.
constexpr double MotionFactor = 10.0;

}

vtkOstrelOpenGLSceneRenderer::vtkOstrelOpenGLSceneRenderer()
{
  this->Renderer->SetBackground(0.11, 0.13, 0.17);
  this->Renderer->SetBackground2(0.27, 0.31, 0.38);
  this->Renderer->GradientBackgroundOn();
  this->Renderer->UseFXAAOn();
}

vtkOstrelOpenGLSceneRenderer::~vtkOstrelOpenGLSceneRenderer()
{
  // The shared window outlives every view: it must let go of this one's
  // renderer, and with it the GPU memory of its props.
  vtkOstrelOffscreenWindow()->RemoveRenderer(this->Renderer);
}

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

void vtkOstrelDisplayedProps::PlaceByParentTransform(vtkXDOCNode* node)
{
  vtkNew<vtkMatrix4x4> toWorld;
  auto* transformable = vtkXDOCTransformableNode::SafeDownCast(node);
  vtkXDOCTransformNode* parent = transformable ? transformable->GetParentTransformNode() : nullptr;
  if (!parent || !parent->GetMatrixTransformToWorld(toWorld))
  {
    toWorld->Identity();
  }
  vtkMatrix4x4* current = this->Prop->GetUserMatrix();
  if (!current)
  {
    if (toWorld->IsIdentity())
    {
      return;
    }
    this->Prop->SetUserMatrix(toWorld);
    return;
  }
  if (!std::equal(toWorld->GetData(), toWorld->GetData() + 16, current->GetData()))
  {
    current->DeepCopy(toWorld);
  }
}

namespace
{
/**
 * A model: its polygon data through a mapper, coloured and shown by its
 * first display node, placed by its parent transform. Data whose cells VTK
 * cannot draw is not given to the mapper.
 */
class ModelProps : public vtkOstrelDisplayedProps
{
public:
  ModelProps()
  {
    this->Actor->SetMapper(this->Mapper);
    this->Prop = this->Actor;
  }

  bool UpdateData(vtkXDOCNode* node) override
  {
    vtkPolyData* data = static_cast<vtkXDOCModelNode*>(node)->GetPolyData();
    const vtkMTimeType time = data ? data->GetMTime() : 0;
    if (data == this->Data && time == this->DataTime)
    {
      return false;
    }
    this->Data = data;
    this->DataTime = time;
    this->Drawable = data && vtkTclCellsAreValid(data);
    this->Mapper->SetInputData(this->Drawable ? data : nullptr);
    return true;
  }

  void UpdateDisplay(vtkXDOCNode* node, int) override
  {
    vtkXDOCDisplayNode* display = static_cast<vtkXDOCModelNode*>(node)->GetNthDisplayNode(0);
    this->Shown = this->Drawable && display && display->GetVisibility();
    this->Actor->SetVisibility(this->Shown);
    if (!display)
    {
      return;
    }
    vtkProperty* property = this->Actor->GetProperty();
    // The setters mark the property modified only when a value changes.
    property->SetColor(display->GetColor());
    const char* opacity = display->GetAttribute("ViewOpacity");
    property->SetOpacity(opacity ? std::atof(opacity) : 1.0);
  }

  void UpdateTransform(vtkXDOCNode* node) override { this->PlaceByParentTransform(node); }

  bool IsDrawn() override { return this->Shown; }

private:
  vtkNew<vtkActor> Actor;
  vtkNew<vtkPolyDataMapper> Mapper;
  // What the mapper was last given: the data and its modification time.
  vtkWeakPointer<vtkPolyData> Data;
  vtkMTimeType DataTime = 0;
  bool Drawable = false;
  bool Shown = false;
};

/**
 * A fiducial list: a sphere glyph at every visible point, in the colour of
 * the list's place among the scene's lists. The points are compared with
 * those drawn (a list has few), so the glyphs are made again only when one
 * of them changed.
 */
class FiducialProps : public vtkOstrelDisplayedProps
{
public:
  FiducialProps()
  {
    this->Sphere->SetRadius(3.5);
    this->Centres->SetPoints(vtkNew<vtkPoints>());
    this->Glyphs->SetInputData(this->Centres);
    this->Glyphs->SetSourceConnection(this->Sphere->GetOutputPort());
    this->Mapper->SetInputConnection(this->Glyphs->GetOutputPort());
    this->Actor->SetMapper(this->Mapper);
    this->Prop = this->Actor;
  }

  bool UpdateData(vtkXDOCNode* node) override
  {
    auto* list = static_cast<vtkXDOCFiducialListNode*>(node);
    std::vector<float> wanted;
    for (int p = 0; p < list->GetNumberOfFiducials(); ++p)
    {
      if (list->GetNthFiducialVisibility(p))
      {
        const float* xyz = list->GetNthFiducialXYZ(p);
        wanted.insert(wanted.end(), xyz, xyz + 3);
      }
    }
    if (wanted == this->Drawn)
    {
      return false;
    }
    this->Drawn.swap(wanted);
    vtkNew<vtkPoints> points;
    points->SetNumberOfPoints(static_cast<vtkIdType>(this->Drawn.size() / 3));
    for (size_t i = 0; i < this->Drawn.size(); i += 3)
    {
      points->SetPoint(static_cast<vtkIdType>(i / 3), this->Drawn[i], this->Drawn[i + 1],
        this->Drawn[i + 2]);
    }
    this->Centres->SetPoints(points);
    this->Actor->SetVisibility(!this->Drawn.empty());
    return true;
  }

  void UpdateDisplay(vtkXDOCNode*, int index) override
  {
    this->Actor->GetProperty()->SetColor(const_cast<double*>(ListColours[index % 4]));
  }

  bool IsDrawn() override { return !this->Drawn.empty(); }

private:
  vtkNew<vtkActor> Actor;
  vtkNew<vtkPolyDataMapper> Mapper;
  vtkNew<vtkGlyph3D> Glyphs;
  vtkNew<vtkSphereSource> Sphere;
  vtkNew<vtkPolyData> Centres;
  std::vector<float> Drawn; // x, y, z of every point drawn
};

/**
 * A volume's three slices as textured planes: the axial, sagittal and
 * coronal planes through the point its display node's "SlicePlanes"
 * attribute names ("x y z" in RAS; no attribute or an empty one: nothing
 * drawn), which the slice views write as their crosshair moves. VTK
 * reslices the volume on each plane through its IJK-to-world matrix (no
 * resampled copy), grey with the display node's window and level. Moving
 * the point moves the three planes; the volume's voxels are handed to the
 * mappers once.
 */
class VolumeSliceProps : public vtkOstrelDisplayedProps
{
public:
  VolumeSliceProps()
  {
    for (int axis = 0; axis < 3; ++axis)
    {
      double normal[3] = { 0, 0, 0 };
      normal[axis] = 1;
      this->Planes[axis]->SetNormal(normal);
      this->Mappers[axis]->SliceFacesCameraOff();
      this->Mappers[axis]->SliceAtFocalPointOff();
      this->Mappers[axis]->SetSlicePlane(this->Planes[axis]);
      this->Mappers[axis]->BorderOn();
      this->Slices[axis]->SetMapper(this->Mappers[axis]);
      this->Assembly->AddPart(this->Slices[axis]);
    }
    this->Assembly->SetVisibility(0);
    this->Prop = this->Assembly;
  }

  bool UpdateData(vtkXDOCNode* node) override
  {
    vtkImageData* image = static_cast<vtkXDOCScalarVolumeNode*>(node)->GetImageData();
    if (image == this->Input)
    {
      return false;
    }
    this->Input = image;
    for (auto& mapper : this->Mappers)
    {
      mapper->SetInputData(image);
    }
    return true;
  }

  void UpdateDisplay(vtkXDOCNode* node, int) override
  {
    auto* volume = static_cast<vtkXDOCScalarVolumeNode*>(node);
    auto* display = vtkXDOCScalarVolumeDisplayNode::SafeDownCast(volume->GetNthDisplayNode(0));
    const char* at = display ? display->GetAttribute("SlicePlanes") : nullptr;
    double point[3] = { 0, 0, 0 };
    std::istringstream words(at ? at : "");
    this->Shown = this->Input && (words >> point[0] >> point[1] >> point[2]) && display->GetVisibility() &&
      volume->GetIJKToWorldMatrix(this->Placement);
    this->Assembly->SetVisibility(this->Shown ? 1 : 0);
    if (!this->Shown)
    {
      return;
    }
    // What the planes show; the assembly is marked changed when it differs,
    // so the renderer draws a new frame.
    const double drawn[6] = { point[0], point[1], point[2], display->GetWindow(), display->GetLevel(),
      static_cast<double>(display->GetInterpolate()) };
    if (std::equal(drawn, drawn + 6, this->Drawn))
    {
      return;
    }
    std::copy_n(drawn, 6, this->Drawn);
    this->Assembly->Modified();
    for (int axis = 0; axis < 3; ++axis)
    {
      this->Planes[axis]->SetOrigin(point);
      vtkImageProperty* property = this->Slices[axis]->GetProperty();
      property->SetColorWindow(display->GetWindow() > 0 ? display->GetWindow() : 1e-6);
      property->SetColorLevel(display->GetLevel());
      if (display->GetInterpolate())
      {
        property->SetInterpolationTypeToLinear();
      }
      else
      {
        property->SetInterpolationTypeToNearest();
      }
    }
  }

  // The voxels' placement: IJK to world, parent transforms included, on
  // every slice (the planes stay in world coordinates).
  void UpdateTransform(vtkXDOCNode*) override
  {
    for (auto& slice : this->Slices)
    {
      vtkMatrix4x4* current = slice->GetUserMatrix();
      if (!current || !std::equal(current->GetData(), current->GetData() + 16, this->Placement->GetData()))
      {
        vtkNew<vtkMatrix4x4> copy;
        copy->DeepCopy(this->Placement);
        slice->SetUserMatrix(copy);
      }
    }
  }

  bool IsDrawn() override { return this->Shown; }

private:
  vtkNew<vtkAssembly> Assembly;
  vtkNew<vtkImageSlice> Slices[3];
  vtkNew<vtkImageResliceMapper> Mappers[3];
  vtkNew<vtkPlane> Planes[3];
  vtkNew<vtkMatrix4x4> Placement;
  vtkWeakPointer<vtkImageData> Input;
  bool Shown = false;
  double Drawn[6] = { NAN, NAN, NAN, NAN, NAN, NAN };
};

/** The kinds of displayed nodes: the scene class each draws, in drawing order. */
struct DisplayedKind
{
  const char* NodeClass;
  std::unique_ptr<vtkOstrelDisplayedProps> (*Make)();
};

template <typename Props>
std::unique_ptr<vtkOstrelDisplayedProps> MakeProps()
{
  return std::make_unique<Props>();
}

const DisplayedKind DisplayedKinds[] = {
  { "vtkXDOCModelNode", &MakeProps<ModelProps> },
  { "vtkXDOCFiducialListNode", &MakeProps<FiducialProps> },
  { "vtkXDOCScalarVolumeNode", &MakeProps<VolumeSliceProps> },
};
constexpr int NumberOfKinds = sizeof(DisplayedKinds) / sizeof(DisplayedKinds[0]);
}

int vtkOstrelOpenGLSceneRenderer::UpdateProps(vtkXDOCScene* scene)
{
  const unsigned long render = ++this->Renders;
  int drawn = 0;
  int index[NumberOfKinds] = {};
  const int nodes = scene ? scene->GetNumberOfNodes() : 0;
  for (int n = 0; n < nodes; ++n)
  {
    vtkXDOCNode* node = scene->GetNthNode(n);
    int kind = 0;
    while (kind < NumberOfKinds && !(node && node->IsA(DisplayedKinds[kind].NodeClass)))
    {
      ++kind;
    }
    if (kind == NumberOfKinds)
    {
      continue;
    }
    Entry& entry = this->Props[node];
    if (entry.Props && entry.Node != node)
    {
      // The node at this address is not the one the props were made for.
      this->Renderer->RemoveViewProp(entry.Props->GetProp());
      entry.Props.reset();
    }
    if (!entry.Props)
    {
      entry.Node = node;
      entry.Props = DisplayedKinds[kind].Make();
      this->Renderer->AddViewProp(entry.Props->GetProp());
      ++this->PropsMade;
      this->SceneChanged = true;
    }
    entry.Render = render;
    if (entry.Props->UpdateData(node))
    {
      ++this->DataChanges;
      this->SceneChanged = true;
    }
    entry.Props->UpdateDisplay(node, index[kind]++);
    entry.Props->UpdateTransform(node);
    // The prop's time covers its matrix, visibility and property.
    const vtkMTimeType propTime = entry.Props->GetProp()->GetMTime();
    if (propTime != entry.PropTime)
    {
      entry.PropTime = propTime;
      this->SceneChanged = true;
    }
    drawn += entry.Props->IsDrawn() ? 1 : 0;
  }
  for (auto it = this->Props.begin(); it != this->Props.end();)
  {
    if (it->second.Render != render)
    {
      this->Renderer->RemoveViewProp(it->second.Props->GetProp());
      it = this->Props.erase(it);
      this->SceneChanged = true;
    }
    else
    {
      ++it;
    }
  }
  return drawn;
}

int vtkOstrelOpenGLSceneRenderer::GetNumberOfProps()
{
  return this->Renderer->GetViewProps()->GetNumberOfItems();
}

int vtkOstrelOpenGLSceneRenderer::Render(vtkXDOCScene* scene, int width, int height, unsigned char* rgb)
{
  const int drawn = this->UpdateProps(scene);
  this->Width = width;
  this->Height = height;
  // The renderer stays in the window, so that its mappers keep what they
  // uploaded; only the renderer of the view drawing now draws.
  vtkOstrelOffscreenDrawOnly(this->Renderer, width, height);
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
  // A frame that would show what the last one showed is not drawn again:
  // its pixels are the last frame's.
  vtkCamera* camera = this->Renderer->GetActiveCamera();
  if (this->SceneChanged || camera->GetMTime() != this->CameraTime || width != this->PixelsSize[0] ||
    height != this->PixelsSize[1])
  {
    this->Renderer->ResetCameraClippingRange();
    vtkOstrelOffscreenRender(width, height, this->Pixels);
    ++this->FramesDrawn;
    this->SceneChanged = false;
    this->CameraTime = camera->GetMTime();
    this->PixelsSize[0] = width;
    this->PixelsSize[1] = height;
  }
  // VTK's rows run bottom-up; Tk's top-down.
  vtkOstrelCopyRowsTopDown(this->Pixels, width, height, rgb);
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
