#!/usr/bin/env bash
# Host startup against wish: `ostrel -c exit` and wish running `exit`, in
# alternating rounds on the same display; wall time and peak memory of each
# process, medians and their ratios. BENCH_STARTUP_ROUNDS changes the count.
# Usage: bench/startup/run.sh <build folder>
set -euo pipefail
build=$(cd "${1:?usage: run.sh <build folder>}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
xrun=()
[ -n "${DISPLAY:-}" ] || xrun=(xvfb-run -a -s "-screen 0 1280x1024x24")
"${xrun[@]}" /usr/bin/python3.11 "$here/bench_startup.py" "$build/bin/ostrel"
