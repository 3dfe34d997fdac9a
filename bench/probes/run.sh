#!/usr/bin/env bash
# FlopsProbe: three full runs (figures and wall time), each figure as a
# ratio against one uncalibrated run of the same sections measured first,
# and the spread of the three runs. Then its sections side by side with a
# plain C program of the same sections built at -O0 and -O2 (three rounds
# of a fixed pass count after each FlopsProbe run, best of the nine), and
# FlopsProbe's two figures against the C program's at the level each is
# quoted at. BENCH_WHETSTONE_PASSES changes the fixed pass count.
# Usage: bench/probes/run.sh <build folder>
set -euo pipefail
build=$(cd "${1:?usage: run.sh <build folder>}" && pwd)
probe=$build/bin/FlopsProbe
baseline=$build/bin/bench_whetstone_fixed
plain0=$build/bin/bench_whetstone_c_O0
plain2=$build/bin/bench_whetstone_c_O2
for f in "$probe" "$baseline" "$plain0" "$plain2"; do
  [ -x "$f" ] || { echo "missing $f (build FlopsProbe and the bench_whetstone_* programs)" >&2; exit 1; }
done

value() { sed -n "s/^$1=//p" <<<"$2"; }

base=$("$baseline")
base_mips=$(value MIPS "$base")
base_mflops=$(value MFLOPS "$base")
echo "baseline: $(value PASSES "$base") passes uncalibrated in $(value SECONDS "$base") s:" \
  "MIPS $base_mips, MFLOPS $base_mflops"

# Each FlopsProbe run is followed by three short rounds of the side-by-side
# programs, so that both see the machine in the same state.
passes=${BENCH_WHETSTONE_PASSES:-10000}
runs=()
rounds=()
for i in 1 2 3; do
  start=$(date +%s%N)
  status=0
  out=$("$probe") || status=$?
  stop=$(date +%s%N)
  [ "$status" -eq 1 ] || { echo "FlopsProbe exited with $status, expected 1" >&2; exit 1; }
  runs+=("$(value CPU_MIPS "$out") $(value CPU_MFLOPS "$out") $(( (stop - start) / 1000000 ))")
  for r in 1 2 3; do
    for p in "$baseline" "$plain0" "$plain2"; do
      rounds+=("$(basename "$p") $("$p" "$passes" | tr '\n' ' ')")
    done
  done
done

probe_runs=$(printf '%s\n' "${runs[@]}")
awk -v bm="$base_mips" -v bf="$base_mflops" '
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
  }' <<<"$probe_runs"

# Side by side: the sections FlopsProbe times against the plain C program.
echo "sections side by side, $passes passes, best of $(( ${#rounds[@]} / 3 )) rounds:"
printf '%s\n' "${rounds[@]}" | awk -v probe_runs="$probe_runs" '
  # The best of the rounds: other work on the machine only ever slows a
  # round down (section 3 swings by up to 2x with it, in both programs).
  function best(a, n,   i, b) {
    b = a[1]
    for (i = 2; i <= n; i++) if (a[i] + 0 > b + 0) b = a[i]
    return b
  }
  {
    prog = $1; count[prog]++
    for (f = 2; f <= NF; f++) {
      split($f, kv, "="); value[prog, kv[1], count[prog]] = kv[2]
      if (kv[1] == "CHECK") check[prog] = kv[2]
    }
  }
  END {
    ours = "bench_whetstone_fixed"; c0 = "bench_whetstone_c_O0"; c2 = "bench_whetstone_c_O2"
    n = count[ours]
    # The level each section of FlopsProbe is compiled at (probes/CMakeLists.txt).
    split("O2 O2 O0 O0 O0 O2 O0 O0", level, " ")
    split("MFLOPS MFLOPS MOPS MOPS MOPS MFLOPS MOPS MOPS", unit, " ")
    printf "%-8s %-7s %-6s %12s %12s %12s  %s\n", "section", "rate", "ours", "FlopsProbe", "C -O0", "C -O2", "FlopsProbe / C at its level"
    for (s = 1; s <= 8; s++) {
      for (p in count) { for (i = 1; i <= count[p]; i++) a[i] = value[p, "SECTION_" s, i]; m[p] = best(a, count[p]) }
      same = level[s] == "O0" ? m[c0] : m[c2]
      printf "%-8d %-7s %-6s %12.1f %12.1f %12.1f  %.3fx\n", s, unit[s], "-" level[s], m[ours], m[c0], m[c2], m[ours] / same
    }
    for (p in count) {
      for (i = 1; i <= count[p]; i++) a[i] = value[p, "MIPS", i]; mips[p] = best(a, count[p])
      for (i = 1; i <= count[p]; i++) a[i] = value[p, "MFLOPS", i]; mflops[p] = best(a, count[p])
    }
    printf "%-8s %-7s %-6s %12.1f %12.1f %12.1f  %.3fx C -O0\n", "MIPS", "", "", mips[ours], mips[c0], mips[c2], mips[ours] / mips[c0]
    printf "%-8s %-7s %-6s %12.1f %12.1f %12.1f  %.3fx C -O2\n", "MFLOPS", "", "", mflops[ours], mflops[c0], mflops[c2], mflops[ours] / mflops[c2]
    printf "check sums: FlopsProbe %s, C -O0 %s, C -O2 %s (%s)\n", check[ours], check[c0], check[c2],
      check[ours] == check[c0] && check[ours] == check[c2] ? "equal" : "DIFFERENT"
    # FlopsProbe itself (the three calibrated runs above) against the C program.
    k = split(probe_runs, lines, "\n")
    for (i = 1; i <= k; i++) { split(lines[i], w, " "); pm[i] = w[1]; pf[i] = w[2] }
    printf "FlopsProbe CPU_MIPS %d = %.3fx C -O0 MIPS; CPU_MFLOPS %d = %.3fx C -O2 MFLOPS (best of 3)\n",
      best(pm, k), best(pm, k) / mips[c0], best(pf, k), best(pf, k) / mflops[c2]
  }'
