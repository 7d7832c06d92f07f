#!/usr/bin/env bash
# Fails when a source file includes across the program's layers the wrong way. Each folder is a
# library with a rank; a file may include its own folder and folders of a lower rank only, so no
# include runs upwards and no two folders include each other. The core (every folder below ui/,
# and cli/) includes no Qt header. Tests, benchmarks and fuzzers stand outside the layers.
set -euo pipefail
cd "$(dirname "$0")/.."

# folder rank; the lower a folder, the more folders stand on it
ranks='
ledger 1
accounts 2
spreadsheet 2
tax 3
session 4
generalledger 4
spreadsheet/libreoffice 3
statements 5
bankimport 5
reports 6
cli 7
templates 7
ui 7
windows/files 8
windows/accounts 8
windows/reports 9
windows/imports 9
workspace 10
app 11
'
first_window_rank=7  # ui/ and above may use Qt; cli/ may not

files=$(git ls-files --cached --others --exclude-standard -- '*.h' '*.cpp' \
          ':!tests' ':!bench' ':!fuzz')
# shellcheck disable=SC2086
awk -v ranks="$ranks" -v headers="$(git ls-files --cached --others --exclude-standard -- '*.h')" \
    -v qtFrom="$first_window_rank" '
  BEGIN {
    n = split(ranks, lines, "\n")
    for (i = 1; i <= n; i++) if (split(lines[i], f, " ") == 2) rank[f[1]] = f[2]
    n = split(headers, list, "\n")
    for (i = 1; i <= n; i++) known[list[i]] = 1
  }
  function folderOf(path) { sub(/\/[^\/]*$/, "", path); return path }
  FNR == 1 {
    folder = folderOf(FILENAME)
    if (!(folder in rank)) {
      print FILENAME ": its folder " folder "/ has no place among the layers (scripts/check_layers.sh)" > "/dev/stderr"
      failed = 1
    }
  }
  /^#include </ {
    if ($2 ~ /^<Q/ && (folder == "cli" || rank[folder] < qtFrom)) {
      print FILENAME ":" FNR ": the core includes no Qt header: " $2 > "/dev/stderr"
      failed = 1
    }
    next
  }
  /^#include "/ {
    header = $2
    gsub(/"/, "", header)
    target = folderOf(header)
    if (target == folder || !(folder in rank)) next
    if (!(header in known) || !(target in rank)) {
      print FILENAME ":" FNR ": includes " header ", which is no header of a layer" > "/dev/stderr"
      failed = 1
    } else if (rank[target] + 0 >= rank[folder] + 0) {
      print FILENAME ":" FNR ": " folder "/ (layer " rank[folder] ") may not include " header " (layer " rank[target] ")" > "/dev/stderr"
      failed = 1
    }
  }
  END { exit failed }
' $files
