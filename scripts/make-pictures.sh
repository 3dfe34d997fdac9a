#!/usr/bin/env bash
# Makes every picture of the README from the current code, each with the
# script that fills the window for it.
#
#   scripts/make-pictures.sh [--quick] BUILD OUTDIR
#
# Without --quick the pictures go to OUTDIR (docs/ for `make pictures`).
# With --quick (the suite) they go to OUTDIR too, which should be a scratch
# folder, and each is checked: a PNG, at least 400x300 pixels, more than a
# few colours. Runs under a virtual display of its own.
set -euo pipefail
quick=0
if [ "${1:-}" = "--quick" ]; then
  quick=1
  shift
fi
if [ $# -ne 2 ]; then
  echo "usage: $0 [--quick] BUILD OUTDIR" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
ostrel="$build/bin/ostrel"
# A display of their own: on a shared one (a desktop, or the suite's, where
# other tests open windows at the same place) the pictures would show
# whatever lies on top of the window.
if [ -z "${OSTREL_PICTURES_DISPLAY:-}" ]; then
  OSTREL_PICTURES_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$0" $([ $quick = 1 ] && echo --quick) "$build" "$out"
fi
cd "$root"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0

# picture NAME COMMAND...: runs the command, which writes $out/NAME.
picture() {
  local name=$1
  shift
  local log="$scratch/$name.log"
  rm -f "$out/$name"
  if ! "$@" >"$log" 2>&1; then
    echo "make-pictures: $name: the script failed:" >&2
    tail -n 20 "$log" >&2
    failed=1
    return
  fi
  if [ ! -s "$out/$name" ]; then
    echo "make-pictures: $name: no picture written" >&2
    failed=1
    return
  fi
  if [ $quick = 1 ]; then
    local facts
    facts=$(identify -format '%m %w %h %k' "$out/$name" 2>/dev/null || true)
    read -r format width height colours <<<"$facts"
    if [ "${format:-}" != PNG ] || [ "${width:-0}" -lt 400 ] || [ "${height:-0}" -lt 300 ] ||
      [ "${colours:-0}" -le 16 ]; then
      echo "make-pictures: $name: not a plausible picture ($facts)" >&2
      failed=1
      return
    fi
  fi
  echo "$out/$name"
}

picture host.png "$ostrel" --no-default-modules --modules "$build/lib/TestModules" \
  --screenshot "$out/host.png" Platform/Application/Testing/Tcl/HostScreenshot.tcl
picture probepoints.png "$ostrel" --screenshot "$out/probepoints.png" \
  Modules/ProbePoints/Testing/Tcl/ProbePointsScreenshot.tcl
picture shapeshift.png "$ostrel" --screenshot "$out/shapeshift.png" \
  Modules/ShapeShift/Testing/Tcl/ShapeShiftScreenshot.tcl
picture registration.png "$ostrel" --screenshot "$out/registration.png" \
  Modules/Registration/Testing/Tcl/RegistrationScreenshot.tcl
picture registration-collect.png "$ostrel" --screenshot "$out/registration-collect.png" \
  Modules/Registration/Testing/Tcl/RegistrationCollectScreenshot.tcl
picture tracker.png "$ostrel" --no-default-modules --modules "$build/lib/Modules/libTracker.so" \
  --screenshot "$out/tracker.png" Modules/Tracker/Testing/Tcl/TrackerScreenshot.tcl
picture navigation.png "$ostrel" --screenshot "$out/navigation.png" \
  Platform/Base/View/Testing/NavigationScreenshot.tcl
# The guided session writes its picture into its output folder.
session() {
  "$ostrel" examples/guided-session.tcl "$scratch/session" && cp "$scratch/session/session.png" "$out/session.png"
}
picture session.png session
tkinter() {
  (cd python/Testing/Python && OSTREL_PICTURE="$out/tkinter-in-host.png" OSTREL_BUILD_DIR="$build" \
    "$ostrel" --python -m unittest test_tkinter_program)
}
picture tkinter-in-host.png tkinter
exit $failed
