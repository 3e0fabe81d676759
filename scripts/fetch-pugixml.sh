#!/usr/bin/env bash
# Unpacks Debian's pugixml source package into a cache folder outside git and
# prints the folder that holds pugixml.cpp.
set -euo pipefail
cache=${1:-${XDG_CACHE_HOME:-$HOME/.cache}/removal-tool}
mkdir -p "$cache"
found=$(find "$cache" -path '*/src/pugixml.cpp' 2>/dev/null | head -n 1)
if [ -z "$found" ]; then
  (cd "$cache" && apt-get source -q pugixml >/dev/null 2>&1) || {
    echo "fetch-pugixml: 'apt-get source pugixml' failed (run scripts/setup.sh first)" >&2; exit 1; }
  found=$(find "$cache" -path '*/src/pugixml.cpp' | head -n 1)
fi
dirname "$found"
