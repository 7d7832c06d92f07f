#!/usr/bin/env bash
# Whole-process cost of `tallyleaf-report bs` against `hledger bal` and `ledger bal` on one
# generated book, exported for the other two with `tallyleaf-report export-journal`: per tool the
# median wall time, CPU time (user + sys) and peak memory (max RSS) over N runs after one
# warm-up, the ratios to tallyleaf, and whether the goals are met.
#
# Usage: bench/compare_with_hledger.sh [BUILD_DIR]      (default build/default)
#   TALLYLEAF_BENCH_ROWS=100000     journal rows (10000, 100000, 1000000 for the three sizes)
#   TALLYLEAF_BENCH_ACCOUNTS=990    accounts in the chart
#   TALLYLEAF_BENCH_RUNS=5          measured runs per tool
# Needs GNU time at /usr/bin/time (TALLYLEAF_BENCH_DEPS=1 scripts/install-deps.sh).
#
# Times come from bash's `time` (milliseconds; GNU time prints only hundredths), memory from GNU
# time's %M. The times include GNU time's own start, well under a millisecond, which only makes
# tallyleaf's figures a little worse.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/default}
rows=${TALLYLEAF_BENCH_ROWS:-100000}
accounts=${TALLYLEAF_BENCH_ACCOUNTS:-990}
runs=${TALLYLEAF_BENCH_RUNS:-5}
report="$build/cli/tallyleaf-report"
generate="$build/bench/tallyleaf_generate_ledger"
gnu_time=/usr/bin/time

require_tools() {
  local tool
  for tool in "$report" "$generate"; do
    [ -x "$tool" ] || { echo "missing $tool: build $build first" >&2; exit 1; }
  done
  for tool in hledger ledger; do
    command -v "$tool" >/dev/null || { echo "missing $tool (apt-get install $tool)" >&2; exit 1; }
  done
  [ -x "$gnu_time" ] ||
    { echo "missing $gnu_time (TALLYLEAF_BENCH_DEPS=1 scripts/install-deps.sh)" >&2; exit 1; }
}

# One run of a command: appends "wall_ms cpu_ms peak_kib" to the file $1.
run_once() {
  local out=$1 rss_file="$work/rss" seconds real user sys
  shift
  seconds=$(
    TIMEFORMAT='%3R %3U %3S'
    { time "$gnu_time" -f %M -o "$rss_file" "$@" >/dev/null 2>"$work/stderr"; } 2>&1
  ) || { echo "failed: $* ($(cat "$work/stderr"))" >&2; exit 1; }
  read -r real user sys <<<"$seconds"
  awk -v r="$real" -v u="$user" -v s="$sys" -v m="$(tail -n 1 "$rss_file")" \
    'BEGIN { printf "%.0f %.0f %d\n", r * 1000, (u + s) * 1000, m }' >>"$out"
}

# Median of column $2 of file $1.
median() {
  cut -d' ' -f"$2" "$1" | sort -n | awk '{ v[NR] = $1 }
    END { print ((NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}

# Fills wall[$1], cpu[$1] (ms) and peak[$1] (KiB) with the medians over $runs runs.
measure() {
  local name=$1 samples="$work/$1.samples" r
  shift
  echo "timing $name ($runs runs)" >&2
  : >"$samples"
  run_once /dev/null "$@"  # warm-up: file cache, page tables
  for ((r = 0; r < runs; r++)); do run_once "$samples" "$@"; done
  wall[$name]=$(median "$samples" 1)
  cpu[$name]=$(median "$samples" 2)
  peak[$name]=$(median "$samples" 3)
}

# "12.3x", or "n/a" when the denominator is too small to measure.
ratio() {
  awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.1fx", a / b; else print "n/a" }'
}

# "met" or "missed" for `value op goal`, op being <= or >=; "n/a" for a value of "n/a".
verdict() {
  [ "$1" = n/a ] && { echo n/a; return; }
  awk -v v="$1" -v op="$2" -v g="$3" 'BEGIN {
    ok = (op == "<=") ? (v <= g) : (v >= g)
    print (ok ? "met" : "missed") }'
}

print_table() {
  local name mib
  echo
  echo "book: $accounts accounts, $rows rows; journal $(wc -c <"$journal") bytes;" \
    "median of $runs runs after a warm-up"
  printf '%-22s %10s %10s %11s\n' tool "wall (ms)" "CPU (ms)" "peak (MiB)"
  for name in tallyleaf hledger ledger; do
    mib=$(awk -v k="${peak[$name]}" 'BEGIN { printf "%.1f", k / 1024 }')
    printf '%-22s %10s %10s %11s\n' "$name" "${wall[$name]}" "${cpu[$name]}" "$mib"
  done
  for name in hledger ledger; do
    printf '%-22s %10s %10s\n' "$name/tallyleaf" \
      "$(ratio "${wall[$name]}" "${wall[tallyleaf]}")" "$(ratio "${cpu[$name]}" "${cpu[tallyleaf]}")"
  done

  # Each goal is judged on the figure as printed.
  local t_wall=${wall[tallyleaf]} t_peak cpu_h cpu_l
  t_peak=$(awk -v k="${peak[tallyleaf]}" 'BEGIN { printf "%.1f", k / 1024 }')
  cpu_h=$(ratio "${cpu[hledger]}" "${cpu[tallyleaf]}")
  cpu_l=$(ratio "${cpu[ledger]}" "${cpu[tallyleaf]}")
  echo
  printf '%-34s %10s  %s\n' goal measured result
  printf '%-34s %10s  %s\n' "tallyleaf wall <= 80 ms" "$t_wall ms" "$(verdict "$t_wall" "<=" 80)"
  printf '%-34s %10s  %s\n' "tallyleaf peak <= 40 MiB" "$t_peak MiB" "$(verdict "$t_peak" "<=" 40)"
  printf '%-34s %10s  %s\n' "CPU hledger/tallyleaf >= 60x" "$cpu_h" "$(verdict "${cpu_h%x}" ">=" 60)"
  printf '%-34s %10s  %s\n' "CPU ledger/tallyleaf >= 15x" "$cpu_l" "$(verdict "${cpu_l%x}" ">=" 15)"
}

require_tools
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
book="$work/book.tlyb"
journal="$work/book.journal"
"$generate" "$book" "$accounts" "$rows"
"$report" export-journal "$book" >"$journal"

declare -A wall cpu peak
measure tallyleaf "$report" bs "$book"
measure hledger hledger -f "$journal" bal
measure ledger ledger -f "$journal" bal
print_table
