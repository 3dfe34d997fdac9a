"""Slice views following a tip: the host's views against bare VTK from Python.

Each tick moves three orthogonal slices of a 512 x 512 x 300 int16 volume to
a new point and renders them off screen at 256 x 256, reading the pixels
back. The two sides run in alternating rounds; the figures are per-tick
medians, their ratio (ours / peer, goal <= 1.0) and our p99 / median (goal
<= 2).
"""
import os
import statistics
import subprocess
import sys
import time

import numpy as np
from vtkmodules.util import numpy_support
from vtkmodules.vtkCommonCore import vtkUnsignedCharArray
from vtkmodules.vtkCommonDataModel import vtkImageData
from vtkmodules.vtkRenderingCore import vtkImageProperty, vtkImageSlice, vtkRenderWindow, vtkRenderer
from vtkmodules.vtkRenderingImage import vtkImageResliceMapper
import vtkmodules.vtkRenderingOpenGL2  # noqa: F401  (the OpenGL back end)

TICKS = int(os.environ.get("BENCH_SLICE_TICKS", "1000"))
ROUNDS = 3
SIZE = 256


def peer_views():
    image = vtkImageData()
    image.SetDimensions(512, 512, 300)
    image.SetSpacing(0.5, 0.5, 0.8)
    image.GetPointData().SetScalars(
        numpy_support.numpy_to_vtk(np.zeros(512 * 512 * 300, dtype=np.int16), deep=1))
    window = vtkRenderWindow()
    window.SetOffScreenRendering(1)
    window.SetSize(SIZE, SIZE)
    views = []
    for normal, up in (((0, 0, 1), (0, 1, 0)), ((1, 0, 0), (0, 0, 1)), ((0, 1, 0), (0, 0, 1))):
        renderer = vtkRenderer()
        mapper = vtkImageResliceMapper()
        mapper.SetInputData(image)
        mapper.SliceFacesCameraOn()
        mapper.SliceAtFocalPointOn()
        mapper.BorderOn()
        slice_ = vtkImageSlice()
        slice_.SetMapper(mapper)
        prop = vtkImageProperty()
        prop.SetColorWindow(400)
        prop.SetColorLevel(40)
        prop.SetInterpolationTypeToLinear()
        slice_.SetProperty(prop)
        renderer.AddViewProp(slice_)
        camera = renderer.GetActiveCamera()
        camera.ParallelProjectionOn()
        camera.SetViewUp(*up)
        window.AddRenderer(renderer)
        views.append((renderer, normal))
    return window, views


def peer_round(window, views):
    pixels = vtkUnsignedCharArray()
    times = []
    for t in range(TICKS):
        a = t * 0.01
        point = (128 + 60 * np.cos(a), 128 + 60 * np.sin(a), 120 + 40 * np.sin(2 * a))
        t0 = time.perf_counter()
        for renderer, normal in views:
            camera = renderer.GetActiveCamera()
            camera.SetFocalPoint(*point)
            camera.SetPosition(*(p - 1000 * n for p, n in zip(point, normal)))
            camera.SetParallelScale(128)
            camera.SetClippingRange(999, 1001)
            # The three renderers stay in the window; the one drawing now draws.
            for other, _ in views:
                other.SetDraw(other is renderer)
            window.Render()
            window.GetPixelData(0, 0, SIZE - 1, SIZE - 1, 0, pixels, 0)
        times.append(time.perf_counter() - t0)
    return times


def main():
    ostrel, script = sys.argv[1], sys.argv[2]
    ours_rounds, peer_rounds = [], []
    window, views = peer_views()
    peer_round(window, views)  # warm up: upload the volume once
    host = subprocess.Popen([ostrel, "--no-default-modules", script, str(TICKS), str(ROUNDS)],
                            stdout=subprocess.PIPE, text=True)
    for _ in range(ROUNDS):
        line = host.stdout.readline().split()
        if not line or line[0] != "ticks":
            sys.exit("bench_sliceviews: the host gave no figures")
        ours_rounds.append([float(v) for v in line[1:]])
        peer_rounds.append(peer_round(window, views))
    host.wait()
    ours = [t for r in ours_rounds for t in r]
    peer = [t for r in peer_rounds for t in r]
    m_ours = statistics.median(ours)
    m_peer = statistics.median(peer)
    p99 = sorted(ours)[int(0.99 * (len(ours) - 1))]
    p99_peer = sorted(peer)[int(0.99 * (len(peer) - 1))]
    print(f"slice views, {TICKS} ticks x {ROUNDS} rounds, 3 views of {SIZE}x{SIZE}")
    print(f"  per tick: ours {m_ours * 1e3:.3f} ms, bare VTK from Python {m_peer * 1e3:.3f} ms, "
          f"ratio {m_ours / m_peer:.2f} (goal <= 1.0)")
    print(f"  ours p99 / median: {p99 / m_ours:.2f} (goal <= 2)")
    # The same figure of the peer, measured in the same run: how much of the
    # tail is the machine's.
    print(f"  bare VTK p99 / median: {p99_peer / m_peer:.2f} (the machine's noise in this run)")


if __name__ == "__main__":
    main()
