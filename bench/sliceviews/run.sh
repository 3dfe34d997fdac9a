#!/usr/bin/env bash
# The slice views following a tip through a 512 x 512 x 300 int16 volume:
# each tick moves the three slices to a new point and draws them off screen
# (with their pixels read back, as a view must show them). Ours: the host's
# vtkOstrelSliceViews; the peer: a bare Python script with VTK's reslice
# mappers and renders. Rounds alternate; per-tick medians, the ratio, and
# our p99 against our median. BENCH_SLICE_TICKS changes the tick count.
# Usage: bench/sliceviews/run.sh <build folder>
set -euo pipefail
build=$(cd "${1:?usage: run.sh <build folder>}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
xrun=()
[ -n "${DISPLAY:-}" ] || xrun=(xvfb-run -a -s "-screen 0 1280x1024x24")
"${xrun[@]}" /usr/bin/python3.11 "$here/bench_sliceviews.py" "$build/bin/ostrel" "$here/sliceviews_host.tcl"
