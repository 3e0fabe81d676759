# Sourced by the scripts that run Wine: picks the loader and quiet settings.
# WINE is the command that runs a Windows program in $WINEPREFIX.
if /usr/lib/wine/wine --version >/dev/null 2>&1; then
  WINE=/usr/bin/wine
  WINE_CAN_RUN_32BIT=1
else
  # The kernel refuses 32-bit code: only Wine's 64-bit half runs.
  WINE=/usr/lib/wine/wine64
  export WINELOADER=/usr/lib/wine/wine64
  WINE_CAN_RUN_32BIT=0
fi
export WINEDEBUG=-all
# winemenubuilder would copy shortcuts and menus into the Linux home: off.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

# The Windows name (Z: drive) of a Linux path, for a program's arguments.
winpath() { echo "Z:$(realpath -m "$1" | sed 's|/|\\|g')"; }
