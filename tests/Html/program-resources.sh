#!/usr/bin/env bash
# The removal tool's own resources, checked without running it: this tree's program and,
# where the 32-bit tree is built beside this one, the 32-bit program (the product).
#   program-resources.sh <build tree>
set -euo pipefail
build=$1
checked=0
for program in "$build/removal-tool.exe" "$build/../i686/removal-tool.exe"; do
  [ -f "$program" ] || continue
  echo "== $(realpath "$program")"
  "$build/wine-run" "$build/tools/resource-check.exe" "Z:$(realpath "$program" | sed 's|/|\\|g')"
  checked=$((checked + 1))
done
[ "$checked" -gt 0 ] || { echo "no removal-tool.exe built" >&2; exit 1; }
