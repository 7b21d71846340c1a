#!/usr/bin/env bash
# Builds a database of 1,000,000 registrations in a private cluster (once, registrations-cluster.sh), then
# times the refresh (LoadRegistrations, directly and through ODBC) against psql running the same query text,
# and the one through ODBC against a plain ODBC client (PlainOdbc) fetching that query's rows in blocks of
# wide text.
# Usage: run-refresh-bench.sh [dir [benchmark options]]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${QUORVANEL_BUILD:-$top/build}
dir=${1:-$top/bench-data}
[ $# -gt 0 ] && shift
dir=$(mkdir -p "$dir" && cd "$dir" && pwd)
database=holmbrak_bench

port=$("$top/benchmarks/registrations-cluster.sh" "$dir")
cmake --build "$build" --target refresh_bench

QUORVANEL_BENCH_HOST=127.0.0.1 QUORVANEL_BENCH_PORT=$port QUORVANEL_BENCH_DB=$database \
  "$build/bin/refresh_bench" --benchmark_enable_random_interleaving=true "$@"
echo "The cluster keeps running; stop it with: $top/scripts/pg-cluster.sh stop $dir/pg $port"
