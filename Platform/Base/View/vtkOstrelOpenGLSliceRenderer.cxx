// vtkOstrelSliceRenderer with VTK's OpenGL rendering, in the off-screen
// window the 3D view uses too (vtkOstrelOffscreenWindow.h): one renderer and
// one image slice per view. The slice keeps its mapper and input while the volume stays, so the
// voxels are uploaded once; a frame only moves the camera and reslices.
#include "vtkOstrelOffscreenWindow.h"
#include "vtkOstrelSliceRenderer.h"

#include "vtkXDOCScalarVolumeDisplayNode.h"
#include "vtkXDOCScalarVolumeNode.h"

#include <vtkCamera.h>
#include <vtkImageData.h>
#include <vtkImageProperty.h>
#include <vtkImageResliceMapper.h>
#include <vtkImageSlice.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkUnsignedCharArray.h>
#include <vtkWeakPointer.h>

#include <algorithm>


class vtkOstrelOpenGLSliceRenderer : public vtkOstrelSliceRenderer
{
public:
  static vtkOstrelOpenGLSliceRenderer* New();
  vtkTypeMacro(vtkOstrelOpenGLSliceRenderer, vtkOstrelSliceRenderer);

  int Render(vtkXDOCScalarVolumeNode* volume, const vtkOstrelSliceGeometry& geometry, int width,
    int height, unsigned char* rgb) override;
  int GetNumberOfFramesDrawn() override { return this->FramesDrawn; }

protected:
  vtkOstrelOpenGLSliceRenderer()
  {
    this->Renderer->SetBackground(0, 0, 0);
    this->Renderer->GetActiveCamera()->ParallelProjectionOn();
    this->Mapper->SliceFacesCameraOn();
    this->Mapper->SliceAtFocalPointOn();
    // The slab is one plane thick: what the operator sees is the voxels on it.
    this->Mapper->ResampleToScreenPixelsOn();
    // Border voxels are drawn whole, as inner ones are.
    this->Mapper->BorderOn();
    this->Slice->SetMapper(this->Mapper);
    this->Slice->GetProperty()->SetInterpolationTypeToLinear();
    this->Renderer->AddViewProp(this->Slice);
  }
  ~vtkOstrelOpenGLSliceRenderer() override { vtkOstrelOffscreenWindow()->RemoveRenderer(this->Renderer); }

private:
  vtkNew<vtkRenderer> Renderer;
  vtkNew<vtkImageResliceMapper> Mapper;
  vtkNew<vtkImageSlice> Slice;
  vtkNew<vtkMatrix4x4> Placement;
  vtkNew<vtkUnsignedCharArray> Pixels;
  vtkWeakPointer<vtkImageData> Input;
  int FramesDrawn = 0;
};

vtkStandardNewMacro(vtkOstrelOpenGLSliceRenderer);

int vtkOstrelOpenGLSliceRenderer::Render(vtkXDOCScalarVolumeNode* volume,
  const vtkOstrelSliceGeometry& geometry, int width, int height, unsigned char* rgb)
{
  vtkImageData* image = volume ? volume->GetImageData() : nullptr;
  const bool drawn = image && volume->GetIJKToWorldMatrix(this->Placement);
  if (drawn)
  {
    if (this->Input != image)
    {
      this->Mapper->SetInputData(image);
      this->Input = image;
    }
    this->Slice->SetUserMatrix(this->Placement);
    vtkImageProperty* property = this->Slice->GetProperty();
    property->SetColorWindow(geometry.Window > 0 ? geometry.Window : 1e-6);
    property->SetColorLevel(geometry.Level);
    if (geometry.Interpolate)
    {
      property->SetInterpolationTypeToLinear();
    }
    else
    {
      property->SetInterpolationTypeToNearest();
    }
  }
  this->Slice->SetVisibility(drawn ? 1 : 0);

  double n[3], u[3];
  geometry.Normal(n);
  geometry.Up(u);
  // The camera looks along the view's direction of projection: right = dop x up.
  double r[3];
  geometry.Right(r);
  const double dop[3] = { u[1] * r[2] - u[2] * r[1], u[2] * r[0] - u[0] * r[2], u[0] * r[1] - u[1] * r[0] };
  vtkCamera* camera = this->Renderer->GetActiveCamera();
  const double distance = 1000.0;
  camera->SetFocalPoint(geometry.Center);
  camera->SetPosition(geometry.Center[0] - distance * dop[0], geometry.Center[1] - distance * dop[1],
    geometry.Center[2] - distance * dop[2]);
  camera->SetViewUp(u);
  camera->SetParallelScale(geometry.MmPerPixel * height / 2.0);
  camera->SetClippingRange(distance - 1.0, distance + 1.0);
  (void)n;

  vtkOstrelOffscreenDrawOnly(this->Renderer, width, height);
  vtkOstrelOffscreenRender(width, height, this->Pixels);
  ++this->FramesDrawn;
  vtkOstrelCopyRowsTopDown(this->Pixels, width, height, rgb);
  return drawn ? 1 : 0;
}

extern "C" __attribute__((visibility("default"))) vtkOstrelSliceRenderer* vtkOstrelSliceRendererNew()
{
  return vtkOstrelOpenGLSliceRenderer::New();
}
