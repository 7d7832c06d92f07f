#!/usr/bin/env bash
# Builds Tallyleaf and starts it in the working folder run/, where it keeps "jidouload.dat" and
# finds the template workbooks that printing and saving fill. A ledger may be named to open
# (scripts/start.sh books/2004.tlyb), from the folder the script is called in.
# Without a display it runs on a virtual X display (Xvfb).
set -euo pipefail
arguments=()
for argument in "$@"; do
  case $argument in
    /* | -*) arguments+=("$argument") ;;
    *) arguments+=("$PWD/$argument") ;;
  esac
done
cd "$(dirname "$0")/.."

scripts/install-deps.sh

cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target tallyleaf tallyleaf_templates

program="$PWD/build/default/app/tallyleaf"
mkdir -p run
cp -u build/default/templates/*.xls run/
cd run

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$program" "${arguments[@]}"
fi
echo "No display found: starting Tallyleaf on a virtual X display (Xvfb)."
echo "It runs until it is closed or stopped with Ctrl+C."
exec xvfb-run -a -s "-screen 0 1400x900x24" "$program" "${arguments[@]}"
