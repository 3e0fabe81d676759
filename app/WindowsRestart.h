#pragma once

#include <windows.h>

// The one call that restarts Windows (ExitWindowsEx). The program links the real
// call (WindowsRestart.cpp); test programs link a stand-in in its place, so that no
// test can ever restart the machine.
BOOL RequestWindowsRestart(UINT flags, DWORD reason);
