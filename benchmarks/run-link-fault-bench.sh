#!/usr/bin/env bash
# Times the database layer when the link to the server fails, through a loopback proxy, directly (QPSQL) and
# through psqlODBC: the open under a login that stalls, the refresh after a plain SQL error on a connection
# that then freezes, the refresh through a link of 250 KB/s against psql through the same link, and the
# photos of a selection on a dead network. Uses the private cluster of run-refresh-bench.sh (1,000,000
# registrations, built once) in the same folder.
# Usage: run-link-fault-bench.sh [dir [link_fault_bench options]]   (link_fault_bench --help lists them)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${QUORVANEL_BUILD:-$top/build}
dir=${1:-$top/bench-data}
[ $# -gt 0 ] && shift
dir=$(mkdir -p "$dir" && cd "$dir" && pwd)
database=holmbrak_bench
registrations=${QUORVANEL_BENCH_REGISTRATIONS:-1000000}

[ -f "$build/build.ninja" ] || "$top/scripts/build.sh"
cmake --build "$build" --target demo-db link_fault_bench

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

uptime
QUORVANEL_BENCH_HOST=127.0.0.1 QUORVANEL_BENCH_PORT=$port QUORVANEL_BENCH_DB=$database \
  "$build/bin/link_fault_bench" "$@"
uptime
echo "The cluster keeps running; stop it with: $top/scripts/pg-cluster.sh stop $dir/pg $port"
