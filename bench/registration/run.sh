#!/usr/bin/env bash
# Registration figures at 8, 100, 1,000 and 10,000 pairs against NumPy in the
# same run; then the Registration panel's Register against the fit alone.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
/usr/bin/python3.11 "$here/bench_registration.py" "$1" "${BENCH_REGISTRATION_ROUNDS:-5}"
# The panel's Register at 100 and 1,000 pairs against the fit alone, in the host.
xrun=()
[ -n "${DISPLAY:-}" ] || xrun=(xvfb-run -a -s "-screen 0 1280x1024x24")
build=$(cd "$1" && pwd)
src=$(cd "$here/../.." && pwd)
TCLLIBPATH="$build/lib" OSTREL_BUILD_LIB="$build/lib" OSTREL_SOURCE_DIR="$src" \
  "${xrun[@]}" "$build/bin/ostrel" "$here/bench_register.tcl" "${BENCH_REGISTER_ROUNDS:-9}"
