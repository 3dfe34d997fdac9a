#!/usr/bin/env bash
# Registration figures at 8, 100, 1,000 and 10,000 pairs against NumPy in the
# same run.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
/usr/bin/python3.11 "$here/bench_registration.py" "$1" "${BENCH_REGISTRATION_ROUNDS:-5}"
