/*
 * Works on registry keys through REG_OPTION_OPEN_LINK handles, so a link is opened, tested and
 * deleted as itself. Deletion goes through the handle with NtDeleteKey, and its NTSTATUS is
 * converted to a Win32 error code.
 */
#include "system/RegistryLink.h"

#include <winternl.h>

extern "C" NTSTATUS NTAPI NtDeleteKey(HANDLE key);

namespace Common {

LONG OpenRegistryKeyNoFollow(HKEY root, const std::wstring& subkey, REGSAM access, RegistryKey& key)
{
    return RegOpenKeyExW(root, subkey.c_str(), REG_OPTION_OPEN_LINK, access, key.Receive());
}

bool IsRegistryLink(HKEY key)
{
    DWORD type = REG_NONE;
    const LONG result = RegQueryValueExW(key, L"SymbolicLinkValue", nullptr, &type, nullptr, nullptr);
    // Only the type is asked for; ERROR_MORE_DATA also counts as the value being present.
    return (result == ERROR_SUCCESS || result == ERROR_MORE_DATA) && type == REG_LINK;
}

LONG DeleteOpenRegistryKey(HKEY key)
{
    // RegDeleteKey by name would open through a link and delete its target.
    const NTSTATUS status = NtDeleteKey(key);
    return NT_SUCCESS(status) ? ERROR_SUCCESS : static_cast<LONG>(RtlNtStatusToDosError(status));
}

}  // namespace Common
