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

class vtkXDOCScalarVolumeNode;
class vtkXDOCScene;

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

  struct Internals;
  std::unique_ptr<Internals> Impl;
  vtkXDOCScene* XDOCScene = nullptr;
  std::string BindTag;
  int NumberOfRenders = 0;
  int NumberOfMarkers = 0;
};

#endif
