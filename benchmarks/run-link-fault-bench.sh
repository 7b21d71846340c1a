#!/usr/bin/env bash
# Times the database layer when the link to the server fails, through a loopback proxy, directly (QPSQL) and
# through psqlODBC: the open under a login that stalls, the refresh after a plain SQL error on a connection
# that then freezes, the refresh through a link of 250 KB/s against psql through the same link, and the
# photos of a selection on a dead network. Uses the private cluster of registrations-cluster.sh (1,000,000
# registrations, built once) in the same folder.
# Usage: run-link-fault-bench.sh [dir [link_fault_bench options]]   (link_fault_bench --help lists them)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${QUORVANEL_BUILD:-$top/build}
dir=${1:-$top/bench-data}
[ $# -gt 0 ] && shift
dir=$(mkdir -p "$dir" && cd "$dir" && pwd)
database=holmbrak_bench

port=$("$top/benchmarks/registrations-cluster.sh" "$dir")
cmake --build "$build" --target link_fault_bench

uptime
QUORVANEL_BENCH_HOST=127.0.0.1 QUORVANEL_BENCH_PORT=$port QUORVANEL_BENCH_DB=$database \
  "$build/bin/link_fault_bench" "$@"
uptime
echo "The cluster keeps running; stop it with: $top/scripts/pg-cluster.sh stop $dir/pg $port"
