#!/usr/bin/env bash
# The host's 3D view: a frame after a locator move with a 1-million-triangle
# model against VTK drawing the same view from Python (Debian's python3-vtk9),
# and the guided session's processor time. A second build folder (or
# BENCH_RENDER_BEFORE) is measured beside the first as "before".
# BENCH_RENDER_ROUNDS, BENCH_RENDER_FRAMES and BENCH_RENDER_SESSIONS change
# the counts.
# Usage: bench/render/run.sh <build folder> [<before build folder>]
set -euo pipefail
build=$(cd "${1:?usage: run.sh <build folder> [<before build folder>]}" && pwd)
before=${2:-${BENCH_RENDER_BEFORE:-}}
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" /usr/bin/python3.11 "$here/bench_render.py" "$build" "$before"
fi
exec /usr/bin/python3.11 "$here/bench_render.py" "$build" "$before"
