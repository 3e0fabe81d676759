#!/usr/bin/env bash
# Installs the sample product "Quillmere Desktop" (catalogue product 11) with its decoys
# into a Wine prefix of your choice, so a machine with the product on it can be looked at:
#   install-sample-product.sh PREFIX [remove|check-removed] [--no-packages] [--no-services]
#       [--no-sleepers] [--no-plugins] [--no-decoys] [--failing-module] [--read-only-file]
# "remove" takes off again exactly what the install put there; "check-removed" tells
# each trace of the product left and each decoy gone after a removal (exit code 1 if any).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ $# -ge 1 ] || { sed -n '2,7p' "$0" >&2; exit 2; }
prefix=$(realpath -m "$1"); shift
command=install
if [ "${1:-}" = remove ] || [ "${1:-}" = install ] || [ "${1:-}" = check-removed ]; then
  command=$1; shift
fi

"$root/scripts/setup.sh"
# The fixture programs run as 64-bit Windows programs (this tree also builds where
# 32-bit code cannot run).
"$root/scripts/build.sh" x86_64 >/dev/null
build="${BUILD_ROOT:-$root/build}/x86_64"

"$root/scripts/wine-prefix.sh" "$prefix"
. "$root/scripts/wine-env.sh"
export WINEPREFIX="$prefix"
# Services and sleepers keep running in the prefix after the tool ends; Wine's
# background programs must not hold this shell's output.
wineserver -p >/dev/null 2>&1 || true  # already running for this prefix: fine
"$WINE" cmd /c exit </dev/null >/dev/null 2>&1
"$WINE" "$build/fixtures/sample-product-tool.exe" "$command" "$@" </dev/null
echo "sample product: $command done in $prefix (stop it with: WINEPREFIX=$prefix wineserver -k)"
