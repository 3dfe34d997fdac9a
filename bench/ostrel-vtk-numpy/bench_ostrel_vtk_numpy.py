"""_ostrel against VTK's own NumPy support (vtkmodules.util.numpy_support),
measured in this run, at 1, 64 and 256 MB of unsigned bytes:

- the first view of a data array and of an image (arrays filled by VTK
  just before, so that the view is the first) against vtk_to_numpy of an
  array of the same size;
- copies into a new data array, into the same data array again and into a
  new image: wall time against numpy_to_vtk(deep=1), processor time (every
  thread of the process) against a memcpy of the same bytes into a new
  buffer from malloc, as VTK's are (for the copies into new memory), or
  into memory in use (for the copy into the same array).

Every figure is the median of its rounds; each round times one call.

Runs inside the host: ostrel --python bench_ostrel_vtk_numpy.py
BENCH_OSTREL_SIZES (MB, comma-separated) and BENCH_OSTREL_ROUNDS change the
sizes and the rounds.
"""
import ctypes
import gc
import os
import statistics
import time

import numpy as np
import tkinter

import _ostrel
from vtkmodules.util.numpy_support import numpy_to_vtk, vtk_to_numpy

MB = 1 << 20
SIZES = [int(s) for s in os.environ.get("BENCH_OSTREL_SIZES", "1,64,256").split(",")]
# Small copies take microseconds: more rounds steady their medians.
ROUNDS_SET = os.environ.get("BENCH_OSTREL_ROUNDS")

tcl = tkinter.Tcl()
try:
    tcl.eval("package require vtk")
except tkinter.TclError:
    tcl.eval("lappend auto_path {%s}" % os.environ["OSTREL_BUILD_LIB"])
    tcl.eval("package require vtk")
addr = tcl.tk.interpaddr()


def measure(fn, setup=None, teardown=None):
    """Median wall and processor seconds of one call of fn over ROUNDS rounds."""
    walls, cpus = [], []
    for _ in range(ROUNDS if ROUNDS_SET is None else int(ROUNDS_SET)):
        state = setup() if setup else None
        gc.collect()
        cpu, wall = time.process_time(), time.perf_counter()
        result = fn(state) if setup else fn()
        wall, cpu = time.perf_counter() - wall, time.process_time() - cpu
        walls.append(wall)
        cpus.append(cpu)
        if teardown:
            teardown(state, result)
        del result
    return statistics.median(walls), statistics.median(cpus)


def show(what, seconds, baselines):
    ratios = "  ".join("%7.2fx %s" % (seconds / b, name) for b, name in baselines)
    print("  %-44s %10.4f ms  %s" % (what, seconds * 1e3, ratios))


def fresh(cls, source, fill):
    """A new VTK object named in Tcl, filled by _ostrel's copy (memory VTK allocated)."""
    name = "bench%d" % next(counter)
    tcl.eval("%s %s" % (cls, name))
    fill(name, source)
    return name


def delete(name, *_):
    tcl.eval("%s Delete" % name)


def fill_array(name, source):
    _ostrel.ArrayTovtkDataArray(addr, source, name)


def fill_image(name, source):
    _ostrel.ArrayTovtkImageData(addr, source.reshape(-1, 1024), 2, name)


counter = iter(range(1 << 30))
libc = ctypes.CDLL(None)
libc.malloc.restype = ctypes.c_void_p
libc.malloc.argtypes = [ctypes.c_size_t]
libc.free.argtypes = [ctypes.c_void_p]

for size in SIZES:
    ROUNDS = 51 if size <= 8 else 11
    n = size * MB
    source = np.random.default_rng(size).integers(0, 255, n, dtype=np.uint8)
    print("-- %d MB" % size)

    peer_view, _ = measure(lambda a: vtk_to_numpy(a), setup=lambda: numpy_to_vtk(source, deep=1))
    show("vtk_to_numpy (first view)", peer_view, [(peer_view, "vtk_to_numpy")])
    view, _ = measure(lambda a: _ostrel.vtkDataArrayToArray(addr, a),
                      setup=lambda: fresh("vtkUnsignedCharArray", source, fill_array),
                      teardown=delete)
    show("vtkDataArrayToArray, first view", view, [(peer_view, "vtk_to_numpy")])
    view, _ = measure(lambda i: _ostrel.vtkImageDataToArray(addr, i),
                      setup=lambda: fresh("vtkImageData", source, fill_image), teardown=delete)
    show("vtkImageDataToArray, first view", view, [(peer_view, "vtk_to_numpy")])

    used = np.empty_like(source)
    used[...] = 1
    copy_new = measure(lambda b: ctypes.memmove(b, source.ctypes.data, n),
                       setup=lambda: libc.malloc(n), teardown=lambda b, _: libc.free(b))
    # NumPy advises huge pages for its large buffers, which VTK's do not get.
    copy_numpy = measure(lambda b: ctypes.memmove(b.ctypes.data, source.ctypes.data, n),
                         setup=lambda: np.empty_like(source))
    copy_used = measure(lambda: ctypes.memmove(used.ctypes.data, source.ctypes.data, n))
    to_vtk = measure(lambda: numpy_to_vtk(source, deep=1))
    print("  %-44s %10s    %10s" % ("copies", "wall", "CPU"))

    def line(what, figures, cpu_base, cpu_name):
        wall, cpu = figures
        print("  %-44s %10.3f ms %10.3f ms  %6.2fx numpy_to_vtk wall  %6.2fx %s CPU"
              % (what, wall * 1e3, cpu * 1e3, wall / to_vtk[0], cpu / cpu_base, cpu_name))

    line("memcpy into a new buffer (malloc)", copy_new, copy_new[1], "memcpy(new)")
    line("memcpy into a new NumPy buffer (huge pages)", copy_numpy, copy_new[1], "memcpy(new)")
    line("memcpy into memory in use", copy_used, copy_used[1], "memcpy(used)")
    line("numpy_to_vtk(deep=1)", to_vtk, copy_new[1], "memcpy(new)")

    def new_array():
        name = "bench%d" % next(counter)
        tcl.eval("vtkUnsignedCharArray %s" % name)
        return name

    def new_image():
        name = "bench%d" % next(counter)
        tcl.eval("vtkImageData %s" % name)
        return name

    line("ArrayTovtkDataArray, new data array",
         measure(lambda a: _ostrel.ArrayTovtkDataArray(addr, source, a), setup=new_array,
                 teardown=delete), copy_new[1], "memcpy(new)")
    same = fresh("vtkUnsignedCharArray", source, fill_array)
    line("ArrayTovtkDataArray, same data array again",
         measure(lambda: _ostrel.ArrayTovtkDataArray(addr, source, same)), copy_used[1],
         "memcpy(used)")
    delete(same)
    planes = source.reshape(-1, 1024)
    line("ArrayTovtkImageData, new image",
         measure(lambda i: _ostrel.ArrayTovtkImageData(addr, planes, 2, i), setup=new_image,
                 teardown=delete), copy_new[1], "memcpy(new)")
    del source, used
