#!/usr/bin/env bash
# Writes a PNG screenshot of a modal popup over its owner window (fixture pages), both
# drawn by the HTML kit through the framework's views and modal dialog:
#   scripts/popup-shot.sh out.png
# Builds the tree the tests run from if needed; starts and stops a display of its own.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ $# -eq 1 ] || { echo "usage: $0 out.png" >&2; exit 2; }
. "$root/scripts/wine-env.sh"
exec "$root/scripts/display-run.sh" fixtures/gui-popup-shot.exe "$(winpath "$1")"
