#include "vtkOstrelSceneView.h"

#include "vtkKWApplication.h"
#include "vtkTclClassBinding.h"
#include "vtkTclVTKSources.h"
#include "vtkXDOCDisplayNode.h"
#include "vtkXDOCFiducialListNode.h"
#include "vtkXDOCModelNode.h"
#include "vtkXDOCNode.h"
#include "vtkXDOCScene.h"
#include "vtkXDOCTransformNode.h"

#include <vtkActor.h>
#include <vtkCallbackCommand.h>
#include <vtkCamera.h>
#include <vtkMath.h>
#include <vtkGlyph3D.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>
#include <vtkUnsignedCharArray.h>

#include <tk.h>
// X11 (through tk.h) defines None, which the binding's result kinds use.
#undef None

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

vtkStandardNewMacro(vtkOstrelSceneView);

namespace
{
int ViewCounter = 0;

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

struct vtkOstrelSceneView::Internals
{
  enum class Drag
  {
    None,
    Rotate,
    Pan,
    Zoom
  };

  vtkNew<vtkRenderer> Renderer;
  vtkNew<vtkCallbackCommand> NodeCallback;
  std::map<vtkXDOCNode*, unsigned long> NodeTags;
  unsigned long SceneTags[3] = { 0, 0, 0 };
  bool Pending = false;
  Tcl_Interp* Interp = nullptr;
  Tcl_Command Command = nullptr;
  std::string CommandName;
  // The camera frames the scene once, then stays where the operator puts it.
  bool Framed = false;
  // Until the operator moves the camera, a canvas that changes size (as it
  // does when the window first appears) is framed again for its new shape.
  bool Moved = false;
  int FramedSize[2] = { 0, 0 };
  Drag Mode = Drag::None;
  int LastX = 0;
  int LastY = 0;
  // The size of the last render: mouse moves are scaled by it.
  int Width = 16;
  int Height = 16;

  void FrameAll(double aspect);
};

namespace
{
void RenderSoon(ClientData cd)
{
  auto* view = static_cast<vtkOstrelSceneView*>(cd);
  view->Render();
}

// What VTK's trackball camera turns a pixel of mouse motion into.
constexpr double MotionFactor = 10.0;

// The view's bindings: sequence, then the words handed to its command.
const char* const Bindings[][2] = {
  { "<ButtonPress-1>", "press rotate %x %y" },
  { "<Shift-ButtonPress-1>", "press pan %x %y" },
  { "<ButtonPress-2>", "press pan %x %y" },
  { "<ButtonPress-3>", "press zoom %x %y" },
  { "<ButtonPress-4>", "wheel 1" },
  { "<ButtonPress-5>", "wheel -1" },
  { "<MouseWheel>", "wheel %D" },
  { "<Motion>", "motion %x %y" },
  { "<ButtonRelease>", "release" },
  { "<KeyPress-r>", "reset" },
  { "<<ResetView>>", "reset" },
  { "<Configure>", "render" },
};
}

void vtkOstrelSceneView::Internals::FrameAll(double aspect)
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

vtkOstrelSceneView::vtkOstrelSceneView()
  : Impl(new Internals)
{
  this->Impl->Renderer->SetBackground(0.11, 0.13, 0.17);
  this->Impl->Renderer->SetBackground2(0.27, 0.31, 0.38);
  this->Impl->Renderer->GradientBackgroundOn();
  this->Impl->NodeCallback->SetClientData(this);
  this->Impl->NodeCallback->SetCallback(
    [](vtkObject* caller, unsigned long event, void* cd, void* callData) {
      auto* self = static_cast<vtkOstrelSceneView*>(cd);
      auto& impl = *self->Impl;
      if (event == vtkXDOCScene::NodeAddedEvent)
      {
        auto* node = static_cast<vtkXDOCNode*>(callData);
        if (node && !impl.NodeTags.count(node))
        {
          impl.NodeTags[node] = node->AddObserver(vtkCommand::ModifiedEvent, impl.NodeCallback);
        }
      }
      else if (event == vtkXDOCScene::NodeRemovedEvent)
      {
        auto* node = static_cast<vtkXDOCNode*>(callData);
        auto it = node ? impl.NodeTags.find(node) : impl.NodeTags.end();
        if (it != impl.NodeTags.end())
        {
          node->RemoveObserver(it->second);
          impl.NodeTags.erase(it);
        }
      }
      else if (event == vtkXDOCScene::SceneClosedEvent)
      {
        impl.NodeTags.clear(); // the scene dropped its nodes' observers with them
        impl.Framed = false;   // a new scene is framed afresh
      }
      (void)caller;
      self->RequestRender();
    });
}

vtkOstrelSceneView::~vtkOstrelSceneView()
{
  Internals& impl = *this->Impl;
  if (impl.Pending)
  {
    Tcl_CancelIdleCall(RenderSoon, this);
  }
  if (impl.Command && !Tcl_InterpDeleted(impl.Interp))
  {
    // The canvas may outlive the view: its bind tag must not call a dead command.
    for (const auto& binding : Bindings)
    {
      const std::string script = "bind " + this->BindTag + " " + binding[0] + " {}";
      Tcl_EvalEx(impl.Interp, script.c_str(), -1, TCL_EVAL_GLOBAL);
    }
    Tcl_ResetResult(impl.Interp);
    Tcl_Command token = impl.Command;
    impl.Command = nullptr;
    Tcl_DeleteCommandFromToken(impl.Interp, token);
  }
  this->SetXDOCScene(nullptr);
}

void vtkOstrelSceneView::SetXDOCScene(vtkXDOCScene* scene)
{
  if (scene == this->XDOCScene)
  {
    return;
  }
  if (this->XDOCScene)
  {
    for (auto& entry : this->Impl->NodeTags)
    {
      entry.first->RemoveObserver(entry.second);
    }
    this->Impl->NodeTags.clear();
    for (unsigned long tag : this->Impl->SceneTags)
    {
      this->XDOCScene->RemoveObserver(tag);
    }
    this->XDOCScene->UnRegister(this);
  }
  this->XDOCScene = scene;
  if (scene)
  {
    scene->Register(this);
    const unsigned long events[3] = { vtkXDOCScene::NodeAddedEvent, vtkXDOCScene::NodeRemovedEvent,
      vtkXDOCScene::SceneClosedEvent };
    for (int i = 0; i < 3; ++i)
    {
      this->Impl->SceneTags[i] = scene->AddObserver(events[i], this->Impl->NodeCallback);
    }
    for (int i = 0; i < scene->GetNumberOfNodes(); ++i)
    {
      vtkXDOCNode* node = scene->GetNthNode(i);
      this->Impl->NodeTags[node] = node->AddObserver(vtkCommand::ModifiedEvent, this->Impl->NodeCallback);
    }
  }
  this->Modified();
  this->RequestRender();
}

int vtkOstrelSceneView::Create(const char* canvas)
{
  Tcl_Interp* interp = vtkKWApplication::GetMainInterp();
  if (!interp || !canvas || !Tk_MainWindow(interp) ||
    !Tk_NameToWindow(interp, canvas, Tk_MainWindow(interp)))
  {
    vtkErrorMacro("Create: no Tk canvas \"" << (canvas ? canvas : "") << "\"");
    if (interp)
    {
      Tcl_ResetResult(interp);
    }
    return 0;
  }
  Internals& impl = *this->Impl;
  if (impl.Interp)
  {
    vtkErrorMacro("Create: the view is shown in " << this->Canvas << " already");
    return 0;
  }
  const int number = ViewCounter++;
  this->ImageName = "ostrelSceneView" + std::to_string(number);
  this->BindTag = "OstrelSceneView" + std::to_string(number);
  impl.CommandName = "::ostrel::sceneview" + std::to_string(number);
  std::string script = "image create photo " + this->ImageName + "; " + canvas +
    " create image 0 0 -anchor nw -image " + this->ImageName + "; bindtags " + canvas +
    " [linsert [bindtags " + canvas + "] 1 " + this->BindTag + "]";
  for (const auto& binding : Bindings)
  {
    script += "; bind " + this->BindTag + " " + binding[0] + " {" + impl.CommandName + " " + binding[1] + "}";
  }
  if (Tcl_EvalEx(interp, script.c_str(), -1, TCL_EVAL_GLOBAL) != TCL_OK)
  {
    vtkErrorMacro("Create: " << Tcl_GetStringResult(interp));
    return 0;
  }
  impl.Interp = interp;
  this->Canvas = canvas;
  impl.Command = Tcl_CreateObjCommand(interp, impl.CommandName.c_str(), &vtkOstrelSceneView::CommandProc,
    this, [](ClientData cd) { static_cast<vtkOstrelSceneView*>(cd)->Impl->Command = nullptr; });
  this->RequestRender();
  return 1;
}

int vtkOstrelSceneView::CommandProc(ClientData cd, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
  auto* self = static_cast<vtkOstrelSceneView*>(cd);
  vtkSmartPointer<vtkOstrelSceneView> keep(self);
  Internals& impl = *self->Impl;
  const std::string what = objc > 1 ? Tcl_GetString(objv[1]) : "";
  int x = 0, y = 0;
  auto point = [&](int first) {
    return objc == first + 2 && Tcl_GetIntFromObj(interp, objv[first], &x) == TCL_OK &&
      Tcl_GetIntFromObj(interp, objv[first + 1], &y) == TCL_OK;
  };
  if (what == "press" && objc == 5 && point(3))
  {
    const std::string mode = Tcl_GetString(objv[2]);
    impl.Mode = mode == "rotate" ? Internals::Drag::Rotate
      : mode == "pan"            ? Internals::Drag::Pan
                                 : Internals::Drag::Zoom;
    impl.LastX = x;
    impl.LastY = y;
  }
  else if (what == "motion" && point(2))
  {
    const int dx = x - impl.LastX;
    const int dy = y - impl.LastY;
    impl.LastX = x;
    impl.LastY = y;
    switch (impl.Mode)
    {
      case Internals::Drag::Rotate:
        self->Rotate(dx, dy);
        break;
      case Internals::Drag::Pan:
        self->Pan(dx, dy);
        break;
      case Internals::Drag::Zoom:
        // Up the canvas comes nearer, as VTK's right-button dolly does.
        self->Zoom(std::pow(1.1, -MotionFactor * dy / (impl.Height / 2.0)));
        break;
      case Internals::Drag::None:
        break;
    }
  }
  else if (what == "release")
  {
    impl.Mode = Internals::Drag::None;
  }
  else if (what == "wheel" && objc == 3)
  {
    int delta = 0;
    if (Tcl_GetIntFromObj(interp, objv[2], &delta) != TCL_OK)
    {
      return TCL_ERROR;
    }
    if (delta != 0)
    {
      self->Zoom(std::pow(1.1, (delta > 0 ? 1 : -1) * 0.2 * MotionFactor));
    }
  }
  else if (what == "reset")
  {
    self->ResetView();
  }
  else if (what == "render")
  {
    self->RequestRender();
  }
  else
  {
    Tcl_SetObjResult(interp, Tcl_ObjPrintf("bad view event \"%s\"", what.c_str()));
    return TCL_ERROR;
  }
  return TCL_OK;
}

void vtkOstrelSceneView::RequestRender()
{
  if (!this->Impl->Interp || this->Impl->Pending)
  {
    return;
  }
  this->Impl->Pending = true;
  Tcl_DoWhenIdle(RenderSoon, this);
}

int vtkOstrelSceneView::GetRenderPending()
{
  return this->Impl->Pending ? 1 : 0;
}

void vtkOstrelSceneView::ResetView()
{
  this->Impl->Framed = false;
  this->RequestRender();
}

void vtkOstrelSceneView::Rotate(double dx, double dy)
{
  Internals& impl = *this->Impl;
  vtkCamera* camera = impl.Renderer->GetActiveCamera();
  // Canvas y runs down, VTK's display y up.
  camera->Azimuth(-20.0 / impl.Width * dx * MotionFactor);
  camera->Elevation(20.0 / impl.Height * dy * MotionFactor);
  camera->OrthogonalizeViewUp();
  impl.Moved = true;
  this->RequestRender();
}

void vtkOstrelSceneView::Pan(double dx, double dy)
{
  Internals& impl = *this->Impl;
  vtkCamera* camera = impl.Renderer->GetActiveCamera();
  double direction[3], up[3], right[3], trueUp[3];
  camera->GetDirectionOfProjection(direction);
  camera->GetViewUp(up);
  vtkMath::Cross(direction, up, right);
  vtkMath::Normalize(right);
  vtkMath::Cross(right, direction, trueUp);
  vtkMath::Normalize(trueUp);
  // World length of one pixel at the focal point, so the scene follows the pointer.
  const double pixel = 2.0 * camera->GetDistance() *
    std::tan(vtkMath::RadiansFromDegrees(camera->GetViewAngle()) / 2.0) / impl.Height;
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
  impl.Moved = true;
  this->RequestRender();
}

void vtkOstrelSceneView::Zoom(double factor)
{
  if (!(factor > 0) || !std::isfinite(factor))
  {
    return;
  }
  this->Impl->Renderer->GetActiveCamera()->Dolly(factor);
  this->Impl->Moved = true;
  this->RequestRender();
}

void vtkOstrelSceneView::GetCameraPosition(double position[3])
{
  this->Impl->Renderer->GetActiveCamera()->GetPosition(position);
}

void vtkOstrelSceneView::GetCameraFocalPoint(double focalPoint[3])
{
  this->Impl->Renderer->GetActiveCamera()->GetFocalPoint(focalPoint);
}

void vtkOstrelSceneView::GetCameraViewUp(double viewUp[3])
{
  this->Impl->Renderer->GetActiveCamera()->GetViewUp(viewUp);
}

void vtkOstrelSceneView::Render()
{
  Internals& impl = *this->Impl;
  if (impl.Pending)
  {
    Tcl_CancelIdleCall(RenderSoon, this);
    impl.Pending = false;
  }
  Tcl_Interp* interp = impl.Interp;
  if (!interp || Tcl_InterpDeleted(interp))
  {
    return;
  }
  Tk_Window tkwin = Tk_NameToWindow(interp, this->Canvas.c_str(), Tk_MainWindow(interp));
  if (!tkwin)
  {
    Tcl_ResetResult(interp);
    return;
  }
  // An unmapped canvas has no size yet: use the size it asks for.
  const int width = std::max(16, Tk_IsMapped(tkwin) ? Tk_Width(tkwin) : Tk_ReqWidth(tkwin));
  const int height = std::max(16, Tk_IsMapped(tkwin) ? Tk_Height(tkwin) : Tk_ReqHeight(tkwin));

  impl.Renderer->RemoveAllViewProps();
  int drawn = 0;
  if (vtkXDOCScene* scene = this->XDOCScene)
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
      impl.Renderer->AddActor(actor);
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
      impl.Renderer->AddActor(actor);
      ++drawn;
    }
  }
  this->NumberOfDrawnObjects = drawn;
  ++this->NumberOfRenders;
  impl.Width = width;
  impl.Height = height;
  vtkRenderWindow* window = SharedWindow();
  window->AddRenderer(impl.Renderer);
  window->SetSize(width, height);
  // Framing needs the window's aspect, so it waits for the renderer to be in it.
  const bool resized = width != impl.FramedSize[0] || height != impl.FramedSize[1];
  if (drawn > 0 && (!impl.Framed || (!impl.Moved && resized)))
  {
    impl.FrameAll(static_cast<double>(width) / height);
    impl.Framed = true;
    impl.Moved = false;
    impl.FramedSize[0] = width;
    impl.FramedSize[1] = height;
  }
  impl.Renderer->ResetCameraClippingRange();
  window->Render();
  vtkNew<vtkUnsignedCharArray> pixels;
  window->GetPixelData(0, 0, width - 1, height - 1, 0, pixels);
  window->RemoveRenderer(impl.Renderer);
  // VTK's rows run bottom-up; Tk's top-down.
  std::vector<unsigned char> flipped(static_cast<size_t>(width) * height * 3);
  const unsigned char* src = pixels->GetPointer(0);
  for (int y = 0; y < height; ++y)
  {
    std::copy(src + static_cast<size_t>(height - 1 - y) * width * 3,
      src + static_cast<size_t>(height - y) * width * 3,
      flipped.begin() + static_cast<size_t>(y) * width * 3);
  }
  Tk_PhotoHandle photo = Tk_FindPhoto(interp, this->ImageName.c_str());
  if (!photo)
  {
    return;
  }
  Tk_PhotoImageBlock block;
  block.pixelPtr = flipped.data();
  block.width = width;
  block.height = height;
  block.pitch = width * 3;
  block.pixelSize = 3;
  block.offset[0] = 0;
  block.offset[1] = 1;
  block.offset[2] = 2;
  block.offset[3] = 0;
  Tk_PhotoSetSize(interp, photo, width, height);
  Tk_PhotoPutBlock(interp, photo, &block, 0, 0, width, height, TK_PHOTO_COMPOSITE_SET);
}

void vtkOstrelSceneView::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "XDOCScene: " << this->XDOCScene << "\n";
  os << indent << "Canvas: " << this->Canvas << "\n";
  os << indent << "NumberOfDrawnObjects: " << this->NumberOfDrawnObjects << "\n";
}

namespace
{
vtkTclClassBinding vtkOstrelSceneViewBinding()
{
  using R = vtkTclResult;
  using V = vtkOstrelSceneView;
  return vtkTclBind<V>("vtkOstrelSceneView", "vtkObject", vtkObjectCppCommand, {
    { "SetXDOCScene", { vtkTclArg::Object("vtkXDOCScene") }, "void SetXDOCScene (vtkXDOCScene *scene);",
      [](vtkTclCall& c) { c.This<V>()->SetXDOCScene(c.Object<vtkXDOCScene>(0)); return R::None(); } },
    { "GetXDOCScene", {}, "vtkXDOCScene *GetXDOCScene ();",
      [](vtkTclCall& c) { return R::Object(c.This<V>()->GetXDOCScene(), "vtkXDOCScene"); } },
    { "Create", { vtkTclArg::String() }, "int Create (const char *canvas);",
      [](vtkTclCall& c) { return R::Int(c.This<V>()->Create(c.String(0))); } },
    { "Render", {}, "void Render ();", [](vtkTclCall& c) { c.This<V>()->Render(); return R::None(); } },
    { "RequestRender", {}, "void RequestRender ();",
      [](vtkTclCall& c) { c.This<V>()->RequestRender(); return R::None(); } },
    { "GetRenderPending", {}, "int GetRenderPending ();",
      [](vtkTclCall& c) { return R::Int(c.This<V>()->GetRenderPending()); } },
    { "GetNumberOfRenders", {}, "int GetNumberOfRenders ();",
      [](vtkTclCall& c) { return R::Int(c.This<V>()->GetNumberOfRenders()); } },
    { "ResetView", {}, "void ResetView ();", [](vtkTclCall& c) { c.This<V>()->ResetView(); return R::None(); } },
    { "Rotate", { vtkTclArg::Double(), vtkTclArg::Double() }, "void Rotate (double dx, double dy);",
      [](vtkTclCall& c) { c.This<V>()->Rotate(c.Double(0), c.Double(1)); return R::None(); } },
    { "Pan", { vtkTclArg::Double(), vtkTclArg::Double() }, "void Pan (double dx, double dy);",
      [](vtkTclCall& c) { c.This<V>()->Pan(c.Double(0), c.Double(1)); return R::None(); } },
    { "Zoom", { vtkTclArg::Double() }, "void Zoom (double factor);",
      [](vtkTclCall& c) { c.This<V>()->Zoom(c.Double(0)); return R::None(); } },
    { "GetCameraPosition", {}, "double *GetCameraPosition ();",
      [](vtkTclCall& c) { double v[3]; c.This<V>()->GetCameraPosition(v); return R::Doubles(v, 3); } },
    { "GetCameraFocalPoint", {}, "double *GetCameraFocalPoint ();",
      [](vtkTclCall& c) { double v[3]; c.This<V>()->GetCameraFocalPoint(v); return R::Doubles(v, 3); } },
    { "GetCameraViewUp", {}, "double *GetCameraViewUp ();",
      [](vtkTclCall& c) { double v[3]; c.This<V>()->GetCameraViewUp(v); return R::Doubles(v, 3); } },
    { "GetBindTag", {}, "const char *GetBindTag ();",
      [](vtkTclCall& c) { return R::String(c.This<V>()->GetBindTag()); } },
    { "GetImageName", {}, "const char *GetImageName ();",
      [](vtkTclCall& c) { return R::String(c.This<V>()->GetImageName()); } },
    { "GetNumberOfDrawnObjects", {}, "int GetNumberOfDrawnObjects ();",
      [](vtkTclCall& c) { return R::Int(c.This<V>()->GetNumberOfDrawnObjects()); } },
  });
}
}

VTK_TCL_DECLARE_CLASS_COMMANDS(vtkOstrelSceneView);
VTK_TCL_CLASS_COMMANDS(vtkOstrelSceneView, vtkOstrelSceneViewBinding)

extern "C" int Ostrelsceneview_Init(Tcl_Interp* interp)
{
  vtkTclCreateNew(interp, "vtkOstrelSceneView", vtkTclNewInstance<vtkOstrelSceneView>,
    vtkOstrelSceneViewCommand);
  return Tcl_PkgProvide(interp, "OstrelSceneView", "1.0");
}

extern "C" int Ostrelsceneview_SafeInit(Tcl_Interp* interp)
{
  return Ostrelsceneview_Init(interp);
}
