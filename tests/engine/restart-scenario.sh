#!/usr/bin/env bash
# Remove schedules an access-denied file for deletion at restart; "wineboot -r" then
# restarts a prefix of this scenario's own (a restart ends every program in a prefix)
# and the file must be gone.  restart-scenario.sh TESTS_EXE PREFIX SOURCE_DIR
set -euo pipefail
tests_exe=$1 prefix=$2 source_dir=$3
"$source_dir/scripts/wine-prefix.sh" "$prefix"
. "$source_dir/scripts/wine-env.sh"
export WINEPREFIX="$prefix" REMOVAL_TOOL_RESTART_SCENARIO=1 GTEST_COLOR=no
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT

step() { "$WINE" "$tests_exe" --gtest_filter="RestartScenario.$1" --gtest_brief=1 </dev/null; }
step RemoveSchedulesTheAccessDeniedFile
"$WINE" wineboot -r </dev/null >/dev/null 2>&1
wineserver -w
step ScheduledFileIsGoneAfterTheRestart
echo "restart scenario passed"
