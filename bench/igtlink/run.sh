#!/usr/bin/env bash
# Receiver throughput against the library's bare receive loop, tick cost with
# 1 and 20 devices and per device from 1 to 4,096 devices in a scene of 2,000
# more nodes, and send-to-locator latency at Speed 10 ms, all on 127.0.0.1.
set -euo pipefail
"$1/bin/bench_igtlink" "${BENCH_IGTLINK_MESSAGES:-300000}" "${BENCH_IGTLINK_TICKS:-5000}" \
  "${BENCH_IGTLINK_SECONDS:-5}"
