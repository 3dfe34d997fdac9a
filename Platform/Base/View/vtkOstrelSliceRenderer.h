/**
 * @class vtkOstrelSliceRenderer
 * @brief The rendering half of vtkOstrelSliceView: draws one slice of a
 * volume off screen with VTK's reslicing, and hands back the pixels.
 *
 * Like vtkOstrelSceneRenderer it lives in libOstrelSceneRenderer.so, which
 * the views open when they first draw; the view reaches it through these
 * virtual functions and the C function vtkOstrelSliceRendererNew.
 *
 * The view owns the geometry (vtkOstrelSliceGeometry): the renderer only
 * puts VTK's camera where it says and draws the volume's voxels through
 * that plane, placed by the volume's IJK-to-world matrix, grey with the
 * display node's window and level. The volume's image is drawn where it is:
 * VTK reslices the plane from it at each frame; no resampled copy is kept.
 */
#ifndef vtkOstrelSliceRenderer_h
#define vtkOstrelSliceRenderer_h

#include "vtkOstrelSliceGeometry.h"

#include <vtkObject.h>

class vtkXDOCScalarVolumeNode;

class vtkOstrelSliceRenderer : public vtkObject
{
public:
  vtkAbstractTypeMacro(vtkOstrelSliceRenderer, vtkObject);

  /**
   * Renders @a volume (null: background only) through the plane of
   * @a geometry at @a width x @a height into @a rgb (rows top-down). Returns
   * 1 when voxels were drawn.
   */
  virtual int Render(vtkXDOCScalarVolumeNode* volume, const vtkOstrelSliceGeometry& geometry, int width,
    int height, unsigned char* rgb) = 0;

  /** Frames VTK drew (a render that would show the last frame again reuses its pixels). */
  virtual int GetNumberOfFramesDrawn() = 0;

protected:
  vtkOstrelSliceRenderer() = default;
  ~vtkOstrelSliceRenderer() override = default;

private:
  vtkOstrelSliceRenderer(const vtkOstrelSliceRenderer&) = delete;
  void operator=(const vtkOstrelSliceRenderer&) = delete;
};

#define VTK_OSTREL_SLICE_RENDERER_FACTORY "vtkOstrelSliceRendererNew"

extern "C"
{
  typedef vtkOstrelSliceRenderer* (*vtkOstrelSliceRendererFactory)();
}

#endif
