"""Reads and writes of a 1-million-triangle surface in .vtp, .vtk, .stl and
.ply through the model storage node (file checks included), and
TransformModel on it, each against VTK's own reader, writer or
vtkTransformPolyDataFilter from Python on the same file, measured in this
run: ours and the peer run alternately, round after round, and each figure
is the median of its calls.

    bench_models.py BUILD [WORK]

BENCH_MODELS_ROUNDS (5) and BENCH_MODELS_CALLS (3) set the rounds and the
calls per round; BENCH_MODELS_TRIANGLES (1000000) the size of the surface;
BENCH_MODELS_OTHER names a second bench_models program (another build, for
figures before and after a change), measured in the same rounds.
"""
import os
import statistics
import subprocess
import sys

here = os.path.dirname(os.path.abspath(__file__))
build = os.path.abspath(sys.argv[1])
work = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else os.path.join(build, "bench-models"))
rounds = int(os.environ.get("BENCH_MODELS_ROUNDS", "5"))
calls = int(os.environ.get("BENCH_MODELS_CALLS", "3"))
triangles = int(os.environ.get("BENCH_MODELS_TRIANGLES", "1000000"))
python = "/usr/bin/python3.11"
ours = os.path.join(build, "bin", "bench_models")
other = os.environ.get("BENCH_MODELS_OTHER")
formats = (".vtp", ".vtk", ".stl", ".ply")
os.makedirs(work, exist_ok=True)


def make_surface():
    """A sphere of about `triangles` triangles, written by VTK's writers with
    the storage node's settings."""
    stem = os.path.join(work, "surface-%d" % triangles)
    if all(os.path.exists(stem + ext) for ext in formats):
        return stem
    script = """
import sys
sys.argv = ['peer.py']
from vtkmodules.vtkFiltersSources import vtkSphereSource
exec(open(%r).read().split('\\ndef main')[0])
theta = int((%d / 2) ** 0.5)
sphere = vtkSphereSource()
sphere.SetThetaResolution(theta)
sphere.SetPhiResolution(%d // (2 * theta) + 2)
sphere.Update()
for ext in %r:
    w = writer_of(%r + ext)
    w.SetFileName(%r + ext)
    w.SetInputData(sphere.GetOutput())
    assert w.Write() == 1
print(sphere.GetOutput().GetNumberOfPolys())
""" % (os.path.join(here, "peer.py"), triangles, triangles, formats, stem, stem)
    made = subprocess.run([python, "-c", script], check=True, capture_output=True, text=True)
    print("surface: %s triangles" % made.stdout.strip())
    return stem


# glibc moves its threshold for mapping large blocks with what a process
# freed before, so that the second read of a file reuses pages the first one
# faulted in, in one process sooner than in another. A fixed threshold gives
# every read the cost of a first read of that file, in both programs alike.
environment = dict(os.environ, GLIBC_TUNABLES="glibc.malloc.mmap_threshold=131072")


def times(command):
    out = subprocess.run(command, check=True, capture_output=True, text=True, env=environment).stdout
    return [float(x) for x in out.split()]


stem = make_surface()
cases = []
for ext in formats:
    cases.append(("read " + ext, ["read", stem + ext]))
for ext in formats:
    cases.append(("write " + ext, ["write", stem + ext, os.path.join(work, "out" + ext)]))
cases.append(("TransformModel", ["transform", stem + ".vtp"]))

programs = [("ours", [ours]), ("VTK", [python, os.path.join(here, "peer.py")])]
if other:
    programs.append(("other", [other]))
results = {(name, p): [] for name, _ in cases for p, _ in programs}
for _ in range(rounds):
    for name, args in cases:
        for p, command in programs:
            results[(name, p)] += times(command + args + [str(calls)])

header = "%-16s %12s %12s %8s" % ("", "ours (ms)", "VTK (ms)", "ours/VTK")
if other:
    header += " %12s %9s" % ("other (ms)", "other/VTK")
print(header)
for name, _ in cases:
    mine = statistics.median(results[(name, "ours")])
    peer = statistics.median(results[(name, "VTK")])
    line = "%-16s %12.1f %12.1f %7.2fx" % (name, mine * 1e3, peer * 1e3, mine / peer)
    if other:
        theirs = statistics.median(results[(name, "other")])
        line += " %12.1f %8.2fx" % (theirs * 1e3, theirs / peer)
    print(line)
