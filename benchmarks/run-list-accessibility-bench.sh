#!/usr/bin/env bash
# Times a refresh of the registration list without and then with an assistive technology listening:
# a private session bus with the AT-SPI bus and registry, Qt's AT-SPI bridge on an X server (Xvfb),
# and a listener for the events that a screen reader registers for.
# Usage: run-list-accessibility-bench.sh [benchmark options]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${QUORVANEL_BUILD:-$top/build}
cmake --build "$build" --target list_accessibility_bench
bench=$build/bin/list_accessibility_bench

echo "== without an assistive technology"
QT_QPA_PLATFORM=offscreen "$bench" "$@"

echo "== with an assistive technology listening"
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
XDG_RUNTIME_DIR=$runtime dbus-run-session -- bash -c '
  gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus --method org.a11y.Bus.GetAddress >/dev/null
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb xvfb-run -a "$@"' bash "$bench" "$@" 2> >(grep -v "fd limit" >&2)
