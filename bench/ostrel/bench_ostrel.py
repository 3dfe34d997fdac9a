"""_ostrel against baselines measured in the same run: a view of a 256 MB
image or data array against one of 1 KB, and 256 MB copies into VTK against
a plain copy of the bytes (memcpy, numpy.copyto) and against VTK's own
numpy_support.numpy_to_vtk(deep=1). Each figure is the best of several
rounds."""
import ctypes
import os
import time

import numpy as np
import tkinter

import _ostrel

MB = 1 << 20
SIZE_MB = int(os.environ.get("BENCH_OSTREL_MB", "256"))
BIG = SIZE_MB * MB
ROUNDS = int(os.environ.get("BENCH_OSTREL_ROUNDS", "7"))
VIEW_CALLS = 20000

tcl = tkinter.Tcl()
try:
    tcl.eval("package require vtk")
except tkinter.TclError:
    tcl.eval("lappend auto_path {%s}" % os.environ["OSTREL_BUILD_LIB"])
    tcl.eval("package require vtk")
addr = tcl.tk.interpaddr()


def best(fn, number=1, setup=None):
    """Best time per call over ROUNDS batches of `number` calls."""
    times = []
    for _ in range(ROUNDS):
        if setup:
            setup()
        start = time.perf_counter()
        for _ in range(number):
            fn()
        times.append((time.perf_counter() - start) / number)
    return min(times)


def line(what, seconds, baselines):
    ratios = "  ".join("%6.2fx %s" % (seconds / b, name) for b, name in baselines)
    print("%-46s %10.4f ms  %s" % (what, seconds * 1e3, ratios))


print("-- views (per call), %d MB against 1 KB" % SIZE_MB)
tcl.eval("vtkImageData small; small SetDimensions 16 8 8; small AllocateScalars 3 1")
tcl.eval("vtkImageData big; big SetDimensions 1024 1024 %d; big AllocateScalars 3 1" % SIZE_MB)
tcl.eval("vtkDoubleArray smallArray; smallArray SetNumberOfTuples 128")
tcl.eval("vtkDoubleArray bigArray; bigArray SetNumberOfTuples %d" % (BIG // 8))
for small, big, fn in (("small", "big", _ostrel.vtkImageDataToArray),
                       ("smallArray", "bigArray", _ostrel.vtkDataArrayToArray)):
    fn(addr, big)[...] = 1  # every page touched before timing
    base = best(lambda: fn(addr, small), VIEW_CALLS)
    line("%s, 1 KB" % fn.__name__, base, [(base, "1 KB")])
    line("%s, %d MB" % (fn.__name__, SIZE_MB), best(lambda: fn(addr, big), VIEW_CALLS),
         [(base, "1 KB")])
tcl.eval("small Delete; big Delete; smallArray Delete; bigArray Delete")

print("-- copies of %d MB (uint8)" % SIZE_MB)
source = np.random.default_rng(7).integers(0, 255, BIG, dtype=np.uint8)
volume = source.reshape(SIZE_MB, 1024, 1024)
warm = np.empty_like(source)
warm[...] = 0
memcpy = best(lambda: ctypes.memmove(warm.ctypes.data, source.ctypes.data, BIG))
copyto = best(lambda: np.copyto(warm, source))
baselines = [(memcpy, "memcpy"), (copyto, "numpy.copyto")]
line("memcpy (into memory in use)", memcpy, baselines)
line("numpy.copyto (into memory in use)", copyto, baselines)
line("numpy.copyto into a new buffer", best(lambda: np.copyto(np.empty_like(source), source)),
     baselines)
try:
    from vtkmodules.util.numpy_support import numpy_to_vtk
    to_vtk = best(lambda: numpy_to_vtk(source, deep=1))
    baselines.append((to_vtk, "numpy_to_vtk"))
    line("numpy_to_vtk(deep=1) (new array)", to_vtk, baselines)
except ImportError as error:
    print("numpy_to_vtk(deep=1) not available: %s" % error)

tcl.eval("vtkImageData target; vtkUnsignedCharArray targetArray")


def renew(cls, name):
    return lambda: tcl.eval("%s Delete; %s %s" % (name, cls, name))


line("ArrayTovtkImageData, same image again",
     best(lambda: _ostrel.ArrayTovtkImageData(addr, volume, 3, "target")), baselines)
line("ArrayTovtkImageData, new image",
     best(lambda: _ostrel.ArrayTovtkImageData(addr, volume, 3, "target"),
          setup=renew("vtkImageData", "target")), baselines)
line("ArrayTovtkDataArray, same data array again",
     best(lambda: _ostrel.ArrayTovtkDataArray(addr, source, "targetArray")), baselines)
line("ArrayTovtkDataArray, new data array",
     best(lambda: _ostrel.ArrayTovtkDataArray(addr, source, "targetArray"),
          setup=renew("vtkUnsignedCharArray", "targetArray")), baselines)
tcl.eval("target Delete; targetArray Delete")
