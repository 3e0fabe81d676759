/*
 * Single removal steps that ProductFinder::Remove calls in sequence. Most check that their target
 * is named and exists before acting. Folder deletions record failures in the FailureMap, which
 * ScheduleDeletionAtRestart reads last; other steps report no errors.
 */
#include "engine/RemoveSteps.h"

#include "engine/SafeFolder.h"
#include "system/FolderTree.h"
#include "system/PathForms.h"
#include "system/RegistryLink.h"
#include "system/RegistryTree.h"
#include "system/SystemFolder.h"
#include "system/UniqueHandle.h"

#include <windows.h>
#include <shlobj.h>
#include <shlwapi.h>

namespace RemovalTool {
namespace {

// In milliseconds: regsvr32 gets at most 30 seconds before removal continues.
const DWORD UsageReportUnregistrationWait = 30000;

bool Exists(const std::wstring& path)
{
    // An empty path is never handed to PathFileExistsW, so "" counts as missing.
    return !path.empty() && PathFileExistsW(path.c_str());
}

}  // namespace

bool IsUninstallSuccess(unsigned long exitCode)
{
    return exitCode == ERROR_SUCCESS || exitCode == ERROR_SUCCESS_REBOOT_REQUIRED ||
           exitCode == ERROR_SUCCESS_REBOOT_INITIATED;
}

void UnregisterUsageReportDll(const std::wstring& dllPath)
{
    // A relative path, such as one built from an empty common application data folder, is refused
    // before any process starts.
    if (PathIsRelativeW(dllPath.c_str()) || !Exists(dllPath))
        return;
    // The quotes keep paths with blanks whole. CreateProcessW may write into its command line, so
    // the string's own writable buffer is passed.
    std::wstring command = L"\"" + Common::SystemProgramPath(L"regsvr32.exe") + L"\" /u /s \"" + dllPath + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info = {};
    if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
        return;
    Common::KernelHandle process(info.hProcess), thread(info.hThread);
    // The wait's result is not checked. After an exit or the timeout, the handles close when the
    // function returns, and a regsvr32 that timed out keeps running.
    WaitForSingleObject(process.Get(), UsageReportUnregistrationWait);
}

void DeleteExistingFile(const std::wstring& path)
{
    if (Exists(path))
        DeleteFileW(path.c_str());
}

void DeleteShellClassEntries(const std::wstring& classKey, int windowsVersionCode)
{
    // Version codes 14 and above also lose the AppUserModelID value.
    if (windowsVersionCode > 13) {
        // Never through a link: the value would be another class's.
        Common::RegistryKey key;
        if (Common::OpenRegistryKeyNoFollow(HKEY_CLASSES_ROOT, classKey, KEY_WRITE | KEY_QUERY_VALUE, key) ==
                ERROR_SUCCESS &&
            !Common::IsRegistryLink(key.Get()))
            RegDeleteValueW(key.Get(), L"AppUserModelID");
    }
    Common::DeleteShellOpenKey(classKey);
    Common::DeleteShellPrintKey(classKey);
    Common::DeleteRegistryTree(HKEY_CLASSES_ROOT, classKey);
    // SHCNE_ASSOCCHANGED tells the shell that file associations changed; SHCNF_FLUSHNOWAIT sends
    // it without waiting for the shell to handle it.
    SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_FLUSHNOWAIT, nullptr, nullptr);
}

void DeleteStartMenuFolder(const std::wstring& folder, const std::wstring& productName)
{
    if (!Exists(folder))
        return;
    DeleteFileW((folder + productName + L".lnk").c_str());
    DeleteFileW((folder + L"Uninstall or Modify " + productName + L".lnk").c_str());
    DeleteFileW((folder + L"Uninstall " + productName + L".lnk").c_str());
    // RemoveDirectoryW removes only an empty folder, so a folder still holding other files stays.
    RemoveDirectoryW(folder.c_str());
}

void DeleteExistingFolder(const std::wstring& folder, FailureMap& failures, bool clearReadOnly)
{
    if (Exists(folder))
        Common::DeleteFolderTree(folder, failures, clearReadOnly);
}

void DeleteInstallLocation(const std::wstring& location, FailureMap& failures)
{
    if (location.empty())
        return;
    // The safety check runs on the location as read; a refused location is recorded, and nothing
    // is deleted.
    if (!IsSafeFolderToDelete(location)) {
        failures.insert(std::make_pair(WithTrailingBackslash(location), static_cast<unsigned long>(ERROR_INVALID_PARAMETER)));
        return;
    }
    // The folder that was judged, not another spelling of it.
    DeleteExistingFolder(ResolveInstallLocation(location), failures, false);
}

void ScheduleDeletionAtRestart(const FailureMap& failures)
{
    for (auto failure = failures.rbegin(); failure != failures.rend(); ++failure) {
        // Only access-denied failures are scheduled; other codes, such as 87 from refused install
        // locations, stay only in the map.
        if (failure->second != ERROR_ACCESS_DENIED)
            continue;
        std::wstring path = failure->first;
        // The size check keeps a drive root such as "C:\" whole.
        if (path.size() > 3 && path.back() == L'\\')
            path.pop_back();
        // Names ending in a dot or a blank, and long paths, are kept as they are.
        path = Common::ExtendedLengthPath(path);
        // A read-only file would refuse the deletion at restart as it did now.
        const DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
            SetFileAttributesW(path.c_str(), attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
        // A null new name with MOVEFILE_DELAY_UNTIL_REBOOT asks Windows to delete the path at
        // restart; the result is not checked.
        MoveFileExW(path.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
    }
}

}  // namespace RemovalTool
