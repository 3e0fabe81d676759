#!/usr/bin/env bash
# The whole test run on a fresh Debian 12 machine: installs what is missing, builds
# the 32-bit program, builds and runs every test under Wine in the build tree's prefix.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
. "$root/scripts/wine-env.sh"

# The product is always built as the 32-bit program. Tests run in that tree when the
# kernel can execute 32-bit code; otherwise the same sources are built as 64-bit.
"$root/scripts/build.sh" i686
if [ "$WINE_CAN_RUN_32BIT" = 1 ]; then
  arch=i686
else
  echo "note: this kernel cannot run 32-bit code; tests run the 64-bit build under wine64"
  arch=x86_64
  "$root/scripts/build.sh" x86_64
fi
build="${BUILD_ROOT:-$root/build}/$arch"

export WINEPREFIX="$build/wineprefix"
"$root/scripts/wine-prefix.sh" "$WINEPREFIX"
. "$root/scripts/wine-session.sh"
trap 'wineserver -k >/dev/null 2>&1 || true; stop_display' EXIT

# The display comes first: Wine's desktop process keeps the display it was started with.
start_display
warm_prefix

# A program that Wine fails to start under load gets one more try; a real failure fails twice.
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 600 --repeat until-pass:2
