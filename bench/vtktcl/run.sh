#!/usr/bin/env bash
# Wrapped method calls from Tcl as ratios against a no-op Tcl object command
# and against VTK's Python bindings, measured in this run. BENCH_CALLS sets
# the calls per round.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
/usr/bin/python3.11 "$here/bench_vtktcl.py" "$build/bin/bench_vtktcl_call" "${BENCH_CALLS:-1000000}"
