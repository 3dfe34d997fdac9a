#include "vtkOstrelSceneView.h"

#include "vtkKWApplication.h"
#include "vtkTclClassBinding.h"
#include "vtkXDOCNode.h"
#include "vtkXDOCScene.h"

#include <vtkCallbackCommand.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>

#include <tk.h>
// X11 (through tk.h) defines None, which the binding's result kinds use.
#undef None

#include <algorithm>
#include <dlfcn.h>
#include <map>
#include <string>
#include <vector>

vtkStandardNewMacro(vtkOstrelSceneView);

namespace
{
int ViewCounter = 0;

// The rendering half (vtkOstrelSceneRenderer.h), opened on the first render
// from the folder of this library: VTK's rendering libraries and the GL
// driver load only once there is something to draw.
struct RendererLibrary
{
  void* (*Create)() = nullptr;
  int (*Render)(void*, vtkXDOCScene*, int, int, unsigned char*) = nullptr;
  void (*Delete)(void*) = nullptr;
  std::string Error;
};

const RendererLibrary& LoadRendererLibrary()
{
  static const RendererLibrary library = [] {
    RendererLibrary lib;
    Dl_info info;
    std::string dir = ".";
    if (dladdr(reinterpret_cast<void*>(&Ostrelsceneview_Init), &info) && info.dli_fname)
    {
      dir = info.dli_fname;
      dir = dir.substr(0, dir.find_last_of('/'));
    }
    const std::string file = dir + "/libOstrelSceneRenderer.so";
    // Kept loaded for the life of the process, as the render window it makes.
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
    {
      const char* error = dlerror();
      lib.Error = error ? error : file;
      return lib;
    }
    lib.Create = reinterpret_cast<void* (*)()>(dlsym(handle, "vtkOstrelSceneRendererCreate"));
    lib.Render = reinterpret_cast<int (*)(void*, vtkXDOCScene*, int, int, unsigned char*)>(
      dlsym(handle, "vtkOstrelSceneRendererRender"));
    lib.Delete = reinterpret_cast<void (*)(void*)>(dlsym(handle, "vtkOstrelSceneRendererDelete"));
    if (!lib.Create || !lib.Render || !lib.Delete)
    {
      lib.Create = nullptr;
      lib.Error = file + " lacks the renderer's functions";
    }
    return lib;
  }();
  return library;
}
}

struct vtkOstrelSceneView::Internals
{
  void* Renderer = nullptr; ///< made on the first render
  bool ImageShown = false;  ///< the canvas item, made on the first render
  vtkNew<vtkCallbackCommand> NodeCallback;
  std::map<vtkXDOCNode*, unsigned long> NodeTags;
  unsigned long SceneTags[3] = { 0, 0, 0 };
  Tcl_TimerToken Pending = nullptr;
  Tcl_Interp* Interp = nullptr;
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
  if (this->Impl->Renderer)
  {
    LoadRendererLibrary().Delete(this->Impl->Renderer);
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
  // The canvas shows the image from the first render on: an instance of a
  // photo image on a widget allocates its colours with one X round trip
  // each, which need not delay the main window.
  const std::string script = "image create photo " + this->ImageName;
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

  const RendererLibrary& library = LoadRendererLibrary();
  if (!library.Create)
  {
    vtkErrorMacro("Render: cannot load the renderer: " << library.Error);
    return;
  }
  if (!impl.Renderer)
  {
    impl.Renderer = library.Create();
  }
  std::vector<unsigned char> flipped(static_cast<size_t>(width) * height * 3);
  this->NumberOfDrawnObjects = library.Render(impl.Renderer, this->XDOCScene, width, height, flipped.data());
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
  if (!impl.ImageShown)
  {
    const std::string script = this->Canvas + " create image 0 0 -anchor nw -image " + this->ImageName;
    if (Tcl_EvalEx(interp, script.c_str(), -1, TCL_EVAL_GLOBAL) != TCL_OK)
    {
      vtkErrorMacro("Render: " << Tcl_GetStringResult(interp));
      return;
    }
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
