#!/usr/bin/env bash
# Renders a page through the HTML kit and writes a PNG screenshot of it.
#   scripts/kit-shot.sh out.png                  the built-in sample page (the main window's shape)
#   scripts/kit-shot.sh out.png page.htm [w h]   a page from disk; its files come from its folder
# Builds the tree the tests run from if needed; starts and stops a display of its own.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ $# -ge 1 ] || { echo "usage: $0 out.png [page.htm [width height]]" >&2; exit 2; }
. "$root/scripts/wine-env.sh"
args=("$(winpath "$1")")
if [ $# -ge 2 ]; then args+=("$(winpath "$2")"); fi
if [ $# -ge 4 ]; then args+=("$3" "$4"); fi
exec "$root/scripts/display-run.sh" bench/kit/kit_shot.exe "${args[@]}"
