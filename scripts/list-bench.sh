#!/usr/bin/env bash
# Runs the found-list benchmark (ShowFoundItems with 20,000 paths and 5,000 registry keys
# on the program's main page, then wheel scrolls of the list) and prints the median times
# next to their targets; exits with 2 when a target is missed.
#   scripts/list-bench.sh [runs]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
exec "$root/scripts/display-run.sh" bench/list/list_bench.exe "${1:-7}"
