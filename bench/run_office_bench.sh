#!/usr/bin/env bash
# Runs the LibreOffice benchmarks with a private CUPS daemon and PDF queue, so that printing
# reaches a real queue without touching the machine's printers.
# Usage: bench/run_office_bench.sh [BUILD_DIR] [benchmark options...]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}
shift || true

cups_dir=$(mktemp -d /tmp/tallyleaf-bench-cups.XXXXXX)
trap 'scripts/private-cups.sh stop "$cups_dir" >/dev/null 2>&1 || true; rm -rf "$cups_dir"' EXIT
scripts/private-cups.sh start "$cups_dir" >/dev/null

CUPS_SERVER="$cups_dir/cups.sock" TALLYLEAF_BENCH_PRINTER=TallyleafPDF \
  "$build/bench/tallyleaf_office_bench" "$@"
