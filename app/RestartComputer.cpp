/*
 * Restarts Windows in two steps that must come in this order: first the shutdown privilege is
 * enabled in the process token, and only then is the restart requested.
 */
#include "app/RestartComputer.h"

#include "app/WindowsRestart.h"
#include "system/UniqueHandle.h"

#include <windows.h>

namespace {

bool EnableShutdownPrivilege()
{
    Common::KernelHandle token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, token.Receive()))
        return false;
    TOKEN_PRIVILEGES privileges = {};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    if (!LookupPrivilegeValueW(nullptr, L"SeShutdownPrivilege", &privileges.Privileges[0].Luid))
        return false;
    // Success can still mean the privilege was not granted (ERROR_NOT_ALL_ASSIGNED).
    SetLastError(ERROR_SUCCESS);
    return AdjustTokenPrivileges(token.Get(), FALSE, &privileges, 0, nullptr, nullptr) &&
           GetLastError() == ERROR_SUCCESS;
}

}  // namespace

bool RestartComputer()
{
    return EnableShutdownPrivilege() && RequestWindowsRestart(EWX_REBOOT | EWX_FORCEIFHUNG, 0) != FALSE;
}
