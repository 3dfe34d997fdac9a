"""Wrapped method calls from Tcl against a no-op Tcl object command taking
the same words, and against the same calls through VTK's own Python
bindings, all in this run: three rounds alternating between the Tcl bench
(bench_vtktcl_call) and the Python one, medians printed as ratios. The
"gen:" calls go through the rows generated from VTK's headers and are also
compared with the hand rows of the same methods."""
import statistics
import subprocess
import sys
import timeit

from vtkmodules.vtkCommonCore import vtkPoints
from vtkmodules.vtkCommonMath import vtkMatrix4x4
from vtkmodules.vtkCommonTransforms import vtkTransform

TCL_BENCH = sys.argv[1]
CALLS = int(sys.argv[2]) if len(sys.argv) > 2 else 1000000
ROUNDS = 3

m = vtkMatrix4x4()
t = vtkTransform()
p = vtkPoints()
t.GetMatrix()
PYTHON = {
    "SetElement": "m.SetElement(0, 0, 1)",
    "GetElement": "m.GetElement(0, 0)",
    "Translate": "t.Translate(1, 2, 3)",
    "InsertNextPoint": "p.InsertNextPoint(1, 2, 3)",
    "GetMatrix": "t.GetMatrix()",
}


def tcl_round():
    out = subprocess.run([TCL_BENCH, str(CALLS)], check=True, capture_output=True, text=True).stdout
    figures = {}
    for line in out.splitlines():
        if line.startswith("case "):
            _, name, wrapped, noop = line.split()
            figures[name] = (float(wrapped), float(noop))
    return figures


def python_round():
    figures = {}
    for name, stmt in PYTHON.items():
        timeit.timeit(stmt, globals=globals(), number=CALLS // 10)
        figures[name] = min(timeit.repeat(stmt, globals=globals(), number=CALLS, repeat=3)) / CALLS * 1e9
    return figures


tcl_rounds, python_rounds = [], []
for _ in range(ROUNDS):
    tcl_rounds.append(tcl_round())
    python_rounds.append(python_round())

print("calls per round: %d, medians of %d alternating rounds" % (CALLS, ROUNDS))
print("%-16s %10s %10s %10s %12s %12s" % ("call", "Tcl ns", "no-op ns", "Python ns", "Tcl/no-op", "Tcl/Python"))
worst_noop = worst_python = 0.0
for name in PYTHON:
    wrapped = statistics.median(r[name][0] for r in tcl_rounds)
    noop = statistics.median(r[name][1] for r in tcl_rounds)
    python = statistics.median(r[name] for r in python_rounds)
    worst_noop = max(worst_noop, wrapped / noop)
    worst_python = max(worst_python, wrapped / python)
    print("%-16s %10.1f %10.1f %10.1f %12.2f %12.2f" % (name, wrapped, noop, python, wrapped / noop, wrapped / python))
print("worst ratio wrapped / no-op:  %.2f (goal <= 1.5)" % worst_noop)
print("worst ratio wrapped / Python: %.2f (goal <= 1.0)" % worst_python)

print()
print("%-20s %10s %10s %10s %12s %12s" % ("generated call", "gen ns", "hand ns", "Python ns", "gen/hand", "gen/Python"))
worst_hand = worst_gen_python = 0.0
for name in ("SetElement", "GetElement", "InsertNextPoint"):
    gen = statistics.median(r["gen:" + name][0] for r in tcl_rounds)
    hand = statistics.median(r[name][0] for r in tcl_rounds)
    python = statistics.median(r[name] for r in python_rounds)
    worst_hand = max(worst_hand, gen / hand)
    worst_gen_python = max(worst_gen_python, gen / python)
    print("%-20s %10.1f %10.1f %10.1f %12.2f %12.2f" % (name, gen, hand, python, gen / hand, gen / python))
print("worst ratio generated / hand:   %.2f (goal <= 1.05)" % worst_hand)
print("worst ratio generated / Python: %.2f (goal <= 1.0)" % worst_gen_python)
