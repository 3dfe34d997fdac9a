#!/usr/bin/env bash
# Scene save and open at 10, 100, 1,000 and 5,000 nodes; the per-node cost at
# 5,000 against the per-node cost at 100, measured in the same run.
set -euo pipefail
"$1/bin/bench_scene_files" ${BENCH_SCENE_FILE_SIZES:-10 100 1000 5000}
