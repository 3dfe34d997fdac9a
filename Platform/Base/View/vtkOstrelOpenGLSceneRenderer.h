/**
 * @class vtkOstrelOpenGLSceneRenderer
 * @brief vtkOstrelSceneRenderer with VTK's OpenGL rendering, in one
 * off-screen render window shared by every view of the process; the class
 * of libOstrelSceneRenderer.so.
 *
 * The renderer keeps what did not change. Every displayed node of the scene
 * has one entry in a map from the node to its props
 * (vtkOstrelDisplayedProps): the prop the VTK renderer holds, its mapper and
 * whatever feeds the mapper. At each render the scene's nodes are walked
 * once, in scene order: a node of a displayed kind without an entry gets
 * one (its prop is added to the VTK renderer), an entry whose node left the
 * scene is dropped (its prop removed), and every entry's update hooks bring
 * its props in line with its node, one hook per kind of change:
 *
 * - UpdateData: the node's data (a model's polygon data, a list's points).
 *   It compares the data with what it last handed to the mapper and changes
 *   the mapper's input only when it differs (and then answers true); checks of the data (a model's
 *   cells) run then, once per change, never per frame, and a mapper whose
 *   input stayed keeps what it uploaded to the GPU.
 * - UpdateDisplay: colour, opacity and visibility, from the node's display
 *   node or its place among the nodes of its kind; set when they differ.
 * - UpdateTransform: the parent transform (to world) as the prop's user
 *   matrix, set only when the matrix differs.
 *
 * Hooks are cheap when nothing changed: a few values compared, no cell or
 * point visited, so a frame after a locator move only sets the locator's
 * matrix before VTK draws. A render after which no prop changed (nothing
 * made, dropped, handed new data or modified) and whose camera and size are
 * those of the last frame drawn is not drawn again: it hands back the last
 * frame's pixels.
 *
 * A new kind of displayed node (a volume's slices in the slice views, say)
 * plugs in as a class derived from vtkOstrelDisplayedProps that makes its
 * prop in its constructor and implements the hooks it needs (those it does
 * not override do nothing; vtkOstrelDisplayedProps::PlaceByParentTransform
 * is the usual UpdateTransform), and one line in the table of displayed
 * kinds in vtkOstrelOpenGLSceneRenderer.cxx naming the scene class it draws
 * and the function that makes its props. Nothing else in the renderer
 * changes.
 */
#ifndef vtkOstrelOpenGLSceneRenderer_h
#define vtkOstrelOpenGLSceneRenderer_h

#include "vtkOstrelSceneRenderer.h"

#include <vtkNew.h>
#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>

#include <map>
#include <memory>

class vtkProp3D;
class vtkRenderer;
class vtkUnsignedCharArray;
class vtkXDOCNode;

/**
 * The props of one displayed node, and the hooks that keep them in line
 * with it. The renderer calls the hooks in the order data, display,
 * transform at each render; @a index is the node's place among the scene's
 * nodes of its kind (0 first).
 */
class vtkOstrelDisplayedProps
{
public:
  virtual ~vtkOstrelDisplayedProps() = default;

  /** True when it changed what the mapper draws. */
  virtual bool UpdateData(vtkXDOCNode* node)
  {
    (void)node;
    return false;
  }
  virtual void UpdateDisplay(vtkXDOCNode* node, int index)
  {
    (void)node;
    (void)index;
  }
  virtual void UpdateTransform(vtkXDOCNode* node) { (void)node; }
  /** True while the prop shows something (counted by Render). */
  virtual bool IsDrawn() = 0;

  /** The prop the VTK renderer holds for the node; never null. */
  vtkProp3D* GetProp() { return this->Prop; }

protected:
  /** Sets the prop's user matrix to @a node's parent transform to world
   * (none: identity), when it differs from the one it has. */
  void PlaceByParentTransform(vtkXDOCNode* node);

  vtkSmartPointer<vtkProp3D> Prop;
};

class vtkOstrelOpenGLSceneRenderer : public vtkOstrelSceneRenderer
{
public:
  static vtkOstrelOpenGLSceneRenderer* New();
  vtkTypeMacro(vtkOstrelOpenGLSceneRenderer, vtkOstrelSceneRenderer);

  int Render(vtkXDOCScene* scene, int width, int height, unsigned char* rgb) override;
  void ResetView() override;
  void Rotate(double dx, double dy) override;
  void Pan(double dx, double dy) override;
  void Zoom(double factor) override;
  void GetCameraPosition(double position[3]) override;
  void GetCameraFocalPoint(double focalPoint[3]) override;
  void GetCameraViewUp(double viewUp[3]) override;
  int GetNumberOfProps() override;
  int GetNumberOfPropsMade() override { return this->PropsMade; }
  int GetNumberOfDataChanges() override { return this->DataChanges; }
  int GetNumberOfFramesDrawn() override { return this->FramesDrawn; }

protected:
  vtkOstrelOpenGLSceneRenderer();
  ~vtkOstrelOpenGLSceneRenderer() override;

private:
  vtkOstrelOpenGLSceneRenderer(const vtkOstrelOpenGLSceneRenderer&) = delete;
  void operator=(const vtkOstrelOpenGLSceneRenderer&) = delete;

  void FrameAll(double aspect);
  /** Brings the props in line with @a scene (null: no props); returns how many are drawn. */
  int UpdateProps(vtkXDOCScene* scene);

  struct Entry
  {
    // Weak: an entry whose node died is not mistaken for a new node at
    // the same address.
    vtkWeakPointer<vtkXDOCNode> Node;
    std::unique_ptr<vtkOstrelDisplayedProps> Props;
    unsigned long Render = 0;
    vtkMTimeType PropTime = 0;
  };

  vtkNew<vtkRenderer> Renderer;
  vtkNew<vtkUnsignedCharArray> Pixels;
  std::map<vtkXDOCNode*, Entry> Props;
  unsigned long Renders = 0;
  int PropsMade = 0;
  int DataChanges = 0;
  int FramesDrawn = 0;
  // Whether the props changed since the last frame drawn, and what that
  // frame was drawn with: the camera's time and the size of its pixels.
  bool SceneChanged = true;
  vtkMTimeType CameraTime = 0;
  int PixelsSize[2] = { 0, 0 };
  // The camera frames the scene once, then stays where the operator puts it.
  bool Framed = false;
  // Until the operator moves the camera, a canvas that changes size (as it
  // does when the window first appears) is framed again for its new shape.
  bool Moved = false;
  int FramedSize[2] = { 0, 0 };
  // The size of the last render: mouse moves are scaled by it.
  int Width = 16;
  int Height = 16;
};

#endif
