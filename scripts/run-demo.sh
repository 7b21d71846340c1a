#!/usr/bin/env bash
# Runs the demo: installs what is missing, builds, starts a private PostgreSQL cluster in demo-data/,
# creates and fills the database holmbrak_demo once, points the user's settings at it and starts the
# program.  --reset  replaces a connection string the user already has;  --stop  stops the cluster.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${QUORVANEL_BUILD:-$top/build}
data=$top/demo-data
cluster=$data/pg
database=holmbrak_demo

reset=()
stop=0
for arg in "$@"; do
  case $arg in
    --reset) reset=(--reset) ;;
    --stop) stop=1 ;;
    *) echo "usage: $0 [--reset] [--stop]" >&2; exit 2 ;;
  esac
done

mkdir -p "$data"
port_in_use() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
# The port stays the same across runs: the user's settings name it.
if [ -s "$data/port" ]; then
  port=$(cat "$data/port")
else
  port=${QUORVANEL_DEMO_PORT:-55433}
  while port_in_use "$port"; do port=$((port + 1)); done
  echo "$port" >"$data/port"
fi

if [ "$stop" -eq 1 ]; then
  "$top/scripts/pg-cluster.sh" stop "$cluster" "$port"
  exit 0
fi

"$top/scripts/install-deps.sh"
"$top/scripts/build.sh"

# A demo started before left its database server running; it serves this start too.
"$top/scripts/pg-cluster.sh" start "$cluster" "$port"
psql=(psql -X -q -v ON_ERROR_STOP=1 -h 127.0.0.1 -p "$port" -U postgres)

filled=$("${psql[@]}" -d postgres -tAc \
  "select 1 from pg_database where datname = '$database'" 2>/dev/null || true)
if [ "$filled" = 1 ]; then
  filled=$("${psql[@]}" -d "$database" -tAc "select exists (select 1 from tblReg)" 2>/dev/null || true)
fi
if [ "$filled" != t ]; then
  echo "Creating the demo database (a minute at most)..."
  "${psql[@]}" -d postgres -c "drop database if exists $database" -c "create database $database"
  "${psql[@]}" -d "$database" -f "$top/tools/demo-db/schema.sql"
  rm -rf "$data/photos"
  mkdir -p "$data/photos"
  "$build/bin/demo-db" fill --host 127.0.0.1 --port "$port" --user postgres --dbname "$database" \
    --photos "$data/photos"
fi

# Both stores hold the photos; 1 reads them from the table, as the program does for a fresh user.
"$build/bin/demo-db" settings \
  --connection "Provider=PostgreSQL;Server=127.0.0.1;Port=$port;Database=$database;User ID=postgres" \
  --photo-folder "$data/photos/" --photo-storage 1 "${reset[@]}"

echo "The demo's database server (PostgreSQL) runs on 127.0.0.1:$port; stop it with: $0 --stop"
# The program writes its monthly log into its current folder.
cd "$data"
exec "$build/bin/quorvanel"
