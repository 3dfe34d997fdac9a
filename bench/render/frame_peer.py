"""The peer of frame_view.tcl: the same view drawn by VTK from Python, with
persistent actors: the same sphere and needle in an off-screen window of
640 x 480, the needle's matrix set before each frame, the pixels read back
after it. Prints the median wall time of a frame:  frame_ms <median>

usage: frame_peer.py FRAMES fxaa|msaa8 [CAMERA]
  fxaa:  no multisampling, FXAA on (as the host's view draws)
  msaa8: VTK's default, 8 samples per pixel
  CAMERA: position, focal point and view up (9 numbers in one argument), as
  frame_view.tcl prints them, so that both draw the model at the same size;
  without it, VTK's ResetCamera frames the scene.
"""
import statistics
import sys
import time

from vtkmodules.vtkCommonCore import vtkUnsignedCharArray
from vtkmodules.vtkCommonMath import vtkMatrix4x4
from vtkmodules.vtkFiltersSources import vtkCylinderSource, vtkSphereSource
from vtkmodules.vtkRenderingCore import (vtkActor, vtkPolyDataMapper, vtkRenderWindow,
                                         vtkRenderer)
import vtkmodules.vtkRenderingOpenGL2  # noqa: F401  (the OpenGL implementation)


def actor(source, colour):
    mapper = vtkPolyDataMapper()
    mapper.SetInputConnection(source.GetOutputPort())
    a = vtkActor()
    a.SetMapper(mapper)
    a.GetProperty().SetColor(*colour)
    return a


def main():
    frames, mode = int(sys.argv[1]), sys.argv[2]
    sphere = vtkSphereSource()
    sphere.SetRadius(80)
    sphere.SetThetaResolution(1000)
    sphere.SetPhiResolution(502)
    needle = vtkCylinderSource()
    needle.SetRadius(1)
    needle.SetHeight(100)
    needle.SetResolution(16)
    renderer = vtkRenderer()
    renderer.SetBackground(0.11, 0.13, 0.17)
    renderer.SetBackground2(0.27, 0.31, 0.38)
    renderer.GradientBackgroundOn()
    window = vtkRenderWindow()
    window.SetOffScreenRendering(1)
    if mode == "fxaa":
        window.SetMultiSamples(0)
        renderer.UseFXAAOn()
    window.AddRenderer(renderer)
    window.SetSize(640, 480)
    renderer.AddActor(actor(sphere, (0.9, 0.8, 0.7)))
    locator = actor(needle, (1, 1, 1))
    matrix = vtkMatrix4x4()
    locator.SetUserMatrix(matrix)
    renderer.AddActor(locator)
    if len(sys.argv) > 3:
        c = [float(v) for v in sys.argv[3].split()]
        camera = renderer.GetActiveCamera()
        camera.SetViewAngle(30)
        camera.SetPosition(*c[0:3])
        camera.SetFocalPoint(*c[3:6])
        camera.SetViewUp(*c[6:9])
    else:
        renderer.ResetCamera()
    pixels = vtkUnsignedCharArray()
    for _ in range(2):
        window.Render()
    times = []
    for i in range(frames):
        start = time.perf_counter()
        matrix.SetElement(0, 3, (i % 50) * 0.5)
        renderer.ResetCameraClippingRange()
        window.Render()
        window.GetPixelData(0, 0, 639, 479, 0, pixels, 0)
        times.append(time.perf_counter() - start)
    print("frame_ms %.3f" % (statistics.median(times) * 1e3))


main()
