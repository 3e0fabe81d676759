#!/usr/bin/env bash
# Creates (once) and prepares a 64-bit Wine prefix for tests and demos:
#   wine-prefix.sh PREFIX
# The home-folder links into the Linux home are replaced by empty folders before
# anything may delete in the prefix, and window management is switched off.
set -euo pipefail
prefix=$(realpath -m "$1")
here=$(dirname "$(readlink -f "$0")")
. "$here/wine-env.sh"
export WINEPREFIX="$prefix"
mkdir -p "$(dirname "$prefix")"

exec 9>"$prefix.lock"
flock 9
if [ ! -f "$prefix/.prepared" ]; then
  unset WINEARCH
  "$WINE" wineboot --init </dev/null >/dev/null 2>&1 || true
  wineserver -w || true
  [ -d "$prefix/drive_c/windows" ] || { echo "wine-prefix: cannot create $prefix" >&2; exit 1; }
  # Cut every link that leads out of the prefix from the user's folders.
  for user_dir in "$prefix"/drive_c/users/*; do
    [ -d "$user_dir" ] || continue
    find "$user_dir" -maxdepth 2 -type l | while read -r link; do
      rm -f "$link"
      mkdir -p "$link"
    done
  done
  "$WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f </dev/null >/dev/null 2>&1
  wineserver -w || true
  touch "$prefix/.prepared"
fi
