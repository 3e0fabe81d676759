#!/usr/bin/env bash
# Renders the program's pages through the kit, as shipped, into PNG files:
#   scripts/page-shots.sh folder
# writes folder/removal-tool-dialog.png, popup-exit.png, popup-common-error.png and
# popup-restart.png, each at its page's minimal size (the size of its window).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ $# -eq 1 ] || { echo "usage: $0 folder" >&2; exit 2; }
. "$root/scripts/wine-env.sh"
if [ "$WINE_CAN_RUN_32BIT" = 1 ]; then arch=i686; else arch=x86_64; fi
pages="${BUILD_ROOT:-$root/build}/$arch/Html/Quillmere"
mkdir -p "$1"
"$root/scripts/build.sh" "$arch" >/dev/null
for page in removal-tool-dialog popup-exit popup-common-error popup-restart; do
  printf '%s: ' "$page"
  "$root/scripts/kit-shot.sh" "$1/$page.png" "$pages/$page.htm"
done
