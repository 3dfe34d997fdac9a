#include "vtkOstrelOffscreenWindow.h"

#include "vtkTclGenerated.h"

#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkRendererCollection.h>
#include <vtkUnsignedCharArray.h>

#include <cstring>

vtkRenderWindow* vtkOstrelOffscreenWindow()
{
  static vtkRenderWindow* window = [] {
    vtkRenderWindow* w = vtkRenderWindow::New();
    w->SetOffScreenRendering(1);
    // Edges are smoothed by the renderers' FXAA pass: VTK's default of 8
    // samples per pixel costs a software rasterizer (Mesa's llvmpipe, as
    // under Xvfb) about six times the processor time of a frame.
    w->SetMultiSamples(0);
    return w;
  }();
  return window;
}

vtkRenderWindow* vtkOstrelOffscreenDrawOnly(vtkRenderer* renderer, int width, int height)
{
  vtkRenderWindow* window = vtkOstrelOffscreenWindow();
  if (!window->HasRenderer(renderer))
  {
    window->AddRenderer(renderer);
  }
  vtkRendererCollection* renderers = window->GetRenderers();
  vtkCollectionSimpleIterator it;
  renderers->InitTraversal(it);
  while (vtkRenderer* other = renderers->GetNextRenderer(it))
  {
    other->SetDraw(other == renderer);
  }
  window->SetSize(width, height);
  return window;
}

void vtkOstrelOffscreenRender(int width, int height, vtkUnsignedCharArray* pixels)
{
  vtkRenderWindow* window = vtkOstrelOffscreenWindow();
  window->Render();
  // Once a context exists, the GL driver stays loaded to the end of the
  // process, so that leak checkers can tell its allocations from ours.
  vtkTclKeepGLDriver();
  window->GetPixelData(0, 0, width - 1, height - 1, 0, pixels);
}

void vtkOstrelCopyRowsTopDown(vtkUnsignedCharArray* pixels, int width, int height, unsigned char* rgb)
{
  const unsigned char* src = pixels->GetPointer(0);
  const size_t row = static_cast<size_t>(width) * 3;
  for (int y = 0; y < height; ++y)
  {
    std::memcpy(rgb + static_cast<size_t>(y) * row, src + static_cast<size_t>(height - 1 - y) * row, row);
  }
}
