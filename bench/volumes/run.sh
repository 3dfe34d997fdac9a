#!/usr/bin/env bash
# Volume open times and peak memory: a 512 x 512 x 300 int16 CT as a DICOM
# series, .nii.gz and .nrrd, opened by the host (::ostrel::loadVolume)
# against pydicom + NumPy stacking the same series and nibabel loading the
# same NIfTI, in alternating rounds of the same run. BENCH_VOLUME_ROUNDS
# changes the count, BENCH_VOLUME_SLICES the slice count.
# Usage: bench/volumes/run.sh <build folder>
set -euo pipefail
build=$(cd "${1:?usage: run.sh <build folder>}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
xrun=()
[ -n "${DISPLAY:-}" ] || xrun=(xvfb-run -a -s "-screen 0 1280x1024x24")
"${xrun[@]}" /usr/bin/python3.11 "$here/bench_volumes.py" "$build/bin/ostrel"
