#!/usr/bin/env bash
# Model reads and writes per format and TransformModel against VTK's own
# reader, writer and filter from Python, measured in this run.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
exec /usr/bin/python3.11 "$(dirname "$0")/bench_models.py" "$build"
