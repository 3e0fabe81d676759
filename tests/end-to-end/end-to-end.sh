#!/usr/bin/env bash
# The real program on a machine with the sample product, driven through its window:
#   end-to-end.sh TOOL_EXE SAMPLE_PRODUCT_TOOL PREFIX SHOTS_DIR SOURCE_DIR
# A fresh prefix and an Xvfb display of this test's own; real clicks on "FIND
# REFERENCES", "REMOVE ALL", the close button and "Yes" (drive-removal-tool.py, with a
# screenshot of each stage in SHOTS_DIR); then the program's exit code must be 0, the
# product's traces gone and its decoys intact. Every process it started ends with it;
# the prefix stays only when the test fails, for a look.
set -euo pipefail
tool=$1 sample_tool=$2 prefix=$3 shots=$4 source_dir=$5
. "$source_dir/scripts/wine-env.sh"
. "$source_dir/scripts/wine-session.sh"
export WINEPREFIX="$prefix"

drop_prefix() {
  [ -d "$prefix" ] || return 0
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  rm -rf "$prefix"
}
trap 'wineserver -k >/dev/null 2>&1 || true; stop_display' EXIT
fail() { echo "end to end: $1 (screenshots and the program's log: $shots)" >&2; exit 1; }

drop_prefix
start_display
"$source_dir/scripts/wine-prefix.sh" "$prefix"
warm_prefix
"$WINE" "$sample_tool" install </dev/null >/dev/null

mkdir -p "$shots"
"$WINE" "$tool" </dev/null >"$shots/removal-tool.log" 2>&1 &
pid=$!
python3 "$source_dir/scripts/drive-removal-tool.py" "$shots" --expect completed --pid "$pid" --timeout 180 ||
  fail "the run through the window did not go as expected"
status=0
wait "$pid" || status=$?
[ "$status" = 0 ] || fail "the removal tool ended with exit code $status"

"$WINE" "$sample_tool" check-removed </dev/null || fail "the removal was not exact"
drop_prefix
echo "end to end: passed"
