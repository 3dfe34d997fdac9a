/**
 * @file vtkOstrelOffscreenWindow.h
 * @brief The one off-screen render window of the renderer library, shared
 * by the 3D view and the slice views.
 *
 * The window is made on first use and never destroyed: closing its display
 * would unload the GL driver while the process still runs. Every view keeps
 * its VTK renderer in it (so that its mappers keep what they uploaded) and
 * only the renderer of the view drawing now draws.
 */
#ifndef vtkOstrelOffscreenWindow_h
#define vtkOstrelOffscreenWindow_h

class vtkRenderWindow;
class vtkRenderer;
class vtkUnsignedCharArray;

/** The shared window (no multisampling: the renderers smooth edges themselves). */
vtkRenderWindow* vtkOstrelOffscreenWindow();

/** Puts @a renderer into the shared window, makes it the only one that draws, sizes the window. */
vtkRenderWindow* vtkOstrelOffscreenDrawOnly(vtkRenderer* renderer, int width, int height);

/** Renders the shared window and reads its pixels (VTK's rows, bottom-up) into @a pixels. */
void vtkOstrelOffscreenRender(int width, int height, vtkUnsignedCharArray* pixels);

/** Copies @a pixels into @a rgb with the rows top-down, as Tk's photo images take them. */
void vtkOstrelCopyRowsTopDown(vtkUnsignedCharArray* pixels, int width, int height, unsigned char* rgb);

#endif
