#!/usr/bin/env bash
# The main job: a guided tracking-and-registration session in the host.
# Runs under a virtual display when there is none.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
session="$root/examples/guided-session.tcl"
xrun=()
if [ -z "${DISPLAY:-}" ]; then
  xrun=(xvfb-run -a -s "-screen 0 1280x1024x24")
fi
if [ -x "$build/bin/ostrel" ] && [ -f "$session" ]; then
  cd "$root"
  exec "${xrun[@]}" "$build/bin/ostrel" "$session"
fi
echo "demo: the guided session is not built yet; showing what exists."
for p in CPUProbe MemoryProbe FlopsProbe; do
  if [ -x "$build/bin/$p" ]; then
    echo "== $p"
    "$build/bin/$p" || true
  fi
done
if [ -x "$build/bin/ostrel" ]; then
  echo "== ostrel --help"
  "$build/bin/ostrel" --help || true
fi
