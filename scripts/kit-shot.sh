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

display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -f "$display_file"' EXIT
for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n 1 "$display_file")"
# Wine's helper processes start with every stream redirected, so that they stay quiet
# when the display goes away.
wineserver -p >/dev/null 2>&1 || true
"$WINE" cmd /c exit </dev/null >/dev/null 2>&1 || true
# Wine's own processes may still write to stderr when the display goes; keep that out.
errors=$(mktemp)
trap 'kill "$xvfb" 2>/dev/null || true; rm -f "$display_file" "$errors"' EXIT
"$WINE" "$build/bench/kit/kit_shot.exe" "${args[@]}" </dev/null 2>"$errors" || { cat "$errors" >&2; exit 1; }
