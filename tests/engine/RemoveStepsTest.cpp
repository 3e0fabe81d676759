/*
 * Tests single removal steps: the folder-safety judgement of IsSafeFolderToDelete and
 * SafeFolderJudge against roots, special folders and many spellings of them,
 * DeleteInstallLocation's record of a refused folder, which msiexec exit codes count as success,
 * and the scheduling of failed deletions for a restart. Expected values come from the shell folder
 * APIs, from a temporary profile-list entry for another user and, under Wine, from a second drive
 * reaching the same folders.
 */
#include "engine/RemoveSteps.h"
#include "engine/SafeFolder.h"

#include "PendingDeletions.h"
#include "TempFolder.h"
#include "TempRegistry.h"
#include "engine/ProductPaths.h"
#include "system/UniqueHandle.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <string>
#include <vector>

using namespace RemovalTool;

namespace {

std::wstring SpecialFolder(int csidl)
{
    wchar_t buffer[MAX_PATH] = {};
    // Creation is off (FALSE), and on failure the buffer stays zeroed, so a missing folder yields
    // "".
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
    // Cutting after the last backslash keeps it, so for example "C:\Users\me\AppData\Roaming"
    // gives "C:\Users\me\AppData\", a folder that holds special folders without being one.
    const std::wstring parent = appData.substr(0, appData.rfind(L'\\') + 1);
    EXPECT_FALSE(IsSafeFolderToDelete(parent));
    std::wstring upper = parent;
    // CharUpperBuffW upper-cases in place, so the refusal must not depend on letter case.
    CharUpperBuffW(&upper[0], static_cast<DWORD>(upper.size()));
    EXPECT_FALSE(IsSafeFolderToDelete(upper));
}

std::wstring KnownFolder(REFKNOWNFOLDERID id)
{
    PWSTR path = nullptr;
    std::wstring text;
    // KF_FLAG_DONT_VERIFY returns the path without checking that the folder exists; CoTaskMemFree
    // is called in every case and accepts a null pointer.
    if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DONT_VERIFY, nullptr, &path)))
        text = path;
    CoTaskMemFree(path);
    return text;
}

std::wstring ShortPath(const std::wstring& path)
{
    wchar_t buffer[MAX_PATH] = {};
    const DWORD length = GetShortPathNameW(path.c_str(), buffer, MAX_PATH);
    // A return of 0 (failure) or of MAX_PATH or more (the size the buffer would need) falls back
    // to the long path, so the case still tests a valid spelling where short names are off.
    return length > 0 && length < MAX_PATH ? buffer : path;
}

// Every name of the path followed by a dot: Windows strips it again.
std::wstring DotAfterEveryName(const std::wstring& path)
{
    std::wstring dotted;
    for (std::size_t i = 0; i < path.size(); ++i) {
        // The check i > 2 skips the backslash right after the drive, so "C:\Users\Public" becomes
        // "C:\Users.\Public.".
        if (path[i] == L'\\' && i > 2)
            dotted += L'.';
        dotted += path[i];
    }
    return dotted + L".";
}

// Another profile on this machine, as the profile list names it.
class OtherProfile {
public:
    OtherProfile()
        : m_folder(Fixtures::TestFolderRoot() + L"Profiles\\Somebody")
    {
        // m_entry is constructed before this body runs, so the key already exists;
        // ProfileImagePath is then written as REG_EXPAND_SZ, with a size that includes the
        // terminating null.
        m_entry.Add(L"");
        Common::RegistryKey key;
        RegOpenKeyExW(HKEY_LOCAL_MACHINE, m_entry.Path().c_str(), 0, KEY_SET_VALUE | KEY_WOW64_64KEY, key.Receive());
        RegSetValueExW(key.Get(), L"ProfileImagePath", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(m_folder.c_str()),
                       static_cast<DWORD>((m_folder.size() + 1) * sizeof(wchar_t)));
    }

    const std::wstring& Folder() const { return m_folder; }

private:
    std::wstring m_folder;
    // The key is removed again when this object is destroyed, so the fake profile lasts only as
    // long as the test's OtherProfile.
    Fixtures::TempRegistryKey m_entry{HKEY_LOCAL_MACHINE,
                                      L"Software\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList\\S-1-5-21-"
                                      L"RemovalToolTests",
                                      KEY_WOW64_64KEY};
};

// The path under which Wine's Z: drive (the Unix root) reaches a folder; "" when
// there is no such drive.
std::wstring ThroughUnixRoot(const std::wstring& path)
{
    typedef char*(CDECL * UnixName)(const wchar_t*);
    const auto unixName = reinterpret_cast<UnixName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    // wine_get_unix_file_name is exported only by Wine's kernel32, so on Windows the lookup fails
    // and "" is returned, as it is when there is no Z: drive.
    if (!unixName || GetFileAttributesW(L"Z:\\") == INVALID_FILE_ATTRIBUTES)
        return std::wstring();
    char* name = unixName(path.c_str());
    if (!name)
        return std::wstring();
    std::wstring alias = L"Z:";
    // Each byte of the Unix name is widened on its own, and each "/" becomes "\"; the name is then
    // freed from the process heap with HeapFree.
    for (const char* c = name; *c; ++c)
        alias += *c == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(*c));
    HeapFree(GetProcessHeap(), 0, name);
    // Wine names drive C: through the prefix's link "dosdevices\c:"; its folder is "drive_c".
    const std::wstring link = L"\\dosdevices\\c:\\";
    const std::size_t at = alias.find(link);
    if (at != std::wstring::npos)
        alias.replace(at, link.size(), L"\\drive_c\\");
    // A colon left past the drive letter means another dosdevices link remains in the path, and
    // the alias is dropped.
    return alias.find(L':', 2) == std::wstring::npos ? alias : std::wstring();
}

// The folder an install location names is judged as Windows opens it, so every
// spelling of a kept folder is refused, and a product folder stays deletable
// however it is spelt.
TEST(SafeFolder, JudgesTheFolderWindowsOpensForEverySpelling)
{
    const std::wstring windows = SpecialFolder(CSIDL_WINDOWS);
    const std::wstring publicFolder = KnownFolder(FOLDERID_Public);
    const std::wstring commonFiles = SpecialFolder(CSIDL_PROGRAM_FILES_COMMON);
    const std::wstring programData = SpecialFolder(CSIDL_COMMON_APPDATA);
    const std::wstring profile = SpecialFolder(CSIDL_PROFILE);
    // The users' folder is taken as the profile's parent, found by cutting at the last backslash.
    const std::wstring users = profile.substr(0, profile.rfind(L'\\'));
    const std::wstring programFiles32 = SpecialFolder(CSIDL_PROGRAM_FILESX86);
    Fixtures::TempFolder product(L"SafeFolderProduct");
    ASSERT_TRUE(product.AddFolder(L"Quillmere\\Desktop"));
    const OtherProfile other;

    const struct {
        std::wstring location;
        bool safe;
    } cases[] = {
        // Trailing dots and blanks, other separators, "." and ".." levels.
        {windows + L".\\System32", false},
        {DotAfterEveryName(publicFolder), false},
        {DotAfterEveryName(windows) + L"\\Temp\\Product", false},
        {publicFolder + L"/Desktop", false},
        {publicFolder + L"\\Desktop\\", false},
        {publicFolder + L"\\\\Desktop", false},
        {publicFolder + L"\\Desktop\\.\\", false},
        {publicFolder + L"\\Desktop\\Sub\\..", false},
        {SpecialFolder(CSIDL_PROGRAM_FILES) + L" ", false},
        // Short names.
        {ShortPath(commonFiles), false},
        {ShortPath(programData + L"\\Microsoft"), false},
        // Known folders of this user and of the public profile, and parents of them.
        {SpecialFolder(CSIDL_PERSONAL), false},
        {SpecialFolder(CSIDL_COMMON_DOCUMENTS), false},
        {SpecialFolder(CSIDL_FONTS), false},
        {KnownFolder(FOLDERID_Downloads), false},
        {SpecialFolder(CSIDL_MYMUSIC), false},
        {SpecialFolder(CSIDL_TEMPLATES), false},
        {programData + L"\\Microsoft\\Windows", false},
        // Both Program Files views and their Common Files.
        {programFiles32, false},
        {RemovalTool::RemoveX86Marker(programFiles32), false},
        {RemovalTool::RemoveX86Marker(SpecialFolder(CSIDL_PROGRAM_FILES_COMMONX86)), false},
        // The users' folder, profiles, and another profile's known folders.
        {users, false},
        {profile, false},
        {users + L"\\Somebody Else", false},
        {other.Folder(), false},
        {other.Folder() + SpecialFolder(CSIDL_PERSONAL).substr(profile.size()), false},
        // Device, stream and drive-relative forms are not resolved.
        {L"\\\\?\\" + product.Path() + L"Quillmere", false},
        {L"\\\\.\\" + product.Path() + L"Quillmere", false},
        {product.Path() + L"Quillmere::$INDEX_ALLOCATION", false},
        {product.Path().substr(0, 2) + product.Path().substr(3) + L"Quillmere", false},
        // A product folder, however it is spelt.
        {product.Path() + L"Quillmere\\Desktop", true},
        {product.Path() + L"Quillmere.\\Desktop.", true},
        {product.Path() + L"Quillmere/Desktop/", true},
        {product.Path() + L"Other\\..\\Quillmere\\Desktop", true},
        {programFiles32 + L"\\Quillmere Desktop", true},
    };
    // One judge serves every case, so it must not carry state from one case into the next.
    const SafeFolderJudge judge;
    for (const auto& c : cases)
        EXPECT_EQ(c.safe, judge.IsSafeToDelete(c.location)) << c.location.c_str();
    // The one-off judgement is the same.
    EXPECT_FALSE(IsSafeFolderToDelete(cases[0].location));
    EXPECT_TRUE(IsSafeFolderToDelete(product.Path() + L"Quillmere.\\Desktop."));
}

// Another drive for a kept folder (here Wine's drive of the Unix root) is caught by
// the folder's identity and final path.
TEST(SafeFolder, RefusesAKeptFolderReachedThroughAnotherDrive)
{
    const std::wstring system = ThroughUnixRoot(SpecialFolder(CSIDL_SYSTEM));
    const std::wstring documents = ThroughUnixRoot(SpecialFolder(CSIDL_PERSONAL));
    // Only Wine provides such a drive, so on Windows the test is skipped rather than failed.
    if (system.empty())
        GTEST_SKIP() << "no second drive reaches the system folder";
    ASSERT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(system.c_str()));
    Fixtures::TempFolder product(L"SafeFolderAlias");
    ASSERT_TRUE(product.AddFolder(L"Quillmere\\Desktop"));

    ASSERT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(documents.c_str()));
    const SafeFolderJudge judge;
    EXPECT_FALSE(judge.IsSafeToDelete(system)) << system.c_str();
    EXPECT_FALSE(judge.IsSafeToDelete(system + L"\\drivers")) << system.c_str();
    EXPECT_FALSE(judge.IsSafeToDelete(documents)) << documents.c_str();
    // A product folder reached through the same second drive must still be accepted.
    EXPECT_TRUE(judge.IsSafeToDelete(ThroughUnixRoot(product / L"Quillmere\\Desktop")));
}

TEST(InstallLocation, RefusedFolderIsRecordedWithCode87AndLeftAlone)
{
    const std::wstring programFiles = SpecialFolder(CSIDL_PROGRAM_FILES);  // without its "\"
    FailureMap failures;
    DeleteInstallLocation(programFiles, failures);
    // The refused location is recorded with a trailing backslash added and code 87
    // (ERROR_INVALID_PARAMETER), and the folder itself stays.
    EXPECT_EQ((FailureMap{{programFiles + L"\\", 87ul}}), failures);
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(programFiles.c_str()));
    failures.clear();
    // An empty location records nothing at all.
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
        {L"C:\\RemovalToolRestart\\Dot.\\", 5},
        {L"C:\\RemovalToolRestart\\Dot.\\blank ", 5},
        {L"C:\\RemovalToolRestart\\Sub\\", 145},
        {L"C:\\RemovalToolRestart\\Sub\\b.txt", 32},
        {L"C:\\RemovalToolRestart\\z.txt", 5},
    };
    ScheduleDeletionAtRestart(failures);
    // Names ending in a dot or a blank are scheduled as they are.
    const std::vector<std::wstring> expected = {
        L"C:\\RemovalToolRestart\\z.txt",
        L"C:\\RemovalToolRestart\\a.txt",
        L"C:\\RemovalToolRestart\\Dot.\\blank ",
        L"C:\\RemovalToolRestart\\Dot.",
        L"C:\\RemovalToolRestart",
    };
    // The order is the reverse of the entries' lexical order, so a folder's contents come before
    // the folder itself: Dot.\blank comes before Dot., and the root comes last, with folders
    // scheduled without their trailing backslash.
    EXPECT_EQ(expected, Fixtures::PendingDeletions());
    Fixtures::ClearPendingDeletions();
}
