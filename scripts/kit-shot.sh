#!/usr/bin/env bash
# Renders a page through the HTML kit and writes a PNG screenshot of it.
#   scripts/kit-shot.sh out.png                  the built-in sample page (the main window's shape)
#   scripts/kit-shot.sh out.png page.htm [w h]   a page from disk; its files come from its folder
# Builds the tree the tests run from if needed; starts and stops a display of its own.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ $# -ge 1 ] || { echo "usage: $0 out.png [page.htm [width height]]" >&2; exit 2; }
. "$root/scripts/wine-env.sh"
if [ "$WINE_CAN_RUN_32BIT" = 1 ]; then arch=i686; else arch=x86_64; fi
build="${BUILD_ROOT:-$root/build}/$arch"
"$root/scripts/build.sh" "$arch" >/dev/null
export WINEPREFIX="$build/wineprefix"
[ -f "$WINEPREFIX/.prepared" ] || "$root/scripts/wine-prefix.sh" "$WINEPREFIX" >/dev/null

winpath() { echo "Z:$(realpath -m "$1" | sed 's|/|\\|g')"; }
out=$(winpath "$1")
args=("$out")
if [ $# -ge 2 ]; then args+=("$(winpath "$2")"); fi
if [ $# -ge 4 ]; then args+=("$3" "$4"); fi

. "$root/scripts/wine-session.sh"
errors=$(mktemp)
trap 'stop_display; rm -f "$errors"' EXIT
start_display
warm_prefix
# Wine's own processes may still write to stderr when the display goes; keep that out.
"$WINE" "$build/bench/kit/kit_shot.exe" "${args[@]}" </dev/null 2>"$errors" || { cat "$errors" >&2; exit 1; }
