#!/usr/bin/env bash
# A private PostgreSQL cluster: pg-cluster.sh start|stop|status <dir> <port>
# Data in <dir>/data, socket in <dir>/sock, listening on 127.0.0.1:<port> only, trust authentication.
set -euo pipefail

usage() { echo "usage: $0 start|stop|status <dir> <port>" >&2; exit 2; }
[ $# -eq 3 ] || usage
command=$1
dir=$(mkdir -p "$2" && cd "$2" && pwd)
port=$3

bindir=$(pg_config --bindir 2>/dev/null || true)
if [ -z "$bindir" ] || [ ! -x "$bindir/initdb" ]; then
  bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
fi
[ -x "$bindir/pg_ctl" ] || { echo "PostgreSQL server binaries not found" >&2; exit 1; }

# The server refuses to run as root; then it runs as the postgres user.
run() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

data=$dir/data
sock=$dir/sock
log=$dir/server.log

case $command in
  start)
    mkdir -p "$sock"
    if [ "$(id -u)" -eq 0 ]; then
      chown postgres: "$dir" "$sock"
      [ -d "$data" ] && chown -R postgres: "$data"
      touch "$log" && chown postgres: "$log"
    fi
    if [ ! -s "$data/PG_VERSION" ]; then
      run "$bindir/initdb" -D "$data" -U postgres --auth=trust --encoding=UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 \
        || { cat "$dir/initdb.log" >&2; exit 1; }
    fi
    if run "$bindir/pg_ctl" -D "$data" status >/dev/null 2>&1; then
      echo "The database server (PostgreSQL) in $dir is already running."
      exit 0
    fi
    run "$bindir/pg_ctl" -D "$data" -l "$log" -w -t 60 \
      -o "-c listen_addresses=127.0.0.1 -p $port -k $sock -c fsync=off -c synchronous_commit=off -c full_page_writes=off" \
      start >/dev/null || { tail -20 "$log" >&2; exit 1; }
    for _ in $(seq 1 60); do
      if run "$bindir/pg_isready" -h 127.0.0.1 -p "$port" -q; then exit 0; fi
      sleep 0.5
    done
    echo "server did not become ready" >&2
    exit 1
    ;;
  stop)
    if [ -s "$data/PG_VERSION" ] && run "$bindir/pg_ctl" -D "$data" status >/dev/null 2>&1; then
      run "$bindir/pg_ctl" -D "$data" -m fast -w stop >/dev/null
    fi
    ;;
  status)
    run "$bindir/pg_ctl" -D "$data" status
    ;;
  *)
    usage
    ;;
esac
