#!/usr/bin/env bash
# _ostrel inside the host: view cost for 1 KB against 256 MB, and 256 MB
# copies against memcpy, numpy.copyto and numpy_to_vtk(deep=1), all measured
# in this run. BENCH_OSTREL_MB and BENCH_OSTREL_ROUNDS change the size and
# the number of rounds.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
host="$build/bin/ostrel"
[ -x "$host" ] || host="$build/bin/vtkOstrelPythonTestDriver"
# The host has a Tk main window: give it a display when there is none.
xrun=()
[ -n "${DISPLAY:-}" ] || xrun=(xvfb-run -a)
cd "$here"
OSTREL_BUILD_LIB="$build/lib" "${xrun[@]}" "$host" --python bench_ostrel.py
