#include "vtkOstrelSceneView.h"

#include "vtkKWApplication.h"
#include "vtkOstrelCanvasLink.h"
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
// Shared by the views of the process and only ever counted up, so the names that Create builds
// from it do not repeat after a view has gone.
int ViewCounter = 0;

// What VTK's trackball camera turns a pixel of mouse motion into.
constexpr double MotionFactor = 10.0;

// The view's bindings: sequence, then the words handed to its command.
const vtkOstrelCanvasLink::Binding Bindings[] = {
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
  std::unique_ptr<vtkOstrelCanvasLink> Link;
  Tcl_Interp* Interp = nullptr;
  // The canvas item of the image, made by the first render: an instance of
  // a photo image on a widget allocates its colours with one X round trip
  // each, which need not delay the main window.
  bool ImageShown = false;
  // Motion events arrive with no button held as well; in mode None they just carry LastX and LastY
  // along.
  Drag Mode = Drag::None;
  int LastX = 0;
  int LastY = 0;
  // The height of the last render: mouse zooms are scaled by it.
  int Height = 16;

};

vtkOstrelSceneView::vtkOstrelSceneView()
  : Impl(new Internals)
{
  this->Impl->Self = this;
  this->Impl->Link = std::make_unique<vtkOstrelCanvasLink>([this](unsigned long event, void*) {
    if (event == vtkXDOCScene::SceneClosedEvent && this->Impl->Renderer)
    {
      this->Impl->Renderer->ResetView(); // a new scene is framed afresh
    }
    this->RequestRender();
  });
  // The first render waits for the event loop (a timer due at once), which
  // the host's startup does not run: its `update idletasks` shows the main
  // window without waiting for VTK's rendering and the GL driver, and a host
  // that runs a script and ends loads neither. Render draws at once, first
  // or not.
  this->Impl->Link->SetRender([this] { this->Render(); }, [this] { return this->NumberOfRenders == 0; });
}

vtkOstrelSceneView::~vtkOstrelSceneView()
{
  Internals& impl = *this->Impl;
  // Letting go of the scene asks for a render, which must not outlive the view.
  this->SetXDOCScene(nullptr);
  // The canvas may outlive the view: its bind tag must not call a dead command.
  impl.Link->Uninstall();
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
  this->Impl->Link->ObserveScene(this->XDOCScene, scene);
  if (this->XDOCScene)
  {
    this->XDOCScene->UnRegister(this);
  }
  this->XDOCScene = scene;
  if (scene)
  {
    scene->Register(this);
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
  // The canvas item of the image waits for the first render.
  std::string error;
  if (!impl.Link->Install(interp, { { canvas, this->ImageName } }, this->BindTag,
        "::ostrel::sceneview" + std::to_string(number), Bindings, std::size(Bindings), false,
        &vtkOstrelSceneView::CommandProc, this, error))
  {
    vtkErrorMacro("Create: " << error);
    return 0;
  }
  impl.Interp = interp;
  this->Canvas = canvas;
  this->RequestRender();
  return 1;
}

// Takes the words of the Bindings table after Tk has filled in the numbers: objv[1] names the
// event and its arguments follow. A press or motion with the wrong number of words, or with
// coordinates that are not integers, fits no branch and ends in the error at the bottom.
int vtkOstrelSceneView::CommandProc(ClientData cd, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
  auto* self = static_cast<vtkOstrelSceneView*>(cd);
  // Holds a reference for the whole call, so that self stays valid even if handling the event
  // releases the last other one.
  vtkSmartPointer<vtkOstrelSceneView> keep(self);
  Internals& impl = *self->Impl;
  const std::string what = objc > 1 ? Tcl_GetString(objv[1]) : "";
  int x = 0, y = 0;
  // True when exactly two words are left from index first and both are integers, which then stand
  // in x and y. A press has them at 3 and so needs five words in all, a motion at 2 and needs
  // four.
  auto point = [&](int first) {
    return objc == first + 2 && Tcl_GetIntFromObj(interp, objv[first], &x) == TCL_OK &&
      Tcl_GetIntFromObj(interp, objv[first + 1], &y) == TCL_OK;
  };
  if (what == "press" && objc == 5 && point(3))
  {
    const std::string mode = Tcl_GetString(objv[2]);
    // Any word other than rotate and pan means zoom; the table sends just these three.
    impl.Mode = mode == "rotate" ? Internals::Drag::Rotate
      : mode == "pan"            ? Internals::Drag::Pan
                                 : Internals::Drag::Zoom;
    impl.LastX = x;
    impl.LastY = y;
  }
  else if (what == "motion" && point(2))
  {
    // The step is measured from the previous event, not from the press, so the camera moves add up
    // over a drag.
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
      // With Height 200, dragging 10 pixels up gives dy = -10, the exponent 10 * 10 / 100 = 1 and
      // the factor 1.1. The same drag down gives 1 / 1.1, so the two cancel out.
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
    // Only the sign counts, so a delta of 120 zooms as far as one of 1: 1.1 to the power 2 = 1.21
    // for a turn up and about 0.83 for a turn down.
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
  this->Impl->Link->Request();
}

int vtkOstrelSceneView::GetRenderPending()
{
  return this->Impl->Link->IsPending() ? 1 : 0;
}

// Returns the renderer, making it on the first call. On failure it reports the error under the
// caller's name, given in what, and returns null, which callers must expect; the next call tries
// again.
vtkOstrelSceneRenderer* vtkOstrelSceneView::GetRenderer(const char* what)
{
  Internals& impl = *this->Impl;
  if (!impl.Renderer)
  {
    // The symbol arrives without a type, so the cast must agree with the function the library
    // exports; the compiler cannot check that.
    auto make = reinterpret_cast<vtkOstrelSceneRendererFactory>(
      RendererLibrary().Symbol(VTK_OSTREL_SCENE_RENDERER_FACTORY));
    if (!make)
    {
      vtkErrorMacro(<< what << ": cannot load the renderer: " << RendererLibrary().GetError());
      return nullptr;
    }
    // Comes with one reference, which the destructor gives back.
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

// Rotate, Pan and Zoom work alike: they get the renderer, loading it if need be, move its camera
// and ask for a redraw. Without a renderer the error is reported and no redraw is asked for.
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
  // Written as a negation because comparisons with NaN are false, so NaN is turned away along with
  // zero and negative factors; isfinite stops infinity.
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
  // The Tcl binding passes an uninitialised array, so it has to be filled even when there is no
  // renderer to ask.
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
  impl.Link->Cancel();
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
  std::string error;
  if (impl.Link->ShowPixels({ this->Canvas, this->ImageName }, impl.ImageShown, rgb.data(), width, height, error) == 0)
  {
    vtkErrorMacro("Render: " << error);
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
