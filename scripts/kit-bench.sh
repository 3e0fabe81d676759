#!/usr/bin/env bash
# Runs the HTML kit's benchmark (load, layout and paint of a page shaped like the main
# window with 200 found paths, then one text change) and prints the median times.
#   scripts/kit-bench.sh [runs]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
exec "$root/scripts/display-run.sh" bench/kit/kit_bench.exe "${1:-30}"
