#!/usr/bin/env bash
# The removal tool at work on a machine with the sample product, in a demo Wine prefix
# of its own (build/demo-prefix, made anew on every run):
#   scripts/demo.sh [--restart-question | --error-popup] [shots-folder]
# With $DISPLAY and no shots folder, the tool opens on your display: use it and close it.
# Otherwise it runs on an Xvfb display of its own: the demo clicks "FIND REFERENCES",
# "REMOVE ALL", then the close button and "Yes", and writes a PNG of each stage to the
# shots folder (default: build/demo-shots/<variant>).
#   --restart-question  one of the product's files is read-only, its deletion is denied
#                       (error 5): the tool asks to restart; the demo answers "No".
#   --error-popup       one more module, whose uninstall fails (1603): the error popup,
#                       which the demo closes with its button; the tool then closes itself.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
usage() { sed -n '2,13p' "$0" >&2; exit 2; }

variant=completed
install_flags=()
shots=""
for arg in "$@"; do
  case "$arg" in
    --restart-question) variant=restart-question; install_flags=(--read-only-file) ;;
    --error-popup) variant=error-popup; install_flags=(--failing-module) ;;
    -*) usage ;;
    *) [ -z "$shots" ] || usage; shots=$arg ;;
  esac
done

"$root/scripts/setup.sh"
. "$root/scripts/wine-env.sh"
. "$root/scripts/wine-session.sh"
build_root="${BUILD_ROOT:-$root/build}"

# The program is the 32-bit executable; where this kernel cannot run 32-bit code, the
# demo runs the 64-bit build of the same sources.
echo "building the removal tool..."
"$root/scripts/build.sh" i686 >/dev/null
if [ "$WINE_CAN_RUN_32BIT" = 1 ]; then
  arch=i686
else
  arch=x86_64
  "$root/scripts/build.sh" x86_64 >/dev/null
  echo "note: this kernel cannot run 32-bit code; the demo runs the 64-bit build of the same sources"
fi
tool="$build_root/$arch/removal-tool.exe"
echo "the program: $tool"

interactive=0
if [ -n "${DISPLAY:-}" ] && [ -z "$shots" ]; then
  interactive=1
else
  shots=$(realpath -m "${shots:-$build_root/demo-shots/$variant}")
  mkdir -p "$shots"
fi

# A fresh machine on every run. The prefix's links into the home folder are cut when it
# is made (wine-prefix.sh), before anything can delete in it.
export WINEPREFIX="$build_root/demo-prefix"
if [ -d "$WINEPREFIX" ]; then
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  rm -rf "$WINEPREFIX"
fi
trap 'wineserver -k >/dev/null 2>&1 || true; stop_display' EXIT
# The display comes first: Wine's desktop process keeps the display it was started with.
[ "$interactive" = 1 ] || start_display
echo "making the demo prefix $WINEPREFIX..."
"$root/scripts/wine-prefix.sh" "$WINEPREFIX"
warm_prefix
echo "installing the sample product${install_flags[*]:+ (${install_flags[*]})}..."
"$root/scripts/install-sample-product.sh" "$WINEPREFIX" ${install_flags[@]+"${install_flags[@]}"} >/dev/null

log="$build_root/demo-removal-tool.log"
"$WINE" "$tool" </dev/null >"$log" 2>&1 &
pid=$!
if [ "$interactive" = 1 ]; then
  echo "the removal tool is open on your display ($DISPLAY); it ends with its close button and \"Yes\"."
  [ "$variant" != restart-question ] ||
    echo "answer \"No\" to the restart question: a restart ends every program of the demo prefix."
  status=0
  wait "$pid" || status=$?
  echo "the removal tool ended with exit code $status"
  exit 0
fi

driven=0
python3 "$root/scripts/drive-removal-tool.py" "$shots" --expect "$variant" --pid "$pid" || driven=$?
status=0
if [ "$driven" = 0 ]; then
  wait "$pid" || status=$?
fi
echo "screenshots: $shots"
if [ "$driven" != 0 ]; then
  echo "demo: the run did not go as expected (see $shots/failure.png and $log)" >&2
  exit 1
fi
echo "the removal tool ended with exit code $status"
[ "$status" = 0 ] || { echo "demo: the removal tool did not end cleanly (see $log)" >&2; exit 1; }
