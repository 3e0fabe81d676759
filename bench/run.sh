#!/usr/bin/env bash
# Builds the benchmark if needed and runs it under Wine in a prefix of its own:
#   bench/run.sh [runs] [text]   (median of runs, 5 by default; text picks comparisons by title)
# Prints ours / theirs for each comparison; exits 2 when a ratio is over target.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${BUILD_ROOT:-$root/build}/x86_64"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-x86_64.cmake" >/dev/null
cmake --build "$build" --target removal-bench >/dev/null

prefix="$build/bench-prefix"
"$root/scripts/wine-prefix.sh" "$prefix"
. "$root/scripts/wine-env.sh"
export WINEPREFIX="$prefix"
wineserver -p >/dev/null 2>&1 || true  # exits 2 when a server already runs
"$WINE" cmd /c exit </dev/null >/dev/null 2>&1

status=0
"$WINE" "$build/bench/removal-bench.exe" "$@" </dev/null || status=$?
wineserver -k >/dev/null 2>&1 || true
exit "$status"
