#!/usr/bin/env bash
# Prints the loopback port of a private cluster: the one kept in PORTFILE, or else the first free one from
# FIRST, which is then kept there so that the cluster keeps its port across runs.
# Usage: cluster-port.sh PORTFILE FIRST
set -euo pipefail
file=$1
port=$2
if [ -s "$file" ]; then
  cat "$file"
  exit 0
fi
port_in_use() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
while port_in_use "$port"; do port=$((port + 1)); done
echo "$port" >"$file"
echo "$port"
