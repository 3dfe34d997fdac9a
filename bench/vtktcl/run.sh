#!/usr/bin/env bash
# Cost of a wrapped method call as a ratio against a no-op C command.
set -euo pipefail
"$1/bin/bench_vtktcl_call" "${BENCH_CALLS:-1000000}"
