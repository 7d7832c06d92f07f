#!/usr/bin/env bash
# A double-clicked ledger reaches the program: the desktop entry hands its file over and claims
# the MIME type that the packaged shared-mime-info file gives "*.tlyb" files.
# Argument: the packaging folder. Exits 77 (skipped) without update-mime-database.
set -euo pipefail
packaging=$1
entry=$packaging/tallyleaf.desktop
mime=$packaging/tallyleaf-mime.xml

status=0
fail() {
  echo "$1" >&2
  status=1
}

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$entry" || fail "desktop-file-validate refuses $entry"
else
  echo "desktop-file-validate is not installed: the entry's syntax is not checked"
fi

grep -q -E '^Exec=tallyleaf %[fF]$' "$entry" || fail "Exec does not hand the file to tallyleaf"
type=$(sed -n -E 's/.*<mime-type type="([^"]+)".*/\1/p' "$mime")
[ -n "$type" ] || fail "$mime declares no MIME type"
grep -q -E "^MimeType=(.*;)?$type;" "$entry" || fail "the entry does not claim $type"

if ! command -v update-mime-database >/dev/null; then
  echo "update-mime-database is not installed: the MIME type is not checked"
  exit 77
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/mime/packages"
cp "$mime" "$scratch/mime/packages/tallyleaf.xml"
XDG_DATA_HOME=$scratch XDG_DATA_DIRS=$scratch update-mime-database "$scratch/mime"
# A file the database cannot read leaves no trace in it, and the tool still exits 0.
grep -q -x -F "50:$type:*.tlyb" "$scratch/mime/globs2" || fail "*.tlyb is not $type"
grep -q -x -F "$type:tallyleaf" "$scratch/mime/icons" || fail "$type has not the program's icon"

exit "$status"
