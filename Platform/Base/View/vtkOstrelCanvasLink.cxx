/*
 * Links a scene and a set of Tk canvases to an owner that is reached through callbacks. Scene and
 * node events go through Changed to OnChange; canvas events run one Tcl command, which Dispatch
 * hands to the installed procedure. Request folds redraw wishes into one pending render run by
 * Tcl's event loop, and ShowPixels copies a picture into a canvas's photo image. Request and
 * ShowPixels have no effect before Install, which supplies the interpreter. Uninstall cancels a
 * pending render first, since the queued calls carry this object's address.
 */
#include "vtkOstrelCanvasLink.h"

#include "vtkXDOCNode.h"
#include "vtkXDOCScene.h"

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>

#include <tk.h>

vtkOstrelCanvasLink::vtkOstrelCanvasLink(std::function<void(unsigned long, void*)> onChange)
  : OnChange(std::move(onChange))
{
  this->NodeCallback->SetClientData(this);
  this->NodeCallback->SetCallback(&vtkOstrelCanvasLink::Changed);
}

vtkOstrelCanvasLink::~vtkOstrelCanvasLink()
{
  this->Uninstall();
}

// Keeps NodeTags in step with the scene, then passes the event on. A node's ModifiedEvent matches
// no branch and goes straight to OnChange; callData is used as a node only for the added and
// removed events.
void vtkOstrelCanvasLink::Changed(vtkObject*, unsigned long event, void* cd, void* callData)
{
  auto* self = static_cast<vtkOstrelCanvasLink*>(cd);
  auto* node = static_cast<vtkXDOCNode*>(callData);
  // A node already in the map is not observed twice: a second tag would overwrite the first, which
  // could then no longer be removed.
  if (event == vtkXDOCScene::NodeAddedEvent && node && !self->NodeTags.count(node))
  {
    self->NodeTags[node] = node->AddObserver(vtkCommand::ModifiedEvent, self->NodeCallback);
  }
  else if (event == vtkXDOCScene::NodeRemovedEvent && node)
  {
    auto it = self->NodeTags.find(node);
    if (it != self->NodeTags.end())
    {
      node->RemoveObserver(it->second);
      self->NodeTags.erase(it);
    }
  }
  else if (event == vtkXDOCScene::SceneClosedEvent)
  {
    self->NodeTags.clear(); // the scene dropped its nodes' observers with them
  }
  self->OnChange(event, callData);
}

// The old scene must be the one observed last, because SceneTags and NodeTags hold observer tags
// handed out by it and its nodes. Either argument may be null, to start or to stop observing.
void vtkOstrelCanvasLink::ObserveScene(vtkXDOCScene* old, vtkXDOCScene* scene)
{
  if (old)
  {
    for (auto& entry : this->NodeTags)
    {
      entry.first->RemoveObserver(entry.second);
    }
    this->NodeTags.clear();
    for (unsigned long tag : this->SceneTags)
    {
      old->RemoveObserver(tag);
    }
  }
  if (scene)
  {
    const unsigned long events[3] = { vtkXDOCScene::NodeAddedEvent, vtkXDOCScene::NodeRemovedEvent,
      vtkXDOCScene::SceneClosedEvent };
    for (int i = 0; i < 3; ++i)
    {
      this->SceneTags[i] = scene->AddObserver(events[i], this->NodeCallback);
    }
    // Nodes already in the scene were added before the observer was, so they are picked up here.
    for (int i = 0; i < scene->GetNumberOfNodes(); ++i)
    {
      vtkXDOCNode* node = scene->GetNthNode(i);
      this->NodeTags[node] = node->AddObserver(vtkCommand::ModifiedEvent, this->NodeCallback);
    }
  }
}

int vtkOstrelCanvasLink::Install(Tcl_Interp* interp, const std::vector<Canvas>& canvases,
  const std::string& bindTag, const std::string& command, const Binding* bindings, size_t count,
  bool passWidget, Tcl_ObjCmdProc* proc, ClientData clientData, std::string& error)
{
  std::string script;
  for (const Canvas& c : canvases)
  {
    // The tag goes in second place: for a canvas .c with Tk's default tags, ".c Canvas . all"
    // becomes ".c tag Canvas . all". Its bindings thus run after the widget's own and before those
    // of the Canvas class.
    script += "image create photo " + c.Image + "; bindtags " + c.Widget + " [linsert [bindtags " + c.Widget +
      "] 1 " + bindTag + "]; ";
  }
  for (size_t i = 0; i < count; ++i)
  {
    // The braces keep the percent fields for Tk to fill in at each event. With passWidget, %W puts
    // the canvas's path first among the command's arguments, so one command can serve several
    // canvases.
    script += "bind " + bindTag + " " + bindings[i].Sequence + " {" + command + (passWidget ? " %W " : " ") +
      bindings[i].Words + "}; ";
  }
  if (Tcl_EvalEx(interp, script.c_str(), -1, TCL_EVAL_GLOBAL) != TCL_OK)
  {
    error = Tcl_GetStringResult(interp);
    return 0;
  }
  Tcl_ResetResult(interp);
  this->Interp = interp;
  this->BindTag = bindTag;
  this->Sequences.clear();
  for (size_t i = 0; i < count; ++i)
  {
    this->Sequences.emplace_back(bindings[i].Sequence);
  }
  this->Proc = proc;
  this->ProcData = clientData;
  // The command's client data is this link, so that the delete callback can clear the token when
  // Tcl itself removes the command, for example with its interpreter. Uninstall then does not use
  // a dead token. The caller's own data is kept in ProcData, and Dispatch passes it on.
  this->Command = Tcl_CreateObjCommand(interp, command.c_str(), &vtkOstrelCanvasLink::Dispatch, this,
    [](ClientData cd) { static_cast<vtkOstrelCanvasLink*>(cd)->Command = nullptr; });
  return 1;
}

int vtkOstrelCanvasLink::Dispatch(ClientData cd, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
  auto* self = static_cast<vtkOstrelCanvasLink*>(cd);
  return self->Proc(self->ProcData, interp, objc, objv);
}

void vtkOstrelCanvasLink::Uninstall()
{
  this->Cancel();
  if (this->Command && !Tcl_InterpDeleted(this->Interp))
  {
    for (const std::string& sequence : this->Sequences)
    {
      // Binding an empty script removes the binding from the tag.
      const std::string script = "bind " + this->BindTag + " " + sequence + " {}";
      Tcl_EvalEx(this->Interp, script.c_str(), -1, TCL_EVAL_GLOBAL);
    }
    Tcl_ResetResult(this->Interp);
    Tcl_Command token = this->Command;
    this->Command = nullptr;
    Tcl_DeleteCommandFromToken(this->Interp, token);
  }
}

void vtkOstrelCanvasLink::SetRender(std::function<void()> render, std::function<bool()> firstWaits)
{
  this->Render = std::move(render);
  this->FirstWaits = std::move(firstWaits);
}

void vtkOstrelCanvasLink::Request()
{
  // Requests made while one is pending are dropped: three calls before Tcl goes idle give one
  // render.
  if (!this->Interp || this->Pending)
  {
    return;
  }
  this->Pending = true;
  Tcl_DoWhenIdle(&vtkOstrelCanvasLink::RenderWhenIdle, this);
}

void vtkOstrelCanvasLink::RenderWhenIdle(ClientData cd)
{
  auto* self = static_cast<vtkOstrelCanvasLink*>(cd);
  // While FirstWaits says so, the render moves from the idle queue to a zero-delay timer. "update
  // idletasks" runs idle calls but no timers, so it returns without rendering. Pending stays true,
  // so no second render is queued meanwhile.
  if (self->FirstWaits && self->FirstWaits())
  {
    self->FirstRender = Tcl_CreateTimerHandler(0, &vtkOstrelCanvasLink::RenderFirst, self);
    return;
  }
  // Cleared before the render, so that a Request made from within it queues another one.
  self->Pending = false;
  if (self->Render)
  {
    self->Render();
  }
}

void vtkOstrelCanvasLink::RenderFirst(ClientData cd)
{
  auto* self = static_cast<vtkOstrelCanvasLink*>(cd);
  // The timer has fired and its token is spent; Cancel must not find it. FirstWaits is not asked
  // again, so this render goes ahead whatever it would say.
  self->FirstRender = nullptr;
  self->Pending = false;
  if (self->Render)
  {
    self->Render();
  }
}

void vtkOstrelCanvasLink::Cancel()
{
  // A pending render waits either as a timer or as an idle call, not both: the timer is made only
  // once the idle call has run.
  if (this->FirstRender)
  {
    Tcl_DeleteTimerHandler(this->FirstRender);
    this->FirstRender = nullptr;
  }
  else if (this->Pending)
  {
    Tcl_CancelIdleCall(&vtkOstrelCanvasLink::RenderWhenIdle, this);
  }
  this->Pending = false;
}

// Returns 1 when the pixels are in the photo image, 0 with the Tcl message in error when the
// canvas item could not be made, and -1 when there is no interpreter or no such image.
int vtkOstrelCanvasLink::ShowPixels(
  const Canvas& canvas, bool& shown, const unsigned char* rgb, int width, int height, std::string& error)
{
  Tcl_Interp* interp = this->Interp;
  Tk_PhotoHandle photo = interp ? Tk_FindPhoto(interp, canvas.Image.c_str()) : nullptr;
  if (!photo)
  {
    return -1;
  }
  Tk_PhotoImageBlock block;
  block.pixelPtr = const_cast<unsigned char*>(rgb);
  block.width = width;
  block.height = height;
  // Rows are packed without padding: a width of 640 gives 1920 bytes from one row to the next.
  block.pitch = width * 3;
  block.pixelSize = 3;
  block.offset[0] = 0;
  block.offset[1] = 1;
  block.offset[2] = 2;
  block.offset[3] = 0;
  // The image is set to the exact size first, since putting a block can enlarge a photo but does
  // not shrink it; a smaller picture would leave the old edges showing.
  Tk_PhotoSetSize(interp, photo, width, height);
  Tk_PhotoPutBlock(interp, photo, &block, 0, 0, width, height, TK_PHOTO_COMPOSITE_SET);
  // The canvas item is made once per canvas, and later calls only change the photo that it
  // displays. The flag is set after success only, so a failed attempt is repeated on the next
  // call.
  if (!shown)
  {
    // Beneath whatever else the canvas shows, as if made first.
    const std::string script = canvas.Widget + " lower [" + canvas.Widget + " create image 0 0 -anchor nw -image " +
      canvas.Image + "]";
    if (Tcl_EvalEx(interp, script.c_str(), -1, TCL_EVAL_GLOBAL) != TCL_OK)
    {
      error = Tcl_GetStringResult(interp);
      return 0;
    }
    Tcl_ResetResult(interp);
    shown = true;
  }
  return 1;
}
