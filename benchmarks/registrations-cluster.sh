#!/usr/bin/env bash
# Starts the benchmarks' private cluster in DIR and fills its database of registrations once
# (QUORVANEL_BENCH_REGISTRATIONS, 1,000,000 unless set); prints the cluster's port. Builds the fill tool
# first when needed. Everything but the port goes to standard error.
# Usage: registrations-cluster.sh DIR
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${QUORVANEL_BUILD:-$top/build}
dir=$1
database=holmbrak_bench
registrations=${QUORVANEL_BENCH_REGISTRATIONS:-1000000}
{
  [ -f "$build/build.ninja" ] || "$top/scripts/build.sh"
  cmake --build "$build" --target demo-db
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
} >&2
echo "$port"
