#!/usr/bin/env bash
# Whole-process time of `tallyleaf-report bs` against `hledger bal` and `ledger bal` on one
# generated book (990 accounts, 100,000 rows) exported with `tallyleaf-report export-journal`.
# Uses hyperfine when installed (apt-get install hyperfine), else a loop timed with date.
# Usage: bench/compare_with_hledger.sh [BUILD_DIR]   (default build/default)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/default}
report="$build/cli/tallyleaf-report"
generate="$build/bench/tallyleaf_generate_ledger"
runs=${TALLYLEAF_BENCH_RUNS:-5}
for tool in "$report" "$generate"; do
  [ -x "$tool" ] || { echo "missing $tool: build $build first" >&2; exit 1; }
done
for tool in hledger ledger; do
  command -v "$tool" >/dev/null || { echo "missing $tool (apt-get install $tool)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
book="$work/book.tlyb"
journal="$work/book.journal"
"$generate" "$book" 990 100000
"$report" export-journal "$book" >"$journal"
echo "book: 990 accounts, 100000 rows; journal $(wc -c <"$journal") bytes"

names=(tallyleaf hledger ledger)
commands=(
  "$report bs $book"
  "hledger -f $journal bal"
  "ledger -f $journal bal"
)

declare -A seconds
if command -v hyperfine >/dev/null; then
  hyperfine --warmup 1 --runs "$runs" --export-json "$work/times.json" \
    -n tallyleaf -n hledger -n ledger "${commands[@]}" >&2
  # One "name mean" pair per line from hyperfine's JSON.
  while read -r name mean; do seconds[$name]=$mean; done < <(
    tr -d '\n ' <"$work/times.json" | grep -o '"command":"[a-z]*","mean":[0-9.e-]*' |
      sed 's/"command":"\([a-z]*\)","mean":\(.*\)/\1 \2/')
else
  for i in "${!names[@]}"; do
    ${commands[$i]} >/dev/null  # warm-up
    start=$(date +%s%N)
    for ((r = 0; r < runs; r++)); do ${commands[$i]} >/dev/null; done
    end=$(date +%s%N)
    seconds[${names[$i]}]=$(awk -v ns=$((end - start)) -v n="$runs" 'BEGIN { print ns / n / 1e9 }')
  done
fi

printf '%-10s %10s\n' tool "mean (s)"
for name in "${names[@]}"; do printf '%-10s %10.4f\n' "$name" "${seconds[$name]}"; done
awk -v t="${seconds[tallyleaf]}" -v h="${seconds[hledger]}" -v l="${seconds[ledger]}" 'BEGIN {
  printf "hledger bal / tallyleaf-report bs = %.1fx (goal: at least 50x)\n", h / t
  printf "ledger bal  / tallyleaf-report bs = %.1fx (goal: at least 10x)\n", l / t
}'
