#!/usr/bin/env bash
# _ostrel against VTK's own NumPy support at 1, 64 and 256 MB: first views
# against vtk_to_numpy, copies against numpy_to_vtk(deep=1) (wall) and
# memcpy (processor time). BENCH_OSTREL_SIZES and BENCH_OSTREL_ROUNDS change
# the sizes (MB) and the rounds.
# Usage: bench/ostrel-vtk-numpy/run.sh <build folder>
set -euo pipefail
build=$(cd "${1:?usage: run.sh <build folder>}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
# The host has a Tk main window: give it a display when there is none.
xrun=()
[ -n "${DISPLAY:-}" ] || xrun=(xvfb-run -a)
OSTREL_BUILD_LIB="$build/lib" "${xrun[@]}" "$build/bin/ostrel" --python "$here/bench_ostrel_vtk_numpy.py"
