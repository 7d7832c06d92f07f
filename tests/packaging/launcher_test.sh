#!/usr/bin/env bash
# The installed launcher, laid out in a scratch prefix around a stand-in for the program that
# writes down where it runs and what it was given: it runs in the user's working folder, and a
# ledger named relative to the caller's folder still names the same file there.
# Arguments: the configured launcher, the program's path below the prefix.
set -euo pipefail
launcher=$1
program=$2

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
mkdir -p "$prefix/bin" "$(dirname "$prefix/$program")" "$scratch/caller/books" "$scratch/home"
cp "$launcher" "$prefix/bin/tallyleaf"
cat >"$prefix/$program" <<'STAND_IN'
#!/bin/sh
{ pwd; for argument in "$@"; do printf '%s\n' "$argument"; done; } >"$REPORT"
STAND_IN
chmod +x "$prefix/bin/tallyleaf" "$prefix/$program"

status=0
# Runs the launcher from the caller's folder with the arguments before "=>", and compares what the
# program was given with those after it.
check() {
  local name=$1
  shift
  local arguments=()
  while [ "$1" != "=>" ]; do
    arguments+=("$1")
    shift
  done
  shift
  local expected
  expected=$(printf '%s\n' "$scratch/data/tallyleaf" "$@")
  (cd "$scratch/caller" && HOME="$scratch/home" XDG_DATA_HOME="$scratch/data" \
    REPORT="$scratch/report" "$prefix/bin/tallyleaf" "${arguments[@]}")
  if [ "$(cat "$scratch/report")" != "$expected" ]; then
    echo "$name: the program was given" >&2
    cat "$scratch/report" >&2
    echo "instead of" >&2
    echo "$expected" >&2
    status=1
  fi
}

c=$scratch/caller
check "no arguments" "=>"
check "a relative file" books/2004.tlyb "=>" "$c/books/2004.tlyb"
check "a bare name with a blank" "帳簿 2004.tlyb" "=>" "$c/帳簿 2004.tlyb"
check "an absolute file" /srv/帳簿.tlyb "=>" /srv/帳簿.tlyb
check "options stay" -x --style=fusion a.tlyb "=>" -x --style=fusion "$c/a.tlyb"
check "after -- only files" -- -a.tlyb ../b.tlyb "=>" -- "$c/-a.tlyb" "$c/../b.tlyb"
check "an empty argument" "" "=>" ""

exit "$status"
