#!/usr/bin/env bash
# Builds a database of 1,000,000 registrations in a private cluster (once), then times the refresh
# (LoadRegistrations, directly and through ODBC) against psql running the same query text, and the one
# through ODBC against a plain ODBC client (PlainOdbc) fetching that query's rows in blocks of wide text.
# Usage: run-refresh-bench.sh [dir [benchmark options]]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${QUORVANEL_BUILD:-$top/build}
dir=${1:-$top/bench-data}
[ $# -gt 0 ] && shift
dir=$(mkdir -p "$dir" && cd "$dir" && pwd)
database=holmbrak_bench
registrations=${QUORVANEL_BENCH_REGISTRATIONS:-1000000}

[ -f "$build/build.ninja" ] || "$top/scripts/build.sh"
cmake --build "$build" --target demo-db refresh_bench

port=$("$top/scripts/cluster-port.sh" "$dir/port" 56432)
"$top/scripts/pg-cluster.sh" start "$dir/pg" "$port"
psql=(psql -X -q -v ON_ERROR_STOP=1 -h 127.0.0.1 -p "$port" -U postgres)

count=$("${psql[@]}" -d "$database" -tAc "select count(*) from tblReg" 2>/dev/null || echo 0)
if [ "$count" != "$registrations" ]; then
  echo "Creating $database with $registrations registrations..."
  "${psql[@]}" -d postgres -c "drop database if exists $database" -c "create database $database"
  "${psql[@]}" -d "$database" -f "$top/tools/demo-db/schema.sql"
  "$build/bin/demo-db" fill --host 127.0.0.1 --port "$port" --user postgres --dbname "$database" \
    --registrations "$registrations" --checkpoint-photos 200 --employee-photos 200
fi

QUORVANEL_BENCH_HOST=127.0.0.1 QUORVANEL_BENCH_PORT=$port QUORVANEL_BENCH_DB=$database \
  "$build/bin/refresh_bench" --benchmark_enable_random_interleaving=true "$@"
echo "The cluster keeps running; stop it with: $top/scripts/pg-cluster.sh stop $dir/pg $port"
