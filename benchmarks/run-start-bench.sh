#!/usr/bin/env bash
# Times the start to the main window against a bare Qt main window, both started alternately (15 runs
# each unless given), under Xvfb and offscreen, without a database; prints both medians, their ratio and
# the shared objects each process maps.
# Usage: run-start-bench.sh [runs [program...]]; the programs default to the one built here (add another
# build's to compare them in the same run).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${QUORVANEL_BUILD:-$top/build}
runs=${1:-15}
[ $# -gt 0 ] && shift
programs=("$@")
[ ${#programs[@]} -gt 0 ] || programs=("$build/bin/quorvanel")

[ -f "$build/build.ninja" ] || "$top/scripts/build.sh"
cmake --build "$build" --target app_startup_timing

# A private X server; -displayfd picks a free display number.
displayfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$displayfile" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -f "$displayfile"' EXIT
for _ in $(seq 100); do
  [ -s "$displayfile" ] && break
  sleep 0.05
done
[ -s "$displayfile" ] || { echo "Xvfb did not start" >&2; exit 1; }

echo "== under Xvfb"
DISPLAY=:$(head -n1 "$displayfile") "$build/bin/app_startup_timing" "$runs" xcb "${programs[@]}" | grep -v '^run '
echo "== offscreen"
"$build/bin/app_startup_timing" "$runs" offscreen "${programs[@]}" | grep -v '^run '
