#include "engine/RemoveSteps.h"
#include "engine/SafeFolder.h"

#include "PendingDeletions.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <string>
#include <vector>

using namespace RemovalTool;

namespace {

std::wstring SpecialFolder(int csidl)
{
    wchar_t buffer[MAX_PATH] = {};
    SHGetSpecialFolderPathW(nullptr, buffer, csidl, FALSE);
    return buffer;
}

}  // namespace

TEST(SafeFolder, RefusesRootsShallowNetworkAndSpecialFolders)
{
    const std::wstring programFiles = WithTrailingBackslash(SpecialFolder(CSIDL_PROGRAM_FILES));
    const std::wstring windows = WithTrailingBackslash(SpecialFolder(CSIDL_WINDOWS));
    const std::wstring appData = WithTrailingBackslash(SpecialFolder(CSIDL_APPDATA));
    const struct {
        std::wstring folder;
        bool safe;
    } cases[] = {
        {L"", false},
        {L"C:\\", false},
        {L"C:\\Tools\\", false},
        {L"\\\\server\\share\\Product\\Folder\\", false},
        {L"Product\\Folder\\", false},
        {L"C:\\Tools\\..\\Windows\\", false},
        {L"C:\\Tools\\Quillmere\\", true},
        {programFiles, false},
        {programFiles + L"Quillmere Desktop\\", true},
        {windows, false},
        {windows + L"System32\\", false},
        {appData, false},
        {WithTrailingBackslash(SpecialFolder(CSIDL_PROFILE)), false},
        {WithTrailingBackslash(SpecialFolder(CSIDL_COMMON_PROGRAMS)), false},
        {WithTrailingBackslash(SpecialFolder(CSIDL_COMMON_APPDATA)), false},
        {appData + L"Quillmere Desktop\\", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.safe, IsSafeFolderToDelete(c.folder)) << c.folder.c_str();
}

TEST(SafeFolder, ParentOfASpecialFolderIsRefusedInAnyLetterCase)
{
    std::wstring appData = SpecialFolder(CSIDL_APPDATA);  // ...\AppData\Roaming
    const std::wstring parent = appData.substr(0, appData.rfind(L'\\') + 1);
    EXPECT_FALSE(IsSafeFolderToDelete(parent));
    std::wstring upper = parent;
    CharUpperBuffW(&upper[0], static_cast<DWORD>(upper.size()));
    EXPECT_FALSE(IsSafeFolderToDelete(upper));
}

TEST(InstallLocation, RefusedFolderIsRecordedWithCode87AndLeftAlone)
{
    const std::wstring programFiles = SpecialFolder(CSIDL_PROGRAM_FILES);  // without its "\"
    FailureMap failures;
    DeleteInstallLocation(programFiles, failures);
    EXPECT_EQ((FailureMap{{programFiles + L"\\", 87ul}}), failures);
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(programFiles.c_str()));
    failures.clear();
    DeleteInstallLocation(L"", failures);
    EXPECT_TRUE(failures.empty());
}

TEST(Uninstall, RestartExitCodesCountAsSuccess)
{
    const struct {
        unsigned long code;
        bool success;
    } cases[] = {{0, true}, {3010, true}, {1641, true}, {1612, false}, {1603, false}, {1605, false}, {5, false}};
    for (const auto& c : cases)
        EXPECT_EQ(c.success, IsUninstallSuccess(c.code)) << c.code;
}

TEST(RestartScheduling, AccessDeniedPathsGoContentsFirstFoldersWithoutBackslash)
{
    Fixtures::ClearPendingDeletions();
    const FailureMap failures = {
        {L"C:\\RemovalToolRestart\\", 5},
        {L"C:\\RemovalToolRestart\\a.txt", 5},
        {L"C:\\RemovalToolRestart\\Sub\\", 145},
        {L"C:\\RemovalToolRestart\\Sub\\b.txt", 32},
        {L"C:\\RemovalToolRestart\\z.txt", 5},
    };
    ScheduleDeletionAtRestart(failures);
    const std::vector<std::wstring> expected = {
        L"C:\\RemovalToolRestart\\z.txt",
        L"C:\\RemovalToolRestart\\a.txt",
        L"C:\\RemovalToolRestart",
    };
    EXPECT_EQ(expected, Fixtures::PendingDeletions());
    Fixtures::ClearPendingDeletions();
}
