#!/usr/bin/env bash
# Runs one Windows program of the tree the tests run from, in that tree's prefix, on a
# display of its own (started and stopped here); builds the tree if needed:
#   scripts/display-run.sh <program, relative to the build tree> [args...]
# The program's output is shown; Wine's own messages on stderr only when it fails.
# Exits with the program's exit code.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ $# -ge 1 ] || { echo "usage: $0 program [args...]" >&2; exit 2; }
. "$root/scripts/wine-env.sh"
if [ "$WINE_CAN_RUN_32BIT" = 1 ]; then arch=i686; else arch=x86_64; fi
build="${BUILD_ROOT:-$root/build}/$arch"
"$root/scripts/build.sh" "$arch" >/dev/null
export WINEPREFIX="$build/wineprefix"
[ -f "$WINEPREFIX/.prepared" ] || "$root/scripts/wine-prefix.sh" "$WINEPREFIX" >/dev/null
program="$build/$1"
shift

. "$root/scripts/wine-session.sh"
errors=$(mktemp)
trap 'stop_display; rm -f "$errors"' EXIT
start_display
warm_prefix
# Wine's own processes may still write to stderr when the display goes; keep that out.
# Its exit code is kept; 2 is a program's own verdict (a benchmark over its target), shown
# without Wine's messages.
status=0
"$WINE" "$program" "$@" </dev/null 2>"$errors" || status=$?
[ "$status" = 0 ] || [ "$status" = 2 ] || cat "$errors" >&2
exit "$status"
