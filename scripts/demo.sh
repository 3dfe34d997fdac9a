#!/usr/bin/env bash
# The main job: a guided tracking-and-registration session in the host, with
# its tracker on the network: a replay server on a free local port sends the
# recorded probe path over OpenIGTLink and the session connects to it
# through the Tracker panel. The server is stopped when the session ends,
# whatever its outcome. Runs under a virtual display when there is none.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
session="$root/examples/guided-session.tcl"
server="$build/bin/tracker-replay-server"
xrun=()
if [ -z "${DISPLAY:-}" ]; then
  xrun=(xvfb-run -a -s "-screen 0 1280x1024x24")
fi
if [ -x "$build/bin/ostrel" ] && [ -x "$server" ] && [ -f "$session" ]; then
  cd "$root"
  work=$(mktemp -d)
  pid=
  cleanup() {
    if [ -n "$pid" ]; then
      kill "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    fi
    rm -rf "$work"
  }
  trap cleanup EXIT
  trap 'exit 130' INT TERM
  # The session paces the replay through this FIFO, one line per pose; the
  # script holds it open for reading and writing so that neither side waits.
  mkfifo "$work/step"
  exec 3<>"$work/step"
  "$server" --port 0 --step "$root/examples/data/probe-poses.txt" <&3 >"$work/server.out" &
  pid=$!
  for _ in $(seq 100); do
    if grep -q '^port ' "$work/server.out" 2>/dev/null || ! kill -0 "$pid" 2>/dev/null; then
      break
    fi
    sleep 0.05
  done
  port=$(sed -n 's/^port //p' "$work/server.out")
  if [ -z "$port" ]; then
    echo "demo: the tracker replay server did not start" >&2
    exit 1
  fi
  echo "demo: tracker replay server on 127.0.0.1:$port"
  status=0
  OSTREL_TRACKER="127.0.0.1:$port" OSTREL_TRACKER_STEP="$work/step" \
    "${xrun[@]}" "$build/bin/ostrel" "$session" || status=$?
  exit $status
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
