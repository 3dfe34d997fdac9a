/**
 * @class vtkOstrelSliceViews
 * @brief The axial, sagittal and coronal views of the background volume:
 * three Tk canvases that show the volume resliced through one shared point,
 * the crosshair.
 *
 * Each view shows the plane of its kind (vtkOstrelSliceGeometry) through
 * the crosshair: VTK reslices the background volume there (its IJK-to-RAS
 * matrix and its parent transform applied; no resampled copy), grey with
 * the volume's display node's window and level. On each canvas, drawn as
 * canvas items above the voxels: the orientation letters on the four edges,
 * the slice position in mm along the view's normal (top left), the window
 * and level (bottom left), the crosshair where the other two planes cut the
 * view (two lines), and the fiducials of every visible list that lie within
 * half a slice step of the plane (a circle and the label).
 *
 * The background volume is the one set by SetBackgroundVolumeID, or else
 * the first volume of the scene. A new background volume puts the crosshair
 * at its centre and frames it in every view.
 *
 * The mouse and keys on a view (bindings on a bind tag of the views' own):
 * the wheel and the arrow keys move that view's slice by one step (one
 * voxel along its normal, GetSliceStep), ten with shift; left drag changes window (right
 * and left) and level (up and down); right drag zooms; middle drag pans;
 * `r` frames the volume again; ctrl-click moves the crosshair (all three
 * slices) to the clicked point.
 *
 * Placing fiducials: with PlaceMode on, a left click (no drag) adds a
 * point at the clicked RAS position to the active fiducial list (the list
 * set by SetActiveFiducialListID, else the list named "Image Fiducials",
 * made when there is none), labelled "F-NN" with the first free number. A
 * click outside the background volume places nothing and says so in the
 * status bar. In any mode a marker can be dragged (the point moves within
 * the view's plane) and the Delete key removes the marker clicked last.
 * Each of these is one step of the scene history given by SetSceneHistory.
 *
 * Following the locator: with a transform node set by
 * SetFollowTransformNodeID, every change of that node moves the crosshair
 * to the node's origin in world space (the probe's tip), so each tracker
 * tick moves the three slices to it; the tip is drawn in every view as a
 * green cross. Renders stay one per idle however fast the poses come.
 *
 * Renders are coalesced: however many changes one script step makes, each
 * view renders once when Tcl is next idle. VTK's rendering is in the
 * renderer library (vtkOstrelSliceRenderer), opened at the first render.
 */
#ifndef vtkOstrelSliceViews_h
#define vtkOstrelSliceViews_h

#include "vtkOstrelSliceGeometry.h"

#include <vtkObject.h>

#include <tcl.h>

#include <memory>
#include <string>

class vtkXDOCFiducialListNode;
class vtkXDOCScalarVolumeNode;
class vtkXDOCScene;
class vtkXDOCSceneHistory;

class vtkOstrelSliceViews : public vtkObject
{
public:
  static vtkOstrelSliceViews* New();
  vtkTypeMacro(vtkOstrelSliceViews, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /** The scene (a counted reference); its nodes are observed. */
  void SetXDOCScene(vtkXDOCScene* scene);
  vtkXDOCScene* GetXDOCScene() { return this->XDOCScene; }

  /**
   * Shows the views in three Tk canvases of the main interpreter (axial,
   * sagittal, coronal). 1, or 0 with a VTK error when one does not exist.
   */
  int Create(const char* axial, const char* sagittal, const char* coronal);
  /** The canvas of view @a plane (0 axial, 1 sagittal, 2 coronal), "" before Create. */
  const char* GetCanvas(int plane);
  const char* GetBindTag() { return this->BindTag.c_str(); }

  /** The background volume's ID ("" to take the scene's first volume). */
  void SetBackgroundVolumeID(const char* id);
  /** The volume shown, or null. */
  vtkXDOCScalarVolumeNode* GetBackgroundVolume();

  /** Moves all three slices through @a ras. */
  void SetCrosshair(double x, double y, double z);
  void GetCrosshair(double ras[3]);
  /** Moves the slice of view @a plane by @a steps slice steps along its normal. */
  void MoveSlice(int plane, double steps);
  /**
   * The slice step of view @a plane: one voxel along the view's normal (the
   * voxel axis nearest to it, projected on it); 1 mm without a volume.
   */
  double GetSliceStep(int plane);

  /** Frames the background volume in every view (the crosshair stays). */
  void ResetView();
  /** Zooms view @a plane by @a factor (> 1 nearer) about its centre. */
  void Zoom(int plane, double factor);
  /** Pans view @a plane by canvas pixels. */
  void Pan(int plane, double dx, double dy);
  /** Changes the background volume's window and level by canvas pixels of a drag. */
  void AdjustWindowLevel(double dx, double dy);

  /** The geometry of view @a plane (a copy). */
  vtkOstrelSliceGeometry GetGeometry(int plane);
  /** The RAS point at canvas pixel (x, y) of view @a plane. */
  void PixelToRAS(int plane, double x, double y, double ras[3]);
  /** The canvas pixel of view @a plane that shows @a ras. */
  void RASToPixel(int plane, const double ras[3], double xy[2]);
  /**
   * The background volume's voxel value nearest to RAS @a ras (its parent
   * transform applied); NaN outside the volume or without one.
   */
  double GetValueAt(const double ras[3]);
  /** Whether @a ras lies within the background volume's voxels (half a voxel around). */
  int IsInsideVolume(const double ras[3]);

  /** The texts view @a plane shows: its letters (left, right, top, bottom), position, window/level. */
  std::string GetEdgeLetters(int plane);
  std::string GetPositionText(int plane);
  std::string GetWindowLevelText(int plane);

  /** Clicks place fiducials (see the class comment). */
  vtkSetClampMacro(PlaceMode, int, 0, 1);
  vtkGetMacro(PlaceMode, int);
  /** The list clicks add to ("" for "Image Fiducials"). */
  void SetActiveFiducialListID(const char* id);
  const char* GetActiveFiducialListID();
  /** The history that placing, moving and deleting record their steps in (not counted). */
  void SetSceneHistory(vtkXDOCSceneHistory* history);
  /**
   * Places a fiducial at canvas pixel (x, y) of view @a plane as a click
   * does; its index in the active list, or -1 (outside the volume).
   */
  int PlaceFiducial(int plane, double x, double y);
  /** The text the views last put into the status bar. */
  const char* GetLastMessage() { return this->LastMessage.c_str(); }

  /**
   * Whether the 3D view shows the three slices as planes through the
   * crosshair: the background volume's display node then carries the
   * crosshair in its attribute "SlicePlanes" ("x y z"), which the 3D view's
   * renderer draws; off (the default) removes it.
   */
  void SetShowSlicesIn3D(int show);
  vtkGetMacro(ShowSlicesIn3D, int);

  /** The transform node whose origin the crosshair follows ("" for none). */
  void SetFollowTransformNodeID(const char* id);
  const char* GetFollowTransformNodeID();

  /** Renders every view now; pending requests are dropped. */
  void Render();
  /** Asks for a render of every view when Tcl is next idle. */
  void RequestRender();
  int GetRenderPending();
  vtkGetMacro(NumberOfRenders, int);
  /** Fiducial markers drawn by the last render, over the three views. */
  vtkGetMacro(NumberOfMarkers, int);

protected:
  vtkOstrelSliceViews();
  ~vtkOstrelSliceViews() override;

private:
  vtkOstrelSliceViews(const vtkOstrelSliceViews&) = delete;
  void operator=(const vtkOstrelSliceViews&) = delete;

  static int CommandProc(ClientData cd, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);
  void RenderView(int plane);
  void DrawOverlay(int plane, int width, int height);
  void VolumeChanged();
  void Follow();
  void PublishPlanes();
  void Say(const std::string& text);
  vtkXDOCFiducialListNode* ActiveList(bool make);
  /** The marker drawn at canvas pixel (x, y) of @a plane: list and index, or false. */
  bool HitMarker(int plane, int x, int y, std::string& listID, int& index);

  struct Internals;
  std::unique_ptr<Internals> Impl;
  vtkXDOCScene* XDOCScene = nullptr;
  std::string BindTag;
  int NumberOfRenders = 0;
  int NumberOfMarkers = 0;
  int PlaceMode = 0;
  int ShowSlicesIn3D = 0;
  std::string LastMessage;
};

#endif
