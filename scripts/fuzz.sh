#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for a while each, from its seed
# corpus: scripts/fuzz.sh <fuzz build> <seconds per target> [name regex]
# New inputs go to <build>/fuzz-corpus/<target>, crashes to <build>/<target>-*.
set -euo pipefail
build=$1
seconds=$2
only=${3:-.}
root=$(cd "$(dirname "$0")/.." && pwd)
status=0
while read -r name corpus maxlen; do
  [ -n "$name" ] || continue
  [[ $name =~ $only ]] || continue
  work="$build/fuzz-corpus/$name"
  mkdir -p "$work"
  seeds=()
  [ "$corpus" != "-" ] && [ -d "$corpus" ] && seeds=("$corpus")
  echo "fuzz: $name for ${seconds}s"
  if ! LSAN_OPTIONS=suppressions=$root/scripts/lsan.supp \
    "$build/bin/$name" -max_total_time="$seconds" -max_len="$maxlen" \
      -timeout=25 -rss_limit_mb=4096 -print_final_stats=1 \
      -artifact_prefix="$build/$name-" "$work" "${seeds[@]}" \
      > "$build/$name.log" 2>&1; then
    echo "fuzz: $name FAILED; the end of its log:"
    tail -40 "$build/$name.log"
    status=1
  else
    grep -E '^stat::number_of_executed_units|^#[0-9]+.*DONE' "$build/$name.log" | tail -2 || true
  fi
done < "$build/fuzzers.txt"
exit $status
