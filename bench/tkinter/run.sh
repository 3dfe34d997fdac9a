#!/usr/bin/env bash
# _tkinter inside the host against Python's stock _tkinter, per call:
# call('set','x','1'), getvar('x'), call('llength', (1, 2, 3)), splitlist of a
# 1,000-element list object, a Python command called from Tcl, and the rounds
# another Python thread makes while mainloop idles.
# BENCH_TKINTER_CALLS and BENCH_TKINTER_ROUNDS change the counts.
# Usage: bench/tkinter/run.sh <build folder>
set -euo pipefail
build=$(cd "${1:?usage: run.sh <build folder>}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
# The host has a Tk main window: give it a display when there is none.
xrun=()
[ -n "${DISPLAY:-}" ] || xrun=(xvfb-run -a)
# ostrel, once it runs Python; until then the stand-in host of the tests.
host=
for candidate in "$build/bin/ostrel" "$build/bin/vtkOstrelPythonTestDriver"; do
  if [ -x "$candidate" ] && "${xrun[@]}" "$candidate" --python -c pass >/dev/null 2>&1; then
    host=$candidate
    break
  fi
done
[ -n "$host" ] || { echo "no host in $build/bin runs Python (build ostrel)" >&2; exit 1; }
"${xrun[@]}" "$host" --python "$here/bench_tkinter.py"
