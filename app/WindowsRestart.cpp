/*
 * Passes the restart request straight to ExitWindowsEx and returns its result unchanged.
 */
#include "app/WindowsRestart.h"

BOOL RequestWindowsRestart(UINT flags, DWORD reason)
{
    return ExitWindowsEx(flags, reason);
}
