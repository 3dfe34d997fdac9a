/*
 * Shows one volume as axial, sagittal and coronal slices on three Tk canvases and lets the user
 * move, zoom, window and mark them. Canvas events arrive at CommandProc, which changes the shared
 * crosshair, a view's geometry, the display node or a fiducial list. View changes end in
 * RequestRender; the link later calls Render, which first notices a changed volume and then draws
 * the pixels and the overlay of each view. The overlay pass also records where fiducials were
 * drawn, and the next button press is tested against that record. Create must succeed before
 * anything is drawn.
 */
#include "vtkOstrelSliceViews.h"

#include "vtkKWApplication.h"
#include "vtkOstrelCanvasLink.h"
#include "vtkOstrelSliceRenderer.h"
#include "vtkTclClassBinding.h"
#include "vtkTclLazyLibrary.h"
#include "vtkXDOCFiducialListNode.h"
#include "vtkXDOCScalarVolumeDisplayNode.h"
#include "vtkXDOCScalarVolumeNode.h"
#include "vtkXDOCScene.h"
#include "vtkXDOCSceneHistory.h"
#include "vtkXDOCTransformNode.h"

#include <vtkCallbackCommand.h>
#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>

#include <tk.h>
// X11 (through tk.h) defines None, which the binding's result kinds use.
#undef None

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <string>
#include <vector>

vtkStandardNewMacro(vtkOstrelSliceViews);

namespace
{
// Numbers the bind tag, images and Tcl command of each Create call that passes its checks, so
// several instances in one process do not share names.
int ViewsCounter = 0;

// The views' bindings: sequence, then the words handed to the command
// after the view's plane (%W names the canvas).
const vtkOstrelCanvasLink::Binding Bindings[] = {
  { "<ButtonPress-1>", "press level %x %y" },
  { "<Control-ButtonPress-1>", "point %x %y" },
  { "<ButtonPress-2>", "press pan %x %y" },
  { "<ButtonPress-3>", "press zoom %x %y" },
  { "<ButtonPress-4>", "step 1" },
  { "<ButtonPress-5>", "step -1" },
  { "<Shift-ButtonPress-4>", "step 10" },
  { "<Shift-ButtonPress-5>", "step -10" },
  { "<MouseWheel>", "wheel %D %s" },
  { "<KeyPress-Delete>", "delete" },
  { "<KeyPress-BackSpace>", "delete" },
  { "<KeyPress-Up>", "step 1" },
  { "<KeyPress-Right>", "step 1" },
  { "<KeyPress-Down>", "step -1" },
  { "<KeyPress-Left>", "step -1" },
  { "<Shift-KeyPress-Up>", "step 10" },
  { "<Shift-KeyPress-Right>", "step 10" },
  { "<Shift-KeyPress-Down>", "step -10" },
  { "<Shift-KeyPress-Left>", "step -10" },
  { "<Motion>", "motion %x %y" },
  { "<ButtonRelease>", "release %x %y" },
  { "<KeyPress-r>", "reset" },
  { "<Enter>", "focus" },
  { "<Configure>", "render" },
};

vtkTclLazyLibrary& RendererLibrary()
{
  // Built on the first call and then kept, so all the views load the renderer through the same
  // library object.
  static vtkTclLazyLibrary library(&RendererLibrary, "libOstrelSceneRenderer.so");
  return library;
}

std::string Number(double v, const char* format = "%.1f")
{
  // snprintf cuts the text at 63 characters instead of running past the buffer.
  char text[64];
  std::snprintf(text, sizeof(text), format, v);
  return text;
}

// The world placement of a volume's voxels: IJK to world, or false.
bool Placement(vtkXDOCScalarVolumeNode* volume, vtkMatrix4x4* ijkToWorld)
{
  // The order matters: the matrix is asked for only once there is a volume with an image. Callers
  // rely on a true result to use GetImageData() without another null test.
  return volume && volume->GetImageData() && volume->GetIJKToWorldMatrix(ijkToWorld);
}

// The fourth coordinate is 1, so the matrix's translation counts. The resulting fourth coordinate
// is dropped without a division, which suits affine matrices only.
void Apply(vtkMatrix4x4* m, const double in[3], double out[3])
{
  const double p[4] = { in[0], in[1], in[2], 1.0 };
  double q[4];
  m->MultiplyPoint(p, q);
  for (int k = 0; k < 3; ++k)
  {
    out[k] = q[k];
  }
}
}

// The state that outlives a single event: the canvases, the three geometries, the crosshair they
// share, and the drag in progress. Arrays of three are indexed by plane, in the order axial,
// sagittal, coronal.
struct vtkOstrelSliceViews::Internals
{
  // What pointer motion currently does. A press chooses it and the release sets it back to None.
  enum class Drag
  {
    None,
    Level,
    Pan,
    Zoom,
    Marker
  };
  // A fiducial as it was last drawn in one view: X and Y are canvas pixels, not RAS.
  struct Marker
  {
    std::string ListID;
    int Index;
    double X, Y;
  };
  // Rebuilt by DrawOverlay for its plane and read by HitMarker, so a hit is judged by what is on
  // the screen.
  std::vector<Marker> Markers[3];
  // The marker being dragged, or clicked last (for Delete).
  std::string MarkerListID;
  // -1 when there is no such marker. The list can change after the click, so the index is checked
  // again before a deletion.
  int MarkerIndex = -1;
  // Tells a click from a drag: cleared at the press, set once the pointer has really moved.
  bool Moved = false;
  // Empty means that ActiveList looks for a list by its default name.
  std::string ActiveListID;
  // Empty means that no transform is followed.
  std::string FollowID;
  // Not owned: the weak pointer turns null when the history goes away, so each use tests it first.
  vtkWeakPointer<vtkXDOCSceneHistory> History;
  vtkOstrelSliceViews* Self = nullptr;
  std::string Canvas[3];
  std::string Image[3];
  bool ImageShown[3] = { false, false, false };
  // Owned here: RenderView makes each one when its view first has a volume, and the destructor
  // deletes them.
  vtkOstrelSliceRenderer* Renderer[3] = { nullptr, nullptr, nullptr };
  vtkOstrelSliceGeometry Geometry[3];
  // The RAS point common to the three planes. After writing it, call PlaceCentres, or the planes
  // stay where they were.
  double Crosshair[3] = { 0, 0, 0 };
  // The display node that carries the crosshair for the 3D view's slice planes.
  vtkWeakPointer<vtkXDOCDisplayNode> PlanesDisplay;
  // Empty means the first scalar volume of the scene.
  std::string VolumeID;
  // The volume the views were last framed for; VolumeChanged compares it with the current one.
  vtkWeakPointer<vtkXDOCScalarVolumeNode> Shown;
  std::unique_ptr<vtkOstrelCanvasLink> Link;
  // Null until Create has succeeded, which also marks the views as not shown yet.
  Tcl_Interp* Interp = nullptr;
  Drag Mode = Drag::None;
  int DragPlane = 0;
  // The pointer at the previous event of a drag, so that each motion applies only the distance
  // since then.
  int LastX = 0;
  int LastY = 0;

  // Gives the canvas size in pixels and returns 1 when the window exists. Otherwise it returns 0
  // with 16 x 16, so callers that ignore the result still have a size they can divide by.
  int Size(int plane, int& width, int& height)
  {
    width = height = 16;
    if (!this->Interp || this->Canvas[plane].empty())
    {
      return 0;
    }
    Tk_Window tkwin = Tk_NameToWindow(this->Interp, this->Canvas[plane].c_str(), Tk_MainWindow(this->Interp));
    if (!tkwin)
    {
      // Tk_NameToWindow leaves an error message in the interpreter when it finds nothing; a
      // missing window is an ordinary case here.
      Tcl_ResetResult(this->Interp);
      return 0;
    }
    // A window that is not mapped may not have its real size yet, so the size it asked for is used
    // instead.
    width = std::max(16, Tk_IsMapped(tkwin) ? Tk_Width(tkwin) : Tk_ReqWidth(tkwin));
    height = std::max(16, Tk_IsMapped(tkwin) ? Tk_Height(tkwin) : Tk_ReqHeight(tkwin));
    return 1;
  }
  // Every view's plane passes through the crosshair.
  void PlaceCentres()
  {
    // Only the coordinate along each normal is replaced, which keeps the panning within the plane.
    // With the crosshair at (10, 20, 30), the axial Center gets z = 30, the sagittal x = 10 and
    // the coronal y = 20.
    for (vtkOstrelSliceGeometry& g : this->Geometry)
    {
      const int axis = g.NormalAxis();
      g.Center[axis] = this->Crosshair[axis];
    }
  }
};

vtkOstrelSliceViews::vtkOstrelSliceViews()
  : Impl(new Internals)
{
  this->Impl->Self = this;
  for (int p = 0; p < 3; ++p)
  {
    // Ties each geometry to its array index; the plane numbers used by the public methods depend
    // on it.
    this->Impl->Geometry[p].Plane = p;
  }
  // Runs for what the link reports from the observed scene. A followed transform may have moved
  // too, so the crosshair is brought up to date as well as the picture.
  this->Impl->Link = std::make_unique<vtkOstrelCanvasLink>([this](unsigned long, void*) {
    this->RequestRender();
    if (!this->Impl->FollowID.empty())
    {
      this->Follow();
    }
  });
  this->Impl->Link->SetRender([this] { this->Render(); });
}

// The scene is let go first, because SetXDOCScene still uses the link to stop observing and to
// request a render. Uninstall therefore has to come after it.
vtkOstrelSliceViews::~vtkOstrelSliceViews()
{
  Internals& impl = *this->Impl;
  this->SetXDOCScene(nullptr);
  impl.Link->Uninstall();
  for (vtkOstrelSliceRenderer* renderer : impl.Renderer)
  {
    if (renderer)
    {
      renderer->Delete();
    }
  }
}

// The link is handed the old and the new scene while the old one is still registered. The early
// return for the same scene also prevents UnRegister from dropping its last reference just before
// Register.
void vtkOstrelSliceViews::SetXDOCScene(vtkXDOCScene* scene)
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

// Checks all three canvases before changing anything, so one bad path leaves the object as it was.
// Returns 1 on success and 0 after an error message.
int vtkOstrelSliceViews::Create(const char* axial, const char* sagittal, const char* coronal)
{
  Tcl_Interp* interp = vtkKWApplication::GetMainInterp();
  Internals& impl = *this->Impl;
  const char* canvases[3] = { axial, sagittal, coronal };
  for (const char* canvas : canvases)
  {
    // The tests run from left to right: the interpreter and the path must be non-null before Tk is
    // asked about them.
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
  }
  // A second Create is refused once one has succeeded.
  if (impl.Interp)
  {
    vtkErrorMacro("Create: the slice views are shown already");
    return 0;
  }
  // Number 0 gives the bind tag OstrelSliceViews0, the images ostrelSliceView0_0 to
  // ostrelSliceView0_2 and the command ::ostrel::sliceviews0.
  const int number = ViewsCounter++;
  this->BindTag = "OstrelSliceViews" + std::to_string(number);
  std::vector<vtkOstrelCanvasLink::Canvas> shown;
  for (int p = 0; p < 3; ++p)
  {
    impl.Canvas[p] = canvases[p];
    impl.Image[p] = "ostrelSliceView" + std::to_string(number) + "_" + std::to_string(p);
    shown.push_back({ impl.Canvas[p], impl.Image[p] });
  }
  // One bind tag for the three canvases: the command finds the view by %W.
  std::string error;
  if (!impl.Link->Install(interp, shown, this->BindTag, "::ostrel::sliceviews" + std::to_string(number), Bindings,
        std::size(Bindings), true, &vtkOstrelSliceViews::CommandProc, this, error))
  {
    vtkErrorMacro("Create: " << error);
    return 0;
  }
  // Set only after Install has succeeded: until then Size reports no window and Render returns at
  // once.
  impl.Interp = interp;
  this->RequestRender();
  return 1;
}

const char* vtkOstrelSliceViews::GetCanvas(int plane)
{
  // Empty both for a plane out of range and before Create.
  return plane >= 0 && plane < 3 ? this->Impl->Canvas[plane].c_str() : "";
}

// Receives every bound event as words: the command, the canvas path, the action and its arguments.
// For "press level 10 20", objv[3] is "level" and the point starts at objv[4]. An unknown canvas
// or action is ignored with TCL_OK.
int vtkOstrelSliceViews::CommandProc(ClientData cd, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
  auto* self = static_cast<vtkOstrelSliceViews*>(cd);
  // The scripts and scene changes started below can release the last outside reference; this one
  // keeps the object alive until the return.
  vtkSmartPointer<vtkOstrelSliceViews> keep(self);
  Internals& impl = *self->Impl;
  if (objc < 3)
  {
    return TCL_OK;
  }
  const std::string canvas = Tcl_GetString(objv[1]);
  int plane = -1;
  for (int p = 0; p < 3; ++p)
  {
    if (impl.Canvas[p] == canvas)
    {
      plane = p;
    }
  }
  const std::string what = Tcl_GetString(objv[2]);
  int x = 0, y = 0;
  auto point = [&](int first) {
    // The count is tested first, so objv is not read past its end. x and y hold the event's point
    // only when this returns true.
    return objc >= first + 2 && Tcl_GetIntFromObj(interp, objv[first], &x) == TCL_OK &&
      Tcl_GetIntFromObj(interp, objv[first + 1], &y) == TCL_OK;
  };
  if (plane < 0)
  {
    return TCL_OK;
  }
  // point(4) must come before HitMarker, which needs x and y, and it also proves that objv[3]
  // exists. A press on a marker takes precedence over window and level. A miss leaves the
  // remembered marker alone, so Delete still applies to the one clicked last.
  if (what == "press" && point(4) && std::string(Tcl_GetString(objv[3])) == "level" &&
    self->HitMarker(plane, x, y, impl.MarkerListID, impl.MarkerIndex))
  {
    impl.Mode = Internals::Drag::Marker;
    impl.DragPlane = plane;
    impl.Moved = false;
    if (impl.History)
    {
      // The step opens at the press, with the list saved before its first change, and closes at
      // the release. The whole drag is therefore one step, however many motions it has.
      impl.History->BeginStep("Move fiducial");
      impl.History->SaveNode(self->XDOCScene ? self->XDOCScene->GetNodeByID(impl.MarkerListID.c_str()) : nullptr);
    }
  }
  else if (what == "press" && point(4))
  {
    const std::string mode = Tcl_GetString(objv[3]);
    // Any word other than "level" and "pan" means zoom.
    impl.Mode = mode == "level" ? Internals::Drag::Level
      : mode == "pan"           ? Internals::Drag::Pan
                                : Internals::Drag::Zoom;
    impl.DragPlane = plane;
    impl.LastX = x;
    impl.LastY = y;
    impl.Moved = false;
  }
  else if (what == "motion" && point(3) && impl.Mode == Internals::Drag::Marker)
  {
    // Looked up again by ID at each motion, because the list may have left the scene since the
    // press.
    auto* list = self->XDOCScene
      ? vtkXDOCFiducialListNode::SafeDownCast(self->XDOCScene->GetNodeByID(impl.MarkerListID.c_str()))
      : nullptr;
    float* p = list ? list->GetNthFiducialXYZ(impl.MarkerIndex) : nullptr;
    if (p)
    {
      // The point moves within the plane; its distance from it stays.
      const vtkOstrelSliceGeometry& g = impl.Geometry[impl.DragPlane];
      const double old[3] = { p[0], p[1], p[2] };
      const double off = g.DistanceFromPlane(old);
      double ras[3], n[3];
      self->PixelToRAS(impl.DragPlane, x, y, ras);
      g.Normal(n);
      list->SetNthFiducialXYZ(impl.MarkerIndex, static_cast<float>(ras[0] + off * n[0]),
        static_cast<float>(ras[1] + off * n[1]), static_cast<float>(ras[2] + off * n[2]));
      impl.Moved = true;
    }
  }
  else if (what == "motion" && point(3))
  {
    const int dx = x - impl.LastX;
    const int dy = y - impl.LastY;
    impl.LastX = x;
    impl.LastY = y;
    // Stays true once set, so a drag that comes back to its starting pixel is still not taken for
    // a click.
    impl.Moved = impl.Moved || dx != 0 || dy != 0;
    switch (impl.Mode)
    {
      case Internals::Drag::Level:
        self->AdjustWindowLevel(dx, dy);
        break;
      case Internals::Drag::Pan:
        self->Pan(impl.DragPlane, dx, dy);
        break;
      case Internals::Drag::Zoom:
        // Dragging up magnifies, since y grows downwards: 10 pixels up give 1.01^10, about 1.10.
        // Because the factors multiply, moving back down by the same distance restores the scale.
        self->Zoom(impl.DragPlane, std::pow(1.01, -dy));
        break;
      case Internals::Drag::Marker:
      // Motion events also arrive with no button held; the mode is then None and nothing changes.
      case Internals::Drag::None:
        break;
    }
  }
  else if (what == "release")
  {
    // The mode is copied and cleared before anything else, so the drag is over whatever the rest
    // of this branch does.
    const Internals::Drag mode = impl.Mode;
    impl.Mode = Internals::Drag::None;
    if (mode == Internals::Drag::Marker && impl.History)
    {
      impl.History->EndStep();
    }
    else if (mode == Internals::Drag::Level && !impl.Moved && self->PlaceMode && point(3))
    {
      // A click, not a drag: place.
      self->PlaceFiducial(plane, x, y);
    }
  }
  else if (what == "delete")
  {
    auto* list = self->XDOCScene
      ? vtkXDOCFiducialListNode::SafeDownCast(self->XDOCScene->GetNodeByID(impl.MarkerListID.c_str()))
      : nullptr;
    // The index dates from an earlier click and the list may have shrunk since, so its range is
    // checked again.
    if (list && impl.MarkerIndex >= 0 && impl.MarkerIndex < list->GetNumberOfFiducials())
    {
      // Copied before the removal, because the message below still needs it.
      const std::string label = list->GetNthFiducialLabelText(impl.MarkerIndex);
      if (impl.History)
      {
        impl.History->BeginStep("Delete fiducial");
        impl.History->SaveNode(list);
      }
      list->RemoveFiducial(impl.MarkerIndex);
      if (impl.History)
      {
        impl.History->EndStep();
      }
      // Without this a second Delete would remove whichever fiducial has that index now.
      impl.MarkerIndex = -1;
      self->Say("Deleted the fiducial \"" + label + "\".");
    }
  }
  else if (what == "point" && point(3))
  {
    double ras[3];
    // The point lies in this view's plane, so this slice stays where it is and the other two move
    // to pass through it.
    self->PixelToRAS(plane, x, y, ras);
    self->SetCrosshair(ras[0], ras[1], ras[2]);
  }
  else if (what == "step" && objc == 4)
  {
    double steps = 0;
    if (Tcl_GetDoubleFromObj(interp, objv[3], &steps) != TCL_OK)
    {
      // The conversion has left its message in the interpreter, so the calling script sees the
      // error.
      return TCL_ERROR;
    }
    self->MoveSlice(plane, steps);
  }
  else if (what == "wheel" && objc == 5)
  {
    int delta = 0, state = 0;
    if (Tcl_GetIntFromObj(interp, objv[3], &delta) != TCL_OK ||
      Tcl_GetIntFromObj(interp, objv[4], &state) != TCL_OK)
    {
      return TCL_ERROR;
    }
    if (delta != 0)
    {
      // Only the sign of the delta counts, not its size: 120 with Shift held moves 10 steps, -120
      // without it moves -1.
      self->MoveSlice(plane, (delta > 0 ? 1 : -1) * ((state & ShiftMask) ? 10 : 1));
    }
  }
  else if (what == "reset")
  {
    self->ResetView();
  }
  else if (what == "focus")
  {
    // Keys go to the view under the pointer.
    const std::string script = "focus " + canvas;
    Tcl_EvalEx(interp, script.c_str(), -1, TCL_EVAL_GLOBAL);
    // Drops the script's result, and its error message if the focus could not be set.
    Tcl_ResetResult(interp);
  }
  else if (what == "render")
  {
    self->RequestRender();
  }
  return TCL_OK;
}

// Null counts as the empty ID and brings back the automatic choice. The ID is not looked up here,
// so it may name a node that is added to the scene later.
void vtkOstrelSliceViews::SetBackgroundVolumeID(const char* id)
{
  const std::string text = id ? id : "";
  if (text == this->Impl->VolumeID)
  {
    return;
  }
  this->Impl->VolumeID = text;
  this->Modified();
  this->RequestRender();
}

// Looks the node up at every call instead of keeping a pointer. An ID that names no scalar volume
// gives null; it does not fall back to the first volume.
vtkXDOCScalarVolumeNode* vtkOstrelSliceViews::GetBackgroundVolume()
{
  vtkXDOCScene* scene = this->XDOCScene;
  if (!scene)
  {
    return nullptr;
  }
  if (!this->Impl->VolumeID.empty())
  {
    return vtkXDOCScalarVolumeNode::SafeDownCast(scene->GetNodeByID(this->Impl->VolumeID.c_str()));
  }
  return vtkXDOCScalarVolumeNode::SafeDownCast(scene->GetNthNodeByClass(0, "vtkXDOCScalarVolumeNode"));
}

// Moves all three slices; MoveSlice, Follow and the "point" action come through here. One
// coordinate that is not finite rejects the whole point, so the planes never receive a partial
// update.
void vtkOstrelSliceViews::SetCrosshair(double x, double y, double z)
{
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z))
  {
    return;
  }
  Internals& impl = *this->Impl;
  impl.Crosshair[0] = x;
  impl.Crosshair[1] = y;
  impl.Crosshair[2] = z;
  impl.PlaceCentres();
  this->PublishPlanes();
  this->Modified();
  this->RequestRender();
}

void vtkOstrelSliceViews::SetShowSlicesIn3D(int show)
{
  // Reduced to 0 or 1 before the comparison, so going from 1 to 5 is no change.
  show = show ? 1 : 0;
  if (show != this->ShowSlicesIn3D)
  {
    this->ShowSlicesIn3D = show;
    this->PublishPlanes();
    this->Modified();
  }
}

// Writes the crosshair as text into the "SlicePlanes" attribute of the volume's first display
// node, or removes it when the slices are not to be shown in 3D.
void vtkOstrelSliceViews::PublishPlanes()
{
  Internals& impl = *this->Impl;
  vtkXDOCScalarVolumeNode* volume = this->ShowSlicesIn3D ? this->GetBackgroundVolume() : nullptr;
  vtkXDOCDisplayNode* display = volume ? volume->GetNthDisplayNode(0) : nullptr;
  // When the volume changes or the option is turned off, the node that carried the attribute must
  // lose it, or its planes would remain.
  if (impl.PlanesDisplay && impl.PlanesDisplay != display)
  {
    impl.PlanesDisplay->SetAttribute("SlicePlanes", nullptr);
  }
  impl.PlanesDisplay = display;
  if (!display)
  {
    return;
  }
  char text[96];
  // 17 significant digits let a double be read back exactly. Three numbers of at most 24
  // characters, two spaces and the final zero need 75 of the 96 bytes.
  std::snprintf(text, sizeof(text), "%.17g %.17g %.17g", impl.Crosshair[0], impl.Crosshair[1], impl.Crosshair[2]);
  const char* current = display->GetAttribute("SlicePlanes");
  // An unchanged text is not set again, so a crosshair that has not moved leaves the node alone.
  if (!current || std::string(current) != text)
  {
    display->SetAttribute("SlicePlanes", text);
  }
}

void vtkOstrelSliceViews::GetCrosshair(double ras[3])
{
  std::copy_n(this->Impl->Crosshair, 3, ras);
}

// The distance in mm between neighbouring slices in this view, or 1 without a placed volume. With
// axis-aligned voxels of 0.5 x 0.5 x 3 mm whose third axis runs along z, the axial step is 3 and
// the other two are 0.5.
double vtkOstrelSliceViews::GetSliceStep(int plane)
{
  vtkNew<vtkMatrix4x4> m;
  if (plane < 0 || plane > 2 || !Placement(this->GetBackgroundVolume(), m))
  {
    return 1.0;
  }
  double n[3];
  this->Impl->Geometry[plane].Normal(n);
  // The voxel axis most nearly along the normal, and its step along it.
  double best = 0, step = 1.0;
  for (int c = 0; c < 3; ++c)
  {
    // Column c of the matrix is the world displacement for one step along voxel axis c.
    const double v[3] = { m->GetElement(0, c), m->GetElement(1, c), m->GetElement(2, c) };
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    const double along = std::fabs(v[0] * n[0] + v[1] * n[1] + v[2] * n[2]);
    // along / length is the cosine of the angle to the normal, so voxel spacing does not affect
    // which axis wins. A zero column is skipped before the division, and on a tie the lower axis
    // stays.
    if (length > 0 && along / length > best)
    {
      best = along / length;
      // The part along the normal is kept, not the full length: a 3 mm axis tilted by 30 degrees
      // gives about 2.6 mm.
      step = along;
    }
  }
  return step > 0 ? step : 1.0;
}

void vtkOstrelSliceViews::MoveSlice(int plane, double steps)
{
  if (plane < 0 || plane > 2 || !std::isfinite(steps))
  {
    return;
  }
  double ras[3];
  this->GetCrosshair(ras);
  // Steps may be negative or fractional: with a 3 mm step, -2 steps lower the coordinate by 6 mm.
  // Going through the crosshair keeps the other views' lines in agreement.
  ras[this->Impl->Geometry[plane].NormalAxis()] += steps * this->GetSliceStep(plane);
  this->SetCrosshair(ras[0], ras[1], ras[2]);
}

// Fits the whole volume into each view and centres it. The crosshair does not move, so the same
// slices stay visible.
void vtkOstrelSliceViews::ResetView()
{
  Internals& impl = *this->Impl;
  vtkXDOCScalarVolumeNode* volume = this->GetBackgroundVolume();
  vtkNew<vtkMatrix4x4> m;
  if (!Placement(volume, m))
  {
    // Without a volume there is nothing to frame, but the views must still be redrawn.
    this->RequestRender();
    return;
  }
  int dims[3];
  volume->GetImageData()->GetDimensions(dims);
  // The world box of the voxels' corners.
  double low[3] = { 1e300, 1e300, 1e300 }, high[3] = { -1e300, -1e300, -1e300 };
  for (int corner = 0; corner < 8; ++corner)
  {
    // Voxel centres have whole indices, so the outer faces lie half a voxel further out: 256
    // voxels run from -0.5 to 255.5. Each bit of corner picks one end of an axis, so corner 5 is
    // high, low, high.
    const double ijk[3] = { (corner & 1) ? dims[0] - 0.5 : -0.5, (corner & 2) ? dims[1] - 0.5 : -0.5,
      (corner & 4) ? dims[2] - 0.5 : -0.5 };
    double w[3];
    // All eight corners are needed, because the matrix may rotate or flip the axes.
    Apply(m, ijk, w);
    for (int k = 0; k < 3; ++k)
    {
      low[k] = std::min(low[k], w[k]);
      high[k] = std::max(high[k], w[k]);
    }
  }
  for (int p = 0; p < 3; ++p)
  {
    vtkOstrelSliceGeometry& g = impl.Geometry[p];
    int width = 0, height = 0;
    impl.Size(p, width, height);
    for (int k = 0; k < 3; ++k)
    {
      g.Center[k] = (low[k] + high[k]) / 2;
    }
    double r[3], u[3];
    g.Right(r);
    g.Up(u);
    double across = 0, along = 0;
    for (int k = 0; k < 3; ++k)
    {
      // Each screen axis is a signed unit axis, so the absolute values pick out the box's extent
      // in that direction.
      across += std::fabs(r[k]) * (high[k] - low[k]);
      along += std::fabs(u[k]) * (high[k] - low[k]);
    }
    // The larger ratio wins, so both directions fit, with a 5% margin. A box of 240 x 240 mm on
    // 480 x 300 pixels needs 0.5 and 0.8, which gives 0.84 mm per pixel. The 1e-6 keeps the scale
    // above zero for a flat box.
    g.MmPerPixel = std::max({ across / width, along / height, 1e-6 }) * 1.05;
  }
  // The loop put every Center at the middle of the box; this moves the planes back onto the
  // crosshair.
  impl.PlaceCentres();
  this->RequestRender();
}

void vtkOstrelSliceViews::Zoom(int plane, double factor)
{
  // Written as !(factor > 0) so that NaN is rejected along with zero and negative factors.
  if (plane < 0 || plane > 2 || !(factor > 0) || !std::isfinite(factor))
  {
    return;
  }
  // A factor of 2 halves the millimetres per pixel. The point at the middle of the canvas stays
  // fixed.
  this->Impl->Geometry[plane].MmPerPixel /= factor;
  this->RequestRender();
}

void vtkOstrelSliceViews::Pan(int plane, double dx, double dy)
{
  if (plane < 0 || plane > 2)
  {
    return;
  }
  vtkOstrelSliceGeometry& g = this->Impl->Geometry[plane];
  double r[3], u[3];
  g.Right(r);
  g.Up(u);
  // The picture follows the pointer.
  for (int k = 0; k < 3; ++k)
  {
    // The centre moves against the drag, and dy has the opposite sign because y runs down. Axial
    // at 0.5 mm per pixel, 10 pixels to the right: Center x grows by 5 mm and the picture shifts
    // right by 10 pixels. Both axes are perpendicular to the normal, so the slice does not change.
    g.Center[k] -= (dx * r[k] - dy * u[k]) * g.MmPerPixel;
  }
  this->RequestRender();
}

// Dragging right widens the window and dragging up raises the level. The values live in the
// volume's first display node, so the three views share them.
void vtkOstrelSliceViews::AdjustWindowLevel(double dx, double dy)
{
  vtkXDOCScalarVolumeNode* volume = this->GetBackgroundVolume();
  auto* display = volume ? vtkXDOCScalarVolumeDisplayNode::SafeDownCast(volume->GetNthDisplayNode(0)) : nullptr;
  if (!display)
  {
    return;
  }
  // One pixel changes the window by half a percent of itself (at least one unit).
  const double unit = std::max(1.0, display->GetWindow() * 0.005);
  const double window = std::max(1.0, display->GetWindow() + dx * unit);
  // Computed before SetWindow, so both changes use the unit of the old window.
  const double level = display->GetLevel() - dy * unit;
  display->SetWindow(window);
  if (std::isfinite(level))
  {
    display->SetLevel(level);
  }
}

// Returns a copy, so changing it does not move the view. A plane out of range reads as axial.
vtkOstrelSliceGeometry vtkOstrelSliceViews::GetGeometry(int plane)
{
  return this->Impl->Geometry[plane < 0 || plane > 2 ? 0 : plane];
}

void vtkOstrelSliceViews::PixelToRAS(int plane, double x, double y, double ras[3])
{
  int width = 0, height = 0;
  // Size indexes its arrays directly, so the plane is brought into range here too. The canvas size
  // is read at each call, so the result follows a resize.
  this->Impl->Size(plane < 0 || plane > 2 ? 0 : plane, width, height);
  this->GetGeometry(plane).PixelToRAS(x, y, width, height, ras);
}

void vtkOstrelSliceViews::RASToPixel(int plane, const double ras[3], double xy[2])
{
  int width = 0, height = 0;
  this->Impl->Size(plane < 0 || plane > 2 ? 0 : plane, width, height);
  this->GetGeometry(plane).RASToPixel(ras, width, height, xy);
}

// The first component of the voxel nearest to the point. NaN means that there is no placed volume
// or that the point lies outside it.
double vtkOstrelSliceViews::GetValueAt(const double ras[3])
{
  vtkXDOCScalarVolumeNode* volume = this->GetBackgroundVolume();
  vtkNew<vtkMatrix4x4> m;
  if (!Placement(volume, m))
  {
    return std::nan("");
  }
  vtkNew<vtkMatrix4x4> inverse;
  vtkMatrix4x4::Invert(m, inverse);
  double ijk[3];
  Apply(inverse, ras, ijk);
  vtkImageData* image = volume->GetImageData();
  int dims[3];
  image->GetDimensions(dims);
  int index[3];
  for (int k = 0; k < 3; ++k)
  {
    // Rounds to the nearest voxel. floor is needed below zero: -0.6 gives -1 and is rejected,
    // while a plain cast would cut -0.1 to 0 and accept it.
    index[k] = static_cast<int>(std::floor(ijk[k] + 0.5));
    if (!std::isfinite(ijk[k]) || index[k] < 0 || index[k] >= dims[k])
    {
      return std::nan("");
    }
  }
  return image->GetScalarComponentAsDouble(index[0], index[1], index[2], 0);
}

int vtkOstrelSliceViews::IsInsideVolume(const double ras[3])
{
  // Relies on GetValueAt answering NaN outside the volume.
  return std::isnan(this->GetValueAt(ras)) ? 0 : 1;
}

std::string vtkOstrelSliceViews::GetEdgeLetters(int plane)
{
  return this->GetGeometry(plane).EdgeLetters();
}

std::string vtkOstrelSliceViews::GetPositionText(int plane)
{
  const vtkOstrelSliceGeometry g = this->GetGeometry(plane);
  const double v = this->Impl->Crosshair[g.NormalAxis()];
  // The letter names the side of the origin: S or I, R or L, A or P.
  const char* letters[3][2] = { { "R", "L" }, { "A", "P" }, { "S", "I" } };
  // A crosshair at z = -12.34 reads "Axial I 12.3 mm"; zero takes the positive side, here S.
  const char* side = letters[g.NormalAxis()][v < 0 ? 1 : 0];
  return std::string(vtkOstrelSliceGeometry::Name(g.Plane)) + " " + side + " " + Number(std::fabs(v)) + " mm";
}

// The same text for every view, for example "W 400  L 40", and empty when the volume has no scalar
// display node.
std::string vtkOstrelSliceViews::GetWindowLevelText(int plane)
{
  (void)plane;
  vtkXDOCScalarVolumeNode* volume = this->GetBackgroundVolume();
  auto* display = volume ? vtkXDOCScalarVolumeDisplayNode::SafeDownCast(volume->GetNthDisplayNode(0)) : nullptr;
  if (!display)
  {
    return "";
  }
  return "W " + Number(display->GetWindow(), "%g") + "  L " + Number(display->GetLevel(), "%g");
}

// Draws nothing itself: the link calls Render later, through the function the constructor gave it.
void vtkOstrelSliceViews::RequestRender()
{
  this->Impl->Link->Request();
}

int vtkOstrelSliceViews::GetRenderPending()
{
  return this->Impl->Link->IsPending() ? 1 : 0;
}

// Centres the crosshair and frames the views when another volume is shown. Render calls it each
// time, but the same node returns early, so the user's pan and zoom survive ordinary redraws.
void vtkOstrelSliceViews::VolumeChanged()
{
  Internals& impl = *this->Impl;
  vtkXDOCScalarVolumeNode* volume = this->GetBackgroundVolume();
  if (volume == impl.Shown)
  {
    return;
  }
  impl.Shown = volume;
  vtkNew<vtkMatrix4x4> m;
  if (Placement(volume, m))
  {
    int dims[3];
    volume->GetImageData()->GetDimensions(dims);
    // The middle in voxel indices: 5 voxels give 2, and 4 give 1.5, between two voxels.
    const double middle[3] = { (dims[0] - 1) / 2.0, (dims[1] - 1) / 2.0, (dims[2] - 1) / 2.0 };
    // Writes the crosshair without SetCrosshair; PublishPlanes and ResetView below do the rest,
    // including PlaceCentres.
    Apply(m, middle, impl.Crosshair);
  }
  this->PublishPlanes();
  this->ResetView();
}

void vtkOstrelSliceViews::Render()
{
  Internals& impl = *this->Impl;
  // This render answers any request still waiting.
  impl.Link->Cancel();
  // No script can run in an interpreter that is deleted or has exceeded its limits.
  if (!impl.Interp || Tcl_InterpDeleted(impl.Interp) || Tcl_LimitExceeded(impl.Interp))
  {
    return;
  }
  this->VolumeChanged();
  // VolumeChanged may have requested a render through ResetView; the frame about to be drawn
  // already covers it.
  impl.Link->Cancel();
  // DrawOverlay adds to this for each view, so a fiducial visible in two views counts twice.
  this->NumberOfMarkers = 0;
  for (int p = 0; p < 3; ++p)
  {
    this->RenderView(p);
  }
  ++this->NumberOfRenders;
}

// Draws one view: size, renderer, pixels, then the overlay. A failure leaves this view early, and
// Render still goes on to the others.
void vtkOstrelSliceViews::RenderView(int plane)
{
  Internals& impl = *this->Impl;
  Tcl_Interp* interp = impl.Interp;
  int width = 0, height = 0;
  if (!impl.Size(plane, width, height))
  {
    return;
  }
  vtkXDOCScalarVolumeNode* volume = this->GetBackgroundVolume();
  // Without a volume a view is black, which needs no renderer: a host that
  // shows empty slice views has not opened VTK's rendering yet.
  if (!impl.Renderer[plane] && volume)
  {
    auto make = reinterpret_cast<vtkOstrelSliceRendererFactory>(
      RendererLibrary().Symbol(VTK_OSTREL_SLICE_RENDERER_FACTORY));
    if (!make)
    {
      vtkErrorMacro("Render: cannot load the renderer: " << RendererLibrary().GetError());
      // The renderer pointer stays null, so the next render tries to load it again.
      return;
    }
    impl.Renderer[plane] = make();
  }
  vtkOstrelSliceGeometry& g = impl.Geometry[plane];
  if (auto* display = volume ? vtkXDOCScalarVolumeDisplayNode::SafeDownCast(volume->GetNthDisplayNode(0)) : nullptr)
  {
    // Copied for every frame, so the display node remains the source of these values. Without one,
    // the geometry keeps its previous values.
    g.Window = display->GetWindow();
    g.Level = display->GetLevel();
    g.Interpolate = display->GetInterpolate();
  }
  // Starts as zeros, which is the black picture shown when there is no renderer. The cast makes
  // the product be computed in size_t, not int.
  std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3, 0);
  // Once made, the renderer is also called with a null volume, which it draws as background.
  if (impl.Renderer[plane])
  {
    impl.Renderer[plane]->Render(volume, g, width, height, rgb.data());
  }
  std::string error;
  const int shown =
    impl.Link->ShowPixels({ impl.Canvas[plane], impl.Image[plane] }, impl.ImageShown[plane], rgb.data(), width, height, error);
  if (shown < 1)
  {
    // Zero comes with an error text to report; a negative result ends this view quietly.
    if (shown == 0)
    {
      vtkErrorMacro("Render: " << error);
    }
    return;
  }
  this->DrawOverlay(plane, width, height);
  Tcl_ResetResult(interp);
}

// Collects the whole overlay in one Tcl script and evaluates it once at the end. On the way it
// refills the plane's markers for HitMarker.
void vtkOstrelSliceViews::DrawOverlay(int plane, int width, int height)
{
  Internals& impl = *this->Impl;
  const std::string& c = impl.Canvas[plane];
  const vtkOstrelSliceGeometry& g = impl.Geometry[plane];
  const std::string w = std::to_string(width);
  const std::string h = std::to_string(height);
  const std::string letters = g.EdgeLetters();
  // Makes any text a single Tcl word by formatting it as a one-element list, so spaces, brackets
  // or dollar signs in a label are not interpreted. "F 1" becomes {F 1}.
  auto quoted = [](const std::string& s) {
    Tcl_Obj* obj = Tcl_NewStringObj(s.c_str(), -1);
    Tcl_IncrRefCount(obj);
    Tcl_Obj* list = Tcl_NewListObj(1, &obj);
    Tcl_IncrRefCount(list);
    std::string out = Tcl_GetString(list);
    Tcl_DecrRefCount(list);
    Tcl_DecrRefCount(obj);
    return out;
  };
  // Removes the previous overlay first, or its items would pile up with each render. The picture
  // does not carry this tag.
  std::string script = c + " delete overlay; ";
  const std::string text = " create text ";
  // Leaves the brace of the tag list open; each use adds its own tags and closes it.
  const std::string style = " -fill #ffd27f -font TkSmallCaptionFont -tags {overlay ";
  script += c + text + "4 " + std::to_string(height / 2) + " -anchor w -text " + letters.substr(0, 1) + style +
    "letter letter-left}; ";
  script += c + text + std::to_string(width - 4) + " " + std::to_string(height / 2) + " -anchor e -text " +
    letters.substr(1, 1) + style + "letter letter-right}; ";
  script += c + text + std::to_string(width / 2) + " 4 -anchor n -text " + letters.substr(2, 1) + style +
    "letter letter-top}; ";
  script += c + text + std::to_string(width / 2) + " " + std::to_string(height - 4) + " -anchor s -text " +
    letters.substr(3, 1) + style + "letter letter-bottom}; ";
  script += c + text + "4 4 -anchor nw -text " + quoted(this->GetPositionText(plane)) + style + "position}; ";
  script += c + text + "4 " + std::to_string(height - 4) + " -anchor sw -text " +
    quoted(this->GetWindowLevelText(plane)) + style + "windowlevel}; ";
  double xy[2];
  g.RASToPixel(impl.Crosshair, width, height, xy);
  const std::string cx = Number(xy[0], "%.2f");
  const std::string cy = Number(xy[1], "%.2f");
  script += c + " create line " + cx + " 0 " + cx + " " + h + " -fill #40c0ff -dash {4 4} -tags {overlay crosshair crosshair-vertical}; ";
  script += c + " create line 0 " + cy + " " + w + " " + cy + " -fill #40c0ff -dash {4 4} -tags {overlay crosshair crosshair-horizontal}; ";

  // Fiducials within half a slice step of the plane.
  impl.Markers[plane].clear();
  // With a 3 mm step, fiducials up to 1.5 mm on either side are drawn. One exactly halfway between
  // two slices shows on both.
  const double half = this->GetSliceStep(plane) / 2;
  vtkXDOCScene* scene = this->XDOCScene;
  const int lists = scene ? scene->GetNumberOfNodesByClass("vtkXDOCFiducialListNode") : 0;
  vtkNew<vtkMatrix4x4> toWorld;
  for (int l = 0; l < lists; ++l)
  {
    auto* list = vtkXDOCFiducialListNode::SafeDownCast(scene->GetNthNodeByClass(l, "vtkXDOCFiducialListNode"));
    // The matrix is reused from list to list, so one without a parent transform must start from
    // identity.
    toWorld->Identity();
    if (vtkXDOCTransformNode* parent = list->GetParentTransformNode())
    {
      if (!parent->GetMatrixTransformToWorld(toWorld))
      {
        // Without a matrix to the world the list's points cannot be placed, so the whole list is
        // skipped.
        continue;
      }
    }
    for (int i = 0; i < list->GetNumberOfFiducials(); ++i)
    {
      if (!list->GetNthFiducialVisibility(i))
      {
        continue;
      }
      const float* p = list->GetNthFiducialXYZ(i);
      const double local[3] = { p[0], p[1], p[2] };
      double ras[3];
      Apply(toWorld, local, ras);
      if (std::fabs(g.DistanceFromPlane(ras)) > half)
      {
        continue;
      }
      double at[2];
      g.RASToPixel(ras, width, height, at);
      const std::string x = Number(at[0], "%.2f");
      const std::string y = Number(at[1], "%.2f");
      // The inner braces make a third tag of the form "fiducial <list ID> <index>", which
      // identifies the single point on the canvas.
      const std::string tags = " -tags {overlay fiducial {fiducial " + std::string(list->GetID()) + " " +
        std::to_string(i) + "}}";
      // A circle 8 pixels across whatever the zoom, with its label starting 6 pixels to the right
      // of the centre.
      script += c + " create oval " + Number(at[0] - 4, "%.2f") + " " + Number(at[1] - 4, "%.2f") + " " +
        Number(at[0] + 4, "%.2f") + " " + Number(at[1] + 4, "%.2f") + " -outline #ff4040 -width 2" + tags + "; ";
      script += c + text + Number(at[0] + 6, "%.2f") + " " + y + " -anchor w -fill #ff8080 -text " +
        quoted(list->GetNthFiducialLabelText(i)) + " -font TkSmallCaptionFont" + tags + "; ";
      (void)x;
      // Records the same position that was just drawn.
      impl.Markers[plane].push_back({ list->GetID(), i, at[0], at[1] });
      ++this->NumberOfMarkers;
    }
  }
  // The followed tool's tip.
  auto* followed = impl.FollowID.empty() || !scene
    ? nullptr
    : vtkXDOCTransformNode::SafeDownCast(scene->GetNodeByID(impl.FollowID.c_str()));
  if (followed && followed->GetMatrixTransformToWorld(toWorld))
  {
    // The last column of the matrix is its translation, that is, where the transform puts its own
    // origin.
    const double tip[3] = { toWorld->GetElement(0, 3), toWorld->GetElement(1, 3), toWorld->GetElement(2, 3) };
    double at[2];
    g.RASToPixel(tip, width, height, at);
    // Two strokes, horizontal then vertical, make a cross 12 pixels wide. It is drawn at any
    // distance from the plane, projected along the normal.
    for (int k = 0; k < 2; ++k)
    {
      const double dx = k == 0 ? 6 : 0, dy = k == 0 ? 0 : 6;
      script += c + " create line " + Number(at[0] - dx, "%.2f") + " " + Number(at[1] - dy, "%.2f") + " " +
        Number(at[0] + dx, "%.2f") + " " + Number(at[1] + dy, "%.2f") +
        " -fill #40ff40 -width 2 -tags {overlay tip}; ";
    }
  }
  // Evaluation stops at the first command that fails, so the items after it are not drawn.
  if (Tcl_EvalEx(impl.Interp, script.c_str(), -1, TCL_EVAL_GLOBAL) != TCL_OK)
  {
    vtkErrorMacro("Render: " << Tcl_GetStringResult(impl.Interp));
  }
}

void vtkOstrelSliceViews::SetActiveFiducialListID(const char* id)
{
  // The ID is not checked here; ActiveList looks it up when it is needed.
  this->Impl->ActiveListID = id ? id : "";
}

const char* vtkOstrelSliceViews::GetActiveFiducialListID()
{
  return this->Impl->ActiveListID.c_str();
}

void vtkOstrelSliceViews::SetSceneHistory(vtkXDOCSceneHistory* history)
{
  // The caller must keep the history alive. Null stops the recording of steps.
  this->Impl->History = history;
}

// Keeps the message for GetLastMessage even when there is no interpreter to show it in.
void vtkOstrelSliceViews::Say(const std::string& text)
{
  this->LastMessage = text;
  Tcl_Interp* interp = this->Impl->Interp;
  if (!interp || Tcl_InterpDeleted(interp))
  {
    return;
  }
  // Built as a list, so the text reaches the command as one argument whatever characters it holds.
  Tcl_Obj* words[2] = { Tcl_NewStringObj("::ostrel::status", -1), Tcl_NewStringObj(text.c_str(), -1) };
  Tcl_Obj* command = Tcl_NewListObj(2, words);
  // The evaluation may take and release references of its own, so one is held until the end.
  Tcl_IncrRefCount(command);
  // The host's status bar, when there is one.
  if (Tcl_FindCommand(interp, "::ostrel::status", nullptr, 0))
  {
    Tcl_EvalObjEx(interp, command, TCL_EVAL_GLOBAL);
  }
  Tcl_DecrRefCount(command);
  Tcl_ResetResult(interp);
}

// Finds the list for new fiducials: the chosen ID, else one named "Image Fiducials", else a new
// one if make is set. A chosen ID that does not resolve gives null, and no list is created in its
// place.
vtkXDOCFiducialListNode* vtkOstrelSliceViews::ActiveList(bool make)
{
  vtkXDOCScene* scene = this->XDOCScene;
  if (!scene)
  {
    return nullptr;
  }
  if (!this->Impl->ActiveListID.empty())
  {
    return vtkXDOCFiducialListNode::SafeDownCast(scene->GetNodeByID(this->Impl->ActiveListID.c_str()));
  }
  const int lists = scene->GetNumberOfNodesByClass("vtkXDOCFiducialListNode");
  for (int i = 0; i < lists; ++i)
  {
    auto* list = vtkXDOCFiducialListNode::SafeDownCast(scene->GetNthNodeByClass(i, "vtkXDOCFiducialListNode"));
    if (list->GetName() && std::string(list->GetName()) == "Image Fiducials")
    {
      return list;
    }
  }
  if (!make)
  {
    return nullptr;
  }
  vtkNew<vtkXDOCFiducialListNode> list;
  list->SetName("Image Fiducials");
  if (this->Impl->History)
  {
    // Comes before AddNode, within the step that PlaceFiducial has opened.
    this->Impl->History->SaveNode(list);
  }
  scene->AddNode(list);
  // The local reference ends with this return; from then on the scene keeps the list alive.
  return list;
}

// Returns the index of the new fiducial, or -1 when none was placed, and reports through Say
// whether the point was outside the volume.
int vtkOstrelSliceViews::PlaceFiducial(int plane, double x, double y)
{
  if (plane < 0 || plane > 2)
  {
    return -1;
  }
  double ras[3];
  this->PixelToRAS(plane, x, y, ras);
  if (!this->IsInsideVolume(ras))
  {
    this->Say(this->GetBackgroundVolume() ? "Outside the volume: no fiducial placed."
                                          : "No volume shown: no fiducial placed.");
    return -1;
  }
  vtkXDOCSceneHistory* history = this->Impl->History;
  if (history)
  {
    // Opened before ActiveList, so a list created for this fiducial falls into the same step.
    history->BeginStep("Place fiducial");
  }
  vtkXDOCFiducialListNode* list = this->ActiveList(true);
  int index = -1;
  if (list)
  {
    if (history)
    {
      history->SaveNode(list);
    }
    // The first free "F-NN".
    std::string label;
    // Gaps are filled: with F-01 and F-03 present the next is F-02, and F-99 is followed by F-100.
    // The loop ends because a list holds only finitely many labels.
    for (int n = 1;; ++n)
    {
      char text[32];
      std::snprintf(text, sizeof(text), "F-%02d", n);
      bool used = false;
      for (int i = 0; i < list->GetNumberOfFiducials() && !used; ++i)
      {
        used = std::string(list->GetNthFiducialLabelText(i)) == text;
      }
      if (!used)
      {
        label = text;
        break;
      }
    }
    index = list->AddFiducialWithLabelXYZSelectedVisibility(label.c_str(), static_cast<float>(ras[0]),
      static_cast<float>(ras[1]), static_cast<float>(ras[2]), 0, 1);
    // The new fiducial becomes the remembered marker, so Delete right after placing removes it.
    this->Impl->MarkerListID = list->GetID();
    this->Impl->MarkerIndex = index;
    this->Say("Placed " + label + " in \"" + std::string(list->GetName() ? list->GetName() : "") + "\" at " +
      Number(ras[0]) + " " + Number(ras[1]) + " " + Number(ras[2]) + ".");
  }
  if (history)
  {
    // Runs also when no list was found, so the step opened above is closed.
    history->EndStep();
  }
  return index;
}

// Finds the drawn marker nearest to the pixel, within 7 pixels. listID and index are written only
// on a hit.
bool vtkOstrelSliceViews::HitMarker(int plane, int x, int y, std::string& listID, int& index)
{
  if (plane < 0 || plane > 2)
  {
    return false;
  }
  // Squared distances avoid the root: an offset of (3, 4) gives 25 and hits, (5, 5) gives 50 and
  // misses 49.
  double best = 7.0 * 7.0;
  bool hit = false;
  for (const Internals::Marker& m : this->Impl->Markers[plane])
  {
    const double d = (m.X - x) * (m.X - x) + (m.Y - y) * (m.Y - y);
    // With <=, of two markers equally near the one drawn later, on top, is taken.
    if (d <= best)
    {
      best = d;
      listID = m.ListID;
      index = m.Index;
      hit = true;
    }
  }
  return hit;
}

void vtkOstrelSliceViews::SetFollowTransformNodeID(const char* id)
{
  this->Impl->FollowID = id ? id : "";
  // Moves to the transform at once, without waiting for its next change.
  this->Follow();
}

const char* vtkOstrelSliceViews::GetFollowTransformNodeID()
{
  return this->Impl->FollowID.c_str();
}

// Puts the crosshair at the followed transform's origin. A missing node, or one without a matrix
// to the world, leaves the crosshair where it is.
void vtkOstrelSliceViews::Follow()
{
  Internals& impl = *this->Impl;
  auto* node = impl.FollowID.empty() || !this->XDOCScene
    ? nullptr
    : vtkXDOCTransformNode::SafeDownCast(this->XDOCScene->GetNodeByID(impl.FollowID.c_str()));
  vtkNew<vtkMatrix4x4> toWorld;
  if (!node || !node->GetMatrixTransformToWorld(toWorld))
  {
    return;
  }
  const double tip[3] = { toWorld->GetElement(0, 3), toWorld->GetElement(1, 3), toWorld->GetElement(2, 3) };
  // The comparison ends a possible loop: SetCrosshair changes a display node, and a scene event
  // can call Follow again. The crosshair is stored before that change, so the nested call finds it
  // equal and stops.
  if (tip[0] != impl.Crosshair[0] || tip[1] != impl.Crosshair[1] || tip[2] != impl.Crosshair[2])
  {
    this->SetCrosshair(tip[0], tip[1], tip[2]);
  }
}

void vtkOstrelSliceViews::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "XDOCScene: " << this->XDOCScene << "\n";
  os << indent << "NumberOfRenders: " << this->NumberOfRenders << "\n";
}

namespace
{
vtkTclClassBinding vtkOstrelSliceViewsBinding()
{
  using R = vtkTclResult;
  using A = vtkTclArg;
  using V = vtkOstrelSliceViews;
  // Each entry gives the Tcl method name, the kinds of its arguments, the signature text and the
  // function that makes the call. The argument indices in the function must match the list of
  // kinds.
  return vtkTclBind<V>("vtkOstrelSliceViews", "vtkObject", vtkObjectCppCommand, {
    { "SetXDOCScene", { A::Object("vtkXDOCScene") }, "void SetXDOCScene (vtkXDOCScene *scene);",
      [](vtkTclCall& c) { c.This<V>()->SetXDOCScene(c.Object<vtkXDOCScene>(0)); return R::None(); } },
    { "GetXDOCScene", {}, "vtkXDOCScene *GetXDOCScene ();",
      [](vtkTclCall& c) { return R::Object(c.This<V>()->GetXDOCScene(), "vtkXDOCScene"); } },
    { "Create", { A::String(), A::String(), A::String() },
      "int Create (const char *axial, const char *sagittal, const char *coronal);",
      [](vtkTclCall& c) { return R::Int(c.This<V>()->Create(c.String(0), c.String(1), c.String(2))); } },
    { "GetCanvas", { A::Int() }, "const char *GetCanvas (int plane);",
      [](vtkTclCall& c) { return R::String(c.This<V>()->GetCanvas(c.Int(0))); } },
    { "GetBindTag", {}, "const char *GetBindTag ();",
      [](vtkTclCall& c) { return R::String(c.This<V>()->GetBindTag()); } },
    { "SetBackgroundVolumeID", { A::String() }, "void SetBackgroundVolumeID (const char *id);",
      [](vtkTclCall& c) { c.This<V>()->SetBackgroundVolumeID(c.String(0)); return R::None(); } },
    { "GetBackgroundVolume", {}, "vtkXDOCScalarVolumeNode *GetBackgroundVolume ();",
      [](vtkTclCall& c) { return R::Object(c.This<V>()->GetBackgroundVolume(), "vtkXDOCScalarVolumeNode"); } },
    { "SetCrosshair", { A::Double(), A::Double(), A::Double() }, "void SetCrosshair (double x, double y, double z);",
      [](vtkTclCall& c) { c.This<V>()->SetCrosshair(c.Double(0), c.Double(1), c.Double(2)); return R::None(); } },
    { "GetCrosshair", {}, "void GetCrosshair (double ras[3]);",
      [](vtkTclCall& c) { double v[3]; c.This<V>()->GetCrosshair(v); return R::Doubles(v, 3); } },
    { "MoveSlice", { A::Int(), A::Double() }, "void MoveSlice (int plane, double steps);",
      [](vtkTclCall& c) { c.This<V>()->MoveSlice(c.Int(0), c.Double(1)); return R::None(); } },
    { "GetSliceStep", { A::Int() }, "double GetSliceStep (int plane);",
      [](vtkTclCall& c) { return R::Double(c.This<V>()->GetSliceStep(c.Int(0))); } },
    { "ResetView", {}, "void ResetView ();", [](vtkTclCall& c) { c.This<V>()->ResetView(); return R::None(); } },
    { "Zoom", { A::Int(), A::Double() }, "void Zoom (int plane, double factor);",
      [](vtkTclCall& c) { c.This<V>()->Zoom(c.Int(0), c.Double(1)); return R::None(); } },
    { "Pan", { A::Int(), A::Double(), A::Double() }, "void Pan (int plane, double dx, double dy);",
      [](vtkTclCall& c) { c.This<V>()->Pan(c.Int(0), c.Double(1), c.Double(2)); return R::None(); } },
    { "PixelToRAS", { A::Int(), A::Double(), A::Double() }, "void PixelToRAS (int plane, double x, double y, double ras[3]);",
      [](vtkTclCall& c) { double v[3]; c.This<V>()->PixelToRAS(c.Int(0), c.Double(1), c.Double(2), v); return R::Doubles(v, 3); } },
    { "RASToPixel", { A::Int(), A::Double(), A::Double(), A::Double() },
      "void RASToPixel (int plane, const double ras[3], double xy[2]);",
      [](vtkTclCall& c) {
        // Scripts pass the coordinates as separate words after the plane, so they start at index 1
        // and are gathered into an array here.
        const double ras[3] = { c.Double(1), c.Double(2), c.Double(3) };
        double xy[2];
        c.This<V>()->RASToPixel(c.Int(0), ras, xy);
        return R::Doubles(xy, 2);
      } },
    { "GetValueAt", { A::Double(), A::Double(), A::Double() }, "double GetValueAt (const double ras[3]);",
      [](vtkTclCall& c) {
        // No plane comes first here, so the coordinates start at index 0.
        const double ras[3] = { c.Double(0), c.Double(1), c.Double(2) };
        return R::Double(c.This<V>()->GetValueAt(ras));
      } },
    { "GetEdgeLetters", { A::Int() }, "std::string GetEdgeLetters (int plane);",
      [](vtkTclCall& c) { return R::String(c.This<V>()->GetEdgeLetters(c.Int(0)).c_str()); } },
    { "GetPositionText", { A::Int() }, "std::string GetPositionText (int plane);",
      [](vtkTclCall& c) { return R::String(c.This<V>()->GetPositionText(c.Int(0)).c_str()); } },
    { "GetWindowLevelText", { A::Int() }, "std::string GetWindowLevelText (int plane);",
      [](vtkTclCall& c) { return R::String(c.This<V>()->GetWindowLevelText(c.Int(0)).c_str()); } },
    { "Render", {}, "void Render ();", [](vtkTclCall& c) { c.This<V>()->Render(); return R::None(); } },
    { "RequestRender", {}, "void RequestRender ();",
      [](vtkTclCall& c) { c.This<V>()->RequestRender(); return R::None(); } },
    { "GetRenderPending", {}, "int GetRenderPending ();",
      [](vtkTclCall& c) { return R::Int(c.This<V>()->GetRenderPending()); } },
    { "GetNumberOfRenders", {}, "int GetNumberOfRenders ();",
      [](vtkTclCall& c) { return R::Int(c.This<V>()->GetNumberOfRenders()); } },
    { "GetNumberOfMarkers", {}, "int GetNumberOfMarkers ();",
      [](vtkTclCall& c) { return R::Int(c.This<V>()->GetNumberOfMarkers()); } },
    { "SetPlaceMode", { A::Int() }, "void SetPlaceMode (int );",
      [](vtkTclCall& c) { c.This<V>()->SetPlaceMode(c.Int(0)); return R::None(); } },
    { "GetPlaceMode", {}, "int GetPlaceMode ();", [](vtkTclCall& c) { return R::Int(c.This<V>()->GetPlaceMode()); } },
    { "SetActiveFiducialListID", { A::String() }, "void SetActiveFiducialListID (const char *id);",
      [](vtkTclCall& c) { c.This<V>()->SetActiveFiducialListID(c.String(0)); return R::None(); } },
    { "GetActiveFiducialListID", {}, "const char *GetActiveFiducialListID ();",
      [](vtkTclCall& c) { return R::String(c.This<V>()->GetActiveFiducialListID()); } },
    { "SetSceneHistory", { A::Object("vtkXDOCSceneHistory") }, "void SetSceneHistory (vtkXDOCSceneHistory *history);",
      [](vtkTclCall& c) { c.This<V>()->SetSceneHistory(c.Object<vtkXDOCSceneHistory>(0)); return R::None(); } },
    { "PlaceFiducial", { A::Int(), A::Double(), A::Double() }, "int PlaceFiducial (int plane, double x, double y);",
      [](vtkTclCall& c) { return R::Int(c.This<V>()->PlaceFiducial(c.Int(0), c.Double(1), c.Double(2))); } },
    { "GetLastMessage", {}, "const char *GetLastMessage ();",
      [](vtkTclCall& c) { return R::String(c.This<V>()->GetLastMessage()); } },
    { "SetShowSlicesIn3D", { A::Int() }, "void SetShowSlicesIn3D (int show);",
      [](vtkTclCall& c) { c.This<V>()->SetShowSlicesIn3D(c.Int(0)); return R::None(); } },
    { "GetShowSlicesIn3D", {}, "int GetShowSlicesIn3D ();",
      [](vtkTclCall& c) { return R::Int(c.This<V>()->GetShowSlicesIn3D()); } },
    { "SetFollowTransformNodeID", { A::String() }, "void SetFollowTransformNodeID (const char *id);",
      [](vtkTclCall& c) { c.This<V>()->SetFollowTransformNodeID(c.String(0)); return R::None(); } },
    { "GetFollowTransformNodeID", {}, "const char *GetFollowTransformNodeID ();",
      [](vtkTclCall& c) { return R::String(c.This<V>()->GetFollowTransformNodeID()); } },
  });
}
}

VTK_TCL_DECLARE_CLASS_COMMANDS(vtkOstrelSliceViews);
VTK_TCL_CLASS_COMMANDS(vtkOstrelSliceViews, vtkOstrelSliceViewsBinding)

void vtkOstrelSliceViewsTclRegister(Tcl_Interp* interp)
{
  // Registers the class name as the Tcl command that makes new instances.
  vtkTclCreateNew(interp, "vtkOstrelSliceViews", vtkTclNewInstance<vtkOstrelSliceViews>,
    vtkOstrelSliceViewsCommand);
}
