#include "vtkOstrelSceneView.h"

#include "vtkKWApplication.h"
#include "vtkTclClassBinding.h"
#include "vtkXDOCDisplayNode.h"
#include "vtkXDOCFiducialListNode.h"
#include "vtkXDOCModelNode.h"
#include "vtkXDOCNode.h"
#include "vtkXDOCScene.h"
#include "vtkXDOCTransformNode.h"

#include <vtkActor.h>
#include <vtkCallbackCommand.h>
#include <vtkCamera.h>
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
  vtkNew<vtkRenderer> Renderer;
  vtkNew<vtkCallbackCommand> NodeCallback;
  std::map<vtkXDOCNode*, unsigned long> NodeTags;
  unsigned long SceneTags[3] = { 0, 0, 0 };
  Tcl_TimerToken Pending = nullptr;
  Tcl_Interp* Interp = nullptr;
  int LastDrawn = -1;
};

namespace
{
void RenderSoon(ClientData cd)
{
  auto* view = static_cast<vtkOstrelSceneView*>(cd);
  view->Render();
}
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
      }
      (void)caller;
      self->RequestRender();
    });
}

vtkOstrelSceneView::~vtkOstrelSceneView()
{
  if (this->Impl->Pending)
  {
    Tcl_DeleteTimerHandler(this->Impl->Pending);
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
  this->Impl->Interp = interp;
  this->Canvas = canvas;
  this->ImageName = "ostrelSceneView" + std::to_string(ViewCounter++);
  const std::string script = "image create photo " + this->ImageName + "; " + this->Canvas +
    " create image 0 0 -anchor nw -image " + this->ImageName;
  if (Tcl_EvalEx(interp, script.c_str(), -1, TCL_EVAL_GLOBAL) != TCL_OK)
  {
    vtkErrorMacro("Create: " << Tcl_GetStringResult(interp));
    return 0;
  }
  this->RequestRender();
  return 1;
}

void vtkOstrelSceneView::RequestRender()
{
  if (!this->Impl->Interp || this->Impl->Pending)
  {
    return;
  }
  this->Impl->Pending = Tcl_CreateTimerHandler(50, RenderSoon, this);
}

void vtkOstrelSceneView::Render()
{
  Internals& impl = *this->Impl;
  impl.Pending = nullptr;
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
  if (drawn != impl.LastDrawn)
  {
    // Something appeared or went: frame everything again.
    vtkCamera* camera = impl.Renderer->GetActiveCamera();
    camera->SetPosition(0, -1, 0.35);
    camera->SetFocalPoint(0, 0, 0);
    camera->SetViewUp(0, 0, 1);
    impl.Renderer->ResetCamera();
    camera->Zoom(1.3);
    impl.LastDrawn = drawn;
  }
  this->NumberOfDrawnObjects = drawn;
  vtkRenderWindow* window = SharedWindow();
  window->AddRenderer(impl.Renderer);
  window->SetSize(width, height);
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
