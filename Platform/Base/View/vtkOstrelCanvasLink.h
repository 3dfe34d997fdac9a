/**
 * @class vtkOstrelCanvasLink
 * @brief What a view drawn on Tk canvases needs of the scene and of Tcl, in
 * one piece: the observation of the scene and of each of its nodes, the
 * view's Tcl command and the bind tag that calls it, the photo images it
 * draws into, and render requests coalesced into one per idle.
 *
 * vtkOstrelSceneView and vtkOstrelSliceViews each hold one. The scene's
 * NodeAddedEvent, NodeRemovedEvent and SceneClosedEvent and every node's
 * ModifiedEvent reach the view's change handler after the link has started
 * or stopped observing the node concerned. Render requests (Request) call
 * the view's render function once when Tcl is next idle; the first one may
 * wait for the event loop instead (a timer due at once), for a view whose
 * first render must not run within an `update idletasks` of the startup.
 * Uninstall (also the destructor) cancels a waiting request, clears the
 * bind tag's bindings (the canvases may outlive the view) and deletes the
 * command.
 */
#ifndef vtkOstrelCanvasLink_h
#define vtkOstrelCanvasLink_h

#include <vtkNew.h>

#include <tcl.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

class vtkCallbackCommand;
class vtkObject;
class vtkXDOCNode;
class vtkXDOCScene;

class vtkOstrelCanvasLink
{
public:
  /** A binding: the event sequence and the words handed to the command. */
  struct Binding
  {
    const char* Sequence;
    const char* Words;
  };
  /** A canvas of the view and the photo image it shows. */
  struct Canvas
  {
    std::string Widget;
    std::string Image;
  };

  /** @a onChange: the scene or node event and its call data. */
  explicit vtkOstrelCanvasLink(std::function<void(unsigned long event, void* callData)> onChange);
  ~vtkOstrelCanvasLink();

  /** Moves the observers from @a old's nodes to @a scene's (either may be null); references stay the caller's. */
  void ObserveScene(vtkXDOCScene* old, vtkXDOCScene* scene);
  /** Forgets the node observers without removing them (the scene closed and dropped them). */
  void ForgetNodes() { this->NodeTags.clear(); }

  /**
   * Creates the photo images, puts @a bindTag on every canvas (after the
   * canvas's own tag), binds @a bindings there to `command ?%W? words`
   * (%W when @a passWidget) and creates @a command, which calls @a proc
   * with @a clientData. 1, or 0 with the interpreter's message in @a error.
   */
  int Install(Tcl_Interp* interp, const std::vector<Canvas>& canvases, const std::string& bindTag,
    const std::string& command, const Binding* bindings, size_t count, bool passWidget, Tcl_ObjCmdProc* proc,
    ClientData clientData, std::string& error);
  void Uninstall();
  /** The interpreter of Install, or null. */
  Tcl_Interp* GetInterp() { return this->Interp; }

  /** What a request runs; @a firstWaits says whether the next request waits for the event loop. */
  void SetRender(std::function<void()> render, std::function<bool()> firstWaits = nullptr);
  /** Asks for one render when Tcl is next idle (nothing before Install). */
  void Request();
  /** Drops a waiting request: the render runs now, or the view goes. */
  void Cancel();
  bool IsPending() { return this->Pending; }

  /**
   * Puts @a rgb (rows top down) into the canvas's photo image; the first
   * time (@a shown false, then set) also shows the image on the canvas
   * beneath its other items. 1; -1 when the image does not exist; 0 with
   * the message in @a error when the canvas item cannot be made.
   */
  int ShowPixels(const Canvas& canvas, bool& shown, const unsigned char* rgb, int width, int height, std::string& error);

private:
  vtkOstrelCanvasLink(const vtkOstrelCanvasLink&) = delete;
  void operator=(const vtkOstrelCanvasLink&) = delete;

  static void Changed(vtkObject* caller, unsigned long event, void* cd, void* callData);
  static void RenderWhenIdle(ClientData cd);
  static void RenderFirst(ClientData cd);
  static int Dispatch(ClientData cd, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);

  std::function<void(unsigned long, void*)> OnChange;
  std::function<void()> Render;
  std::function<bool()> FirstWaits;
  vtkNew<vtkCallbackCommand> NodeCallback;
  std::map<vtkXDOCNode*, unsigned long> NodeTags;
  unsigned long SceneTags[3] = { 0, 0, 0 };
  Tcl_Interp* Interp = nullptr;
  Tcl_Command Command = nullptr;
  Tcl_ObjCmdProc* Proc = nullptr;
  ClientData ProcData = nullptr;
  std::string BindTag;
  std::vector<std::string> Sequences;
  bool Pending = false;
  Tcl_TimerToken FirstRender = nullptr;
};

#endif
