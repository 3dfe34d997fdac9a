#include "vtkOstrelSceneView.h"

#include "vtkKWApplication.h"
#include "vtkOstrelSceneRenderer.h"
#include "vtkTclClassBinding.h"
#include "vtkTclLazyLibrary.h"
#include "vtkXDOCNode.h"
#include "vtkXDOCScene.h"

#include <vtkCallbackCommand.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkSmartPointer.h>

#include <tk.h>
// X11 (through tk.h) defines None, which the binding's result kinds use.
#undef None

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

vtkStandardNewMacro(vtkOstrelSceneView);

namespace
{
int ViewCounter = 0;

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

// The rendering half (vtkOstrelSceneRenderer.h), opened from the folder of
// this library the first time a view needs it.
vtkTclLazyLibrary& RendererLibrary()
{
  static vtkTclLazyLibrary library(&RendererLibrary, "libOstrelSceneRenderer.so");
  return library;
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

  vtkOstrelSceneView* Self = nullptr;
  // Made when first needed: the renderer library brings VTK's rendering
  // and the GL driver.
  vtkOstrelSceneRenderer* Renderer = nullptr;
  vtkNew<vtkCallbackCommand> NodeCallback;
  std::map<vtkXDOCNode*, unsigned long> NodeTags;
  unsigned long SceneTags[3] = { 0, 0, 0 };
  bool Pending = false;
  Tcl_Interp* Interp = nullptr;
  Tcl_Command Command = nullptr;
  std::string CommandName;
  // The canvas item of the image, made by the first render: an instance of
  // a photo image on a widget allocates its colours with one X round trip
  // each, which need not delay the main window.
  bool ImageShown = false;
  // The first render, once the event loop runs (see RenderWhenIdle).
  Tcl_TimerToken FirstRender = nullptr;
  Drag Mode = Drag::None;
  int LastX = 0;
  int LastY = 0;
  // The height of the last render: mouse zooms are scaled by it.
  int Height = 16;

  static void RenderWhenIdle(ClientData cd);
  static void RenderFirst(ClientData cd);
  void CancelRequest();
};

// The idle render. The first one waits for the event loop (a timer due at
// once), which the host's startup does not run: its `update idletasks`
// shows the main window without waiting for VTK's rendering and the GL
// driver, and a host that runs a script and ends loads neither. Render
// draws at once, first or not.
void vtkOstrelSceneView::Internals::RenderWhenIdle(ClientData cd)
{
  auto* self = static_cast<vtkOstrelSceneView*>(cd);
  Internals& impl = *self->Impl;
  if (self->NumberOfRenders == 0)
  {
    impl.FirstRender = Tcl_CreateTimerHandler(0, RenderFirst, self);
    return;
  }
  impl.Pending = false;
  self->Render();
}

void vtkOstrelSceneView::Internals::RenderFirst(ClientData cd)
{
  auto* self = static_cast<vtkOstrelSceneView*>(cd);
  self->Impl->FirstRender = nullptr;
  self->Impl->Pending = false;
  self->Render();
}

// Drops a waiting request: the render runs now, or the view goes.
void vtkOstrelSceneView::Internals::CancelRequest()
{
  if (this->FirstRender)
  {
    Tcl_DeleteTimerHandler(this->FirstRender);
    this->FirstRender = nullptr;
  }
  else if (this->Pending)
  {
    Tcl_CancelIdleCall(RenderWhenIdle, this->Self);
  }
  this->Pending = false;
}

vtkOstrelSceneView::vtkOstrelSceneView()
  : Impl(new Internals)
{
  this->Impl->Self = this;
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
        if (impl.Renderer)
        {
          impl.Renderer->ResetView(); // a new scene is framed afresh
        }
      }
      (void)caller;
      self->RequestRender();
    });
}

vtkOstrelSceneView::~vtkOstrelSceneView()
{
  Internals& impl = *this->Impl;
  // Letting go of the scene asks for a render, which must not outlive the view.
  this->SetXDOCScene(nullptr);
  impl.CancelRequest();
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
  if (impl.Renderer)
  {
    impl.Renderer->Delete();
  }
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
  // The canvas item of the image waits for the first render.
  std::string script = "image create photo " + this->ImageName + "; bindtags " + canvas +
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
  Tcl_DoWhenIdle(Internals::RenderWhenIdle, this);
}

int vtkOstrelSceneView::GetRenderPending()
{
  return this->Impl->Pending ? 1 : 0;
}

vtkOstrelSceneRenderer* vtkOstrelSceneView::GetRenderer(const char* what)
{
  Internals& impl = *this->Impl;
  if (!impl.Renderer)
  {
    auto make = reinterpret_cast<vtkOstrelSceneRendererFactory>(
      RendererLibrary().Symbol(VTK_OSTREL_SCENE_RENDERER_FACTORY));
    if (!make)
    {
      vtkErrorMacro(<< what << ": cannot load the renderer: " << RendererLibrary().GetError());
      return nullptr;
    }
    impl.Renderer = make();
  }
  return impl.Renderer;
}

void vtkOstrelSceneView::ResetView()
{
  // Nothing is framed before the renderer exists.
  if (this->Impl->Renderer)
  {
    this->Impl->Renderer->ResetView();
  }
  this->RequestRender();
}

void vtkOstrelSceneView::Rotate(double dx, double dy)
{
  if (vtkOstrelSceneRenderer* renderer = this->GetRenderer("Rotate"))
  {
    renderer->Rotate(dx, dy);
    this->RequestRender();
  }
}

void vtkOstrelSceneView::Pan(double dx, double dy)
{
  if (vtkOstrelSceneRenderer* renderer = this->GetRenderer("Pan"))
  {
    renderer->Pan(dx, dy);
    this->RequestRender();
  }
}

void vtkOstrelSceneView::Zoom(double factor)
{
  if (!(factor > 0) || !std::isfinite(factor))
  {
    return;
  }
  if (vtkOstrelSceneRenderer* renderer = this->GetRenderer("Zoom"))
  {
    renderer->Zoom(factor);
    this->RequestRender();
  }
}

void vtkOstrelSceneView::GetCameraPosition(double position[3])
{
  if (vtkOstrelSceneRenderer* renderer = this->GetRenderer("GetCameraPosition"))
  {
    renderer->GetCameraPosition(position);
    return;
  }
  std::fill_n(position, 3, 0.0);
}

void vtkOstrelSceneView::GetCameraFocalPoint(double focalPoint[3])
{
  if (vtkOstrelSceneRenderer* renderer = this->GetRenderer("GetCameraFocalPoint"))
  {
    renderer->GetCameraFocalPoint(focalPoint);
    return;
  }
  std::fill_n(focalPoint, 3, 0.0);
}

void vtkOstrelSceneView::GetCameraViewUp(double viewUp[3])
{
  if (vtkOstrelSceneRenderer* renderer = this->GetRenderer("GetCameraViewUp"))
  {
    renderer->GetCameraViewUp(viewUp);
    return;
  }
  std::fill_n(viewUp, 3, 0.0);
}

int vtkOstrelSceneView::GetNumberOfProps()
{
  return this->Impl->Renderer ? this->Impl->Renderer->GetNumberOfProps() : 0;
}

int vtkOstrelSceneView::GetNumberOfPropsMade()
{
  return this->Impl->Renderer ? this->Impl->Renderer->GetNumberOfPropsMade() : 0;
}

int vtkOstrelSceneView::GetNumberOfDataChanges()
{
  return this->Impl->Renderer ? this->Impl->Renderer->GetNumberOfDataChanges() : 0;
}

int vtkOstrelSceneView::GetNumberOfFramesDrawn()
{
  return this->Impl->Renderer ? this->Impl->Renderer->GetNumberOfFramesDrawn() : 0;
}

void vtkOstrelSceneView::Render()
{
  Internals& impl = *this->Impl;
  impl.CancelRequest();
  Tcl_Interp* interp = impl.Interp;
  // While the host unwinds an exit through its command limit no script runs,
  // and nothing would be seen of the picture anyway.
  if (!interp || Tcl_InterpDeleted(interp) || Tcl_LimitExceeded(interp))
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
  vtkOstrelSceneRenderer* renderer = this->GetRenderer("Render");
  if (!renderer)
  {
    return;
  }
  std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
  this->NumberOfDrawnObjects = renderer->Render(this->XDOCScene, width, height, rgb.data());
  ++this->NumberOfRenders;
  impl.Height = height;
  Tk_PhotoHandle photo = Tk_FindPhoto(interp, this->ImageName.c_str());
  if (!photo)
  {
    return;
  }
  Tk_PhotoImageBlock block;
  block.pixelPtr = rgb.data();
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
  if (!impl.ImageShown)
  {
    // Beneath whatever else the canvas shows, as if made first.
    const std::string script = this->Canvas + " lower [" + this->Canvas +
      " create image 0 0 -anchor nw -image " + this->ImageName + "]";
    if (Tcl_EvalEx(interp, script.c_str(), -1, TCL_EVAL_GLOBAL) != TCL_OK)
    {
      vtkErrorMacro("Render: " << Tcl_GetStringResult(interp));
      return;
    }
    Tcl_ResetResult(interp);
    impl.ImageShown = true;
  }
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
    { "GetNumberOfProps", {}, "int GetNumberOfProps ();",
      [](vtkTclCall& c) { return R::Int(c.This<V>()->GetNumberOfProps()); } },
    { "GetNumberOfPropsMade", {}, "int GetNumberOfPropsMade ();",
      [](vtkTclCall& c) { return R::Int(c.This<V>()->GetNumberOfPropsMade()); } },
    { "GetNumberOfDataChanges", {}, "int GetNumberOfDataChanges ();",
      [](vtkTclCall& c) { return R::Int(c.This<V>()->GetNumberOfDataChanges()); } },
    { "GetNumberOfFramesDrawn", {}, "int GetNumberOfFramesDrawn ();",
      [](vtkTclCall& c) { return R::Int(c.This<V>()->GetNumberOfFramesDrawn()); } },
  });
}
}

VTK_TCL_DECLARE_CLASS_COMMANDS(vtkOstrelSceneView);
VTK_TCL_CLASS_COMMANDS(vtkOstrelSceneView, vtkOstrelSceneViewBinding)

void vtkOstrelSliceViewsTclRegister(Tcl_Interp* interp);

extern "C" int Ostrelsceneview_Init(Tcl_Interp* interp)
{
  vtkTclCreateNew(interp, "vtkOstrelSceneView", vtkTclNewInstance<vtkOstrelSceneView>,
    vtkOstrelSceneViewCommand);
  vtkOstrelSliceViewsTclRegister(interp);
  return Tcl_PkgProvide(interp, "OstrelSceneView", "1.0");
}

extern "C" int Ostrelsceneview_SafeInit(Tcl_Interp* interp)
{
  return Ostrelsceneview_Init(interp);
}
