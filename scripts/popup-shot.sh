#!/usr/bin/env bash
# Writes a PNG screenshot of a modal popup over its owner window (fixture pages), both
# drawn by the HTML kit through the framework's views and modal dialog:
#   scripts/popup-shot.sh out.png
# Builds the tree the tests run from if needed; starts and stops a display of its own.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ $# -eq 1 ] || { echo "usage: $0 out.png" >&2; exit 2; }
. "$root/scripts/wine-env.sh"
if [ "$WINE_CAN_RUN_32BIT" = 1 ]; then arch=i686; else arch=x86_64; fi
build="${BUILD_ROOT:-$root/build}/$arch"
"$root/scripts/build.sh" "$arch" >/dev/null
export WINEPREFIX="$build/wineprefix"
[ -f "$WINEPREFIX/.prepared" ] || "$root/scripts/wine-prefix.sh" "$WINEPREFIX" >/dev/null
out="Z:$(realpath -m "$1" | sed 's|/|\\|g')"

. "$root/scripts/wine-session.sh"
errors=$(mktemp)
trap 'stop_display; rm -f "$errors"' EXIT
start_display
warm_prefix
# Wine's own processes may still write to stderr when the display goes; keep that out.
"$WINE" "$build/fixtures/gui-popup-shot.exe" "$out" </dev/null 2>"$errors" || { cat "$errors" >&2; exit 1; }
