#!/usr/bin/env bash
# Runs the HTML kit's benchmark (load, layout and paint of a page shaped like the main
# window with 200 found paths, then one text change) and prints the median times.
#   scripts/kit-bench.sh [runs]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/wine-env.sh"
if [ "$WINE_CAN_RUN_32BIT" = 1 ]; then arch=i686; else arch=x86_64; fi
build="${BUILD_ROOT:-$root/build}/$arch"
"$root/scripts/build.sh" "$arch" >/dev/null
export WINEPREFIX="$build/wineprefix"
[ -f "$WINEPREFIX/.prepared" ] || "$root/scripts/wine-prefix.sh" "$WINEPREFIX" >/dev/null

. "$root/scripts/wine-session.sh"
errors=$(mktemp)
trap 'stop_display; rm -f "$errors"' EXIT
start_display
warm_prefix
# Wine's own processes may still write to stderr when the display goes; keep that out.
"$WINE" "$build/bench/kit/kit_bench.exe" "${1:-30}" </dev/null 2>"$errors" || { cat "$errors" >&2; exit 1; }
