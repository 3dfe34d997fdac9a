#!/usr/bin/env bash
# SetLocatorTransforms per call, and the timer cycle at Speed 10 ms over 5 s,
# each against a baseline measured in the same run.
set -euo pipefail
"$1/bin/bench_trk" "${BENCH_TRK_CALLS:-200000}" "${BENCH_TRK_SECONDS:-5}"
