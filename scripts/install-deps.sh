#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Tallyleaf need.
# Idempotent: it asks apt only for what is missing, so running it again costs nothing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  clang libclang-rt-14-dev
  qt6-base-dev qt6-translations-l10n libqt6svg6 libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth fonts-noto-cjk
  hledger ledger
  libreoffice-calc libreoffice-dev
  cups poppler-utils
)
# For the bench/ scripts: TALLYLEAF_BENCH_DEPS=1 scripts/install-deps.sh. GNU time gives
# compare_with_hledger.sh the peak memory (minimal systems lack /usr/bin/time); hyperfine is for
# timing commands by hand.
if [ "${TALLYLEAF_BENCH_DEPS:-0}" = 1 ]; then
  packages+=(hyperfine time)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
