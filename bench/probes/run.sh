#!/usr/bin/env bash
# FlopsProbe: three full runs (figures and wall time), each figure as a
# ratio against one uncalibrated run of the same sections measured first,
# and the spread of the three runs.
# Usage: bench/probes/run.sh <build folder>
set -euo pipefail
build=$(cd "${1:?usage: run.sh <build folder>}" && pwd)
probe=$build/bin/FlopsProbe
baseline=$build/bin/bench_whetstone_fixed
for f in "$probe" "$baseline"; do
  [ -x "$f" ] || { echo "missing $f (build FlopsProbe and bench_whetstone_fixed)" >&2; exit 1; }
done

value() { sed -n "s/^$1=//p" <<<"$2"; }

base=$("$baseline")
base_mips=$(value MIPS "$base")
base_mflops=$(value MFLOPS "$base")
echo "baseline: $(value PASSES "$base") passes uncalibrated in $(value SECONDS "$base") s:" \
  "MIPS $base_mips, MFLOPS $base_mflops"

runs=()
for i in 1 2 3; do
  start=$(date +%s%N)
  status=0
  out=$("$probe") || status=$?
  stop=$(date +%s%N)
  [ "$status" -eq 1 ] || { echo "FlopsProbe exited with $status, expected 1" >&2; exit 1; }
  runs+=("$(value CPU_MIPS "$out") $(value CPU_MFLOPS "$out") $(( (stop - start) / 1000000 ))")
done

printf '%s\n' "${runs[@]}" | awk -v bm="$base_mips" -v bf="$base_mflops" '
  { mips[NR] = $1; mflops[NR] = $2; wall[NR] = $3 / 1000 }
  function spread(a,   i, lo, hi, sum) {
    lo = hi = a[1]; sum = 0
    for (i = 1; i <= NR; i++) { if (a[i] < lo) lo = a[i]; if (a[i] > hi) hi = a[i]; sum += a[i] }
    return sprintf("min %g, max %g, mean %.4g, spread (max-min)/mean %.1f%%", lo, hi, sum / NR, 100 * (hi - lo) / (sum / NR))
  }
  END {
    for (i = 1; i <= NR; i++)
      printf "run %d: CPU_MIPS=%d (%.3fx baseline)  CPU_MFLOPS=%d (%.3fx baseline)  wall %.2f s\n",
        i, mips[i], mips[i] / bm, mflops[i], mflops[i] / bf, wall[i]
    print "CPU_MIPS:   " spread(mips)
    print "CPU_MFLOPS: " spread(mflops)
    print "wall s:     " spread(wall)
  }'
