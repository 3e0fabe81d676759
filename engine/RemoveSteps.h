#pragma once

#include "system/FailureMap.h"

#include <string>

namespace RemovalTool {

// msiexec's answers that mean the product is gone: 0, and 3010 / 1641 (a restart
// is needed or was started).
bool IsUninstallSuccess(unsigned long exitCode);

// "regsvr32 /u /s" on the DLL when it exists, awaited for a bounded time so that
// its folder is not deleted under it.
void UnregisterUsageReportDll(const std::wstring& dllPath);

void DeleteExistingFile(const std::wstring& path);

// The class key's "AppUserModelID" value (from version code 14 on), its shell
// open and print verbs and the key itself; then the shell hears of the change.
void DeleteShellClassEntries(const std::wstring& classKey, int windowsVersionCode);

// The product's Start-menu shortcuts and then the folder, when it is empty.
void DeleteStartMenuFolder(const std::wstring& folder, const std::wstring& productName);

// Common::DeleteFolderTree on a folder that is named and exists.
void DeleteExistingFolder(const std::wstring& folder, FailureMap& failures, bool clearReadOnly);

// An install location read from Windows Installer: the folder Windows opens for it
// is deleted only when it is a safe folder; a refused location is recorded as it
// reads (with a trailing "\") with code 87 (ERROR_INVALID_PARAMETER).
void DeleteInstallLocation(const std::wstring& location, FailureMap& failures);

// Every path that stayed with code 5 is deleted at the next restart: contents
// before their folders, folders named without their trailing "\". A read-only
// file loses that attribute first, so that the restart can delete it.
void ScheduleDeletionAtRestart(const FailureMap& failures);

}  // namespace RemovalTool
