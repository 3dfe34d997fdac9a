#!/usr/bin/env bash
# Runs every benchmark of bench/: each subfolder's run.sh, given the build folder.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
status=0
for d in "$here"/*/; do
  [ -x "$d/run.sh" ] || continue
  echo "== bench/$(basename "$d")"
  "$d/run.sh" "$build" || status=1
done
exit $status
