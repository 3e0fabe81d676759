#!/usr/bin/env bash
# Configures and builds one architecture's tree: build.sh i686|x86_64 [cmake args...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
arch=$1; shift
build="${BUILD_ROOT:-$root/build}/$arch"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-$arch.cmake" "$@" >/dev/null
cmake --build "$build" -j "$(nproc)"
