#!/usr/bin/env bash
# Test fixture: pg-fixture.sh start|stop <dir>. Start runs a throwaway cluster on a free loopback port
# and writes its connection data to <dir>/connection.env; stop ends it.
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 start|stop <dir>" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
cluster=$here/../../scripts/pg-cluster.sh
dir=$2
env_file=$dir/connection.env

port_in_use() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

case $1 in
  start)
    mkdir -p "$dir"
    if [ -f "$env_file" ]; then
      old_port=$(sed -n 's/^port=//p' "$env_file")
      [ -n "$old_port" ] && "$cluster" stop "$dir" "$old_port" || true
      rm -f "$env_file"
    fi
    base=$(( 55432 + $(printf '%s' "$dir" | cksum | cut -d' ' -f1) % 2000 ))
    for offset in $(seq 0 49); do
      port=$(( base + offset ))
      port_in_use "$port" && continue
      if "$cluster" start "$dir" "$port"; then
        printf 'host=127.0.0.1\nport=%s\nuser=postgres\n' "$port" >"$env_file"
        exit 0
      fi
    done
    echo "no PostgreSQL cluster could be started" >&2
    exit 1
    ;;
  stop)
    [ -f "$env_file" ] || exit 0
    port=$(sed -n 's/^port=//p' "$env_file")
    "$cluster" stop "$dir" "$port"
    rm -f "$env_file"
    ;;
  *)
    exit 2
    ;;
esac
