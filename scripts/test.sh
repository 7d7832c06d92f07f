#!/usr/bin/env bash
# Builds Tallyleaf and runs every test: the optimised build, the same suite under
# AddressSanitizer and UndefinedBehaviorSanitizer (without the office layer and the command-line
# tool, whose tests run once, in the optimised build), and a short run of each fuzzer.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

jobs=$(nproc)
fuzz_seconds=${TALLYLEAF_FUZZ_SECONDS:-20}

echo "== optimised build and tests"
cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs"
ctest --preset default -j "$jobs"

echo "== sanitizer build and tests"
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j "$jobs"
ctest --preset sanitize -j "$jobs"  # the preset sets the sanitizers' options

echo "== fuzzers (${fuzz_seconds} s each)"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
corpus_root=build/fuzz/corpus
for fuzzer in conversions_fuzzer ledger_file_fuzzer change_history_fuzzer recovery_log_fuzzer \
  statement_fuzzer; do
  mkdir -p "$corpus_root/$fuzzer"
  # Seeds and dictionaries are remade by build/fuzz/fuzz/make_fuzz_inputs fuzz.
  # Inputs are a few KB: no reading may take more than a small multiple of that.
  "build/fuzz/fuzz/$fuzzer" -max_total_time="$fuzz_seconds" -print_final_stats=0 \
    -rss_limit_mb=1024 -malloc_limit_mb=64 \
    -dict="fuzz/${fuzzer%_fuzzer}.dict" "$corpus_root/$fuzzer" "fuzz/seeds/$fuzzer" 2>&1 |
    tail -n 3
done

echo "All tests passed."
