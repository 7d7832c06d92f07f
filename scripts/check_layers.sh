#!/usr/bin/env bash
# Fails when a source file includes upwards across the program's layers:
#   - only app/ (and the main window's benchmark) may include workspace/, the top of the program;
#   - ui/, the base of every window, may include only ui/ and headers without Qt (the core).
# The core cannot include Qt at all: tallyleaf_core is built without Qt's headers.
set -euo pipefail
cd "$(dirname "$0")/.."

status=0
fail() {
  echo "$1" >&2
  status=1
}

sources() { git ls-files --cached --others --exclude-standard -- "$@"; }

while IFS=: read -r file line include; do
  fail "$file:$line: only app/ may include the main window's layer: $include"
done < <(grep -n -E '^#include "workspace/' $(sources '*.h' '*.cpp' ':!workspace' ':!app' ':!tests' \
  ':!bench/main_window_bench.cpp') /dev/null | sed -E 's/^([^:]*):([0-9]+):/\1:\2:/' || true)

while IFS=: read -r file line include; do
  header=$(sed -E 's/^#include "([^"]*)".*/\1/' <<<"$include")
  case "$header" in
    ui/*) continue ;;
  esac
  if [ ! -f "$header" ]; then
    fail "$file:$line: includes $header, which is not in the project"
  elif grep -q -E '^#include <Q' "$header"; then
    fail "$file:$line: ui/ may include only ui/ and the core, not the window header $header"
  fi
done < <(grep -n -E '^#include "' $(sources 'ui/*.h' 'ui/*.cpp') /dev/null || true)

exit "$status"
