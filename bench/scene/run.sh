#!/usr/bin/env bash
# Scene add and lookup per node at 10, 100, 1,000 and 5,000 nodes, as ratios
# against the same work at 100 nodes in the same run.
set -euo pipefail
"$1/bin/bench_scene" "${BENCH_SCENE_ROUNDS:-15}"
