#include "engine/RemoveSteps.h"

#include "engine/SafeFolder.h"
#include "system/FolderTree.h"
#include "system/RegistryTree.h"
#include "system/SystemFolder.h"
#include "system/UniqueHandle.h"

#include <windows.h>
#include <shlobj.h>
#include <shlwapi.h>

namespace RemovalTool {
namespace {

const DWORD UsageReportUnregistrationWait = 30000;

bool Exists(const std::wstring& path)
{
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
    if (PathIsRelativeW(dllPath.c_str()) || !Exists(dllPath))
        return;
    std::wstring command = L"\"" + Common::SystemProgramPath(L"regsvr32.exe") + L"\" /u /s \"" + dllPath + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info = {};
    if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
        return;
    Common::KernelHandle process(info.hProcess), thread(info.hThread);
    WaitForSingleObject(process.Get(), UsageReportUnregistrationWait);
}

void DeleteExistingFile(const std::wstring& path)
{
    if (Exists(path))
        DeleteFileW(path.c_str());
}

void DeleteShellClassEntries(const std::wstring& classKey, int windowsVersionCode)
{
    if (windowsVersionCode > 13) {
        Common::RegistryKey key;
        if (RegOpenKeyExW(HKEY_CLASSES_ROOT, classKey.c_str(), 0, KEY_WRITE, key.Receive()) == ERROR_SUCCESS)
            RegDeleteValueW(key.Get(), L"AppUserModelID");
    }
    Common::DeleteShellOpenKey(classKey);
    Common::DeleteShellPrintKey(classKey);
    Common::DeleteRegistryTree(HKEY_CLASSES_ROOT, classKey);
    SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_FLUSHNOWAIT, nullptr, nullptr);
}

void DeleteStartMenuFolder(const std::wstring& folder, const std::wstring& productName)
{
    if (!Exists(folder))
        return;
    DeleteFileW((folder + productName + L".lnk").c_str());
    DeleteFileW((folder + L"Uninstall or Modify " + productName + L".lnk").c_str());
    DeleteFileW((folder + L"Uninstall " + productName + L".lnk").c_str());
    RemoveDirectoryW(folder.c_str());
}

void DeleteExistingFolder(const std::wstring& folder, FailureMap& failures, bool clearReadOnly)
{
    if (Exists(folder))
        Common::DeleteFolderTree(folder, failures, clearReadOnly);
}

void DeleteInstallLocation(const std::wstring& folder, FailureMap& failures)
{
    if (folder.empty())
        return;
    const std::wstring normalised = WithTrailingBackslash(folder);
    if (!IsSafeFolderToDelete(normalised)) {
        failures.insert(std::make_pair(normalised, static_cast<unsigned long>(ERROR_INVALID_PARAMETER)));
        return;
    }
    DeleteExistingFolder(normalised, failures, false);
}

void ScheduleDeletionAtRestart(const FailureMap& failures)
{
    for (auto failure = failures.rbegin(); failure != failures.rend(); ++failure) {
        if (failure->second != ERROR_ACCESS_DENIED)
            continue;
        std::wstring path = failure->first;
        if (path.size() > 3 && path.back() == L'\\')
            path.pop_back();
        // A read-only file would refuse the deletion at restart as it did now.
        const DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
            SetFileAttributesW(path.c_str(), attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
        MoveFileExW(path.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
    }
}

}  // namespace RemovalTool
