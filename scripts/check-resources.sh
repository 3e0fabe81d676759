#!/usr/bin/env bash
# Checks the resources of a built program without running it:
#   scripts/check-resources.sh path/to/program.exe
# Every page resource is found by its lower-case name, icon group 128 holds several
# sizes at 32 bits per pixel, the manifest asks for requireAdministrator and common
# controls 6, and the version information is there. Exits 0 when all hold, 1 when one
# does not, 2 when the file is no program. Works on 32-bit and 64-bit programs alike.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ $# -eq 1 ] || { echo "usage: $0 program.exe" >&2; exit 2; }
[ -f "$1" ] || { echo "$1: no such file" >&2; exit 2; }
. "$root/scripts/wine-env.sh"
if [ "$WINE_CAN_RUN_32BIT" = 1 ]; then arch=i686; else arch=x86_64; fi
build="${BUILD_ROOT:-$root/build}/$arch"
[ -f "$build/build.ninja" ] || cmake -S "$root" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-$arch.cmake" >/dev/null
cmake --build "$build" --target resource-check >/dev/null
program="Z:$(realpath "$1" | sed 's|/|\\|g')"
"$build/wine-run" "$build/tools/resource-check.exe" "$program"
