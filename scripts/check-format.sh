#!/usr/bin/env bash
# Fails when a C++ source of the tree differs from the layout that .clang-format states, and names the files.
# With --fix, formats them in place.
set -euo pipefail
cd "$(dirname "$0")/.."
format=${CLANG_FORMAT:-clang-format}
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = --fix ]; then
  "$format" -i "${files[@]}"
  exit 0
fi
unformatted=()
for f in "${files[@]}"; do
  "$format" "$f" | cmp -s - "$f" || unformatted+=("$f")
done
if [ ${#unformatted[@]} -gt 0 ]; then
  printf '%s\n' "${unformatted[@]}" >&2
  echo "${#unformatted[@]} files differ from .clang-format: run scripts/check-format.sh --fix (or git clang-format)" >&2
  exit 1
fi
