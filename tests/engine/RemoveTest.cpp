/*
 * Drives a product finder through Find and then Remove for single products, checking the progress
 * texts, the completion callback, the removed flag and the failure map it reports. Each test first
 * sets up real traces on the machine: files under the product's AppData folders, a Windows
 * Installer package with an Uninstall key, or rewritten install locations. The Removal helper
 * records every callback into fields, so the assertions run after Remove returns. Tests that leave
 * locked or read-only files behind clear the pending-deletion list and force-remove their folders
 * at the end, so later tests start clean.
 */
#include "engine/CreateProductFinder.h"
#include "engine/ProductCatalogue.h"
#include "engine/ProductPaths.h"
#include "system/WindowsInstaller.h"
#include "system/Wow64.h"

#include "MsiPackage.h"
#include "PendingDeletions.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace RemovalTool;

namespace {

void CreateFileAt(const std::wstring& path)
{
    // The parent folders are created first because ofstream does not create directories; the
    // single byte keeps the file from being empty.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(std::filesystem::path(path)) << "x";
}

bool Exists(const std::wstring& path)
{
    // Works for folders as well as files, since any existing path has attributes.
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::wstring SpecialFolder(int csidl)
{
    wchar_t buffer[MAX_PATH] = {};
    SHGetSpecialFolderPathW(nullptr, buffer, csidl, FALSE);
    return buffer;
}

// A finder's Find and Remove with every callback recorded.
struct Removal {
    // The callbacks capture this, so a Removal must not be copied or moved while its finder can
    // still call them.
    explicit Removal(ProductID id)
        : finder(CreateProductFinder(
              id, [this](const std::wstring& text) { states.push_back(text); },
              [this](bool removed, FailureMap& map) {
                  // Counting calls lets tests check that completion fires exactly once, or never
                  // when Remove throws.
                  ++completions;
                  removedFlag = removed;
                  // The map is copied out because the finder hands it over by reference.
                  failures = map;
              }))
    {
    }

    ProductFinderRef finder;
    std::vector<std::wstring> states;
    int completions = 0;
    bool removedFlag = false;
    FailureMap failures;
};

void ForceRemove(const std::wstring& folder)
{
    std::error_code ignored;
    // Every entry is reset to normal attributes first, so a read-only file a test left behind does
    // not stop remove_all; errors go into the error_code, so cleanup never fails a test.
    for (auto& entry : std::filesystem::recursive_directory_iterator(folder, ignored))
        SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
    std::filesystem::remove_all(folder, ignored);
}

}  // namespace

TEST(Remove, WithoutModulesRunsEveryStepAndCompletesOnce)
{
    Removal removal(PdfOstrel4);
    // Built from the same catalogue entry the finder is created for, so the test and the finder
    // agree on the folder paths.
    const ProductPaths paths(ProductCatalogue[PdfOstrel4]);
    // The file sits in a subfolder, so removal has to delete a folder that is not empty.
    CreateFileAt(paths.AppDataFolder() + L"profile\\settings.ini");
    removal.finder->Find();
    removal.finder->Remove();
    // No uninstall texts appear because this test installs no module, so only the search and
    // removal steps report.
    EXPECT_EQ((std::vector<std::wstring>{L"Searching in file system...", L"Searching in registry...",
                                         L"Removing files...", L"Removing registry keys..."}),
              removal.states);
    EXPECT_EQ(1, removal.completions);
    EXPECT_TRUE(removal.removedFlag);
    EXPECT_TRUE(removal.failures.empty());
    // The whole folder must be gone, not just the file in it.
    EXPECT_FALSE(Exists(paths.AppDataFolder()));
}

TEST(Remove, LockedAndReadOnlyFilesAreRecordedWithTheirCodes)
{
    const ProductPaths paths(ProductCatalogue[PdfOstrel4]);
    const std::wstring readOnly = paths.AppDataFolder() + L"readonly.dat";
    const std::wstring locked = paths.CommonAppDataFolder() + L"locked.log";
    CreateFileAt(readOnly);
    CreateFileAt(locked);
    SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY);
    // Opened with read sharing only, so any delete request fails while this handle is held.
    HANDLE held = CreateFileW(locked.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    // Cleared before the run so the later check sees only the entries this removal scheduled.
    Fixtures::ClearPendingDeletions();

    Removal removal(PdfOstrel4);
    removal.finder->Find();
    removal.finder->Remove();
    // The handle is released only after Remove, so the lock lasts through the whole removal.
    CloseHandle(held);

    // Each folder is listed next to its failed file, because that file is still inside it and
    // keeps the folder from being deleted; the locked file and the read-only file fail with
    // different codes.
    const FailureMap expected = {
        {paths.CommonAppDataFolder(), 145},
        {locked, 32},
        {paths.AppDataFolder(), 145},
        {readOnly, 5},
    };
    EXPECT_EQ(expected, removal.failures);
    // Only the access-denied file waits for the restart.
    EXPECT_EQ(std::vector<std::wstring>{readOnly}, Fixtures::PendingDeletions());
    // Clears the schedule and deletes both folders so the read-only file does not leak into later
    // tests.
    Fixtures::ClearPendingDeletions();
    ForceRemove(paths.AppDataFolder());
    ForceRemove(paths.CommonAppDataFolder());
}

TEST(Remove, FailingUninstallThrowsItsExitCodeAndStopsThere)
{
    Fixtures::MsiPackage package(L"engine-failing-main");
    ASSERT_EQ(0u, package.Install());
    const ProductInfo& product = ProductCatalogue[MorvelEnhanced];
    HKEY key = nullptr;
    // A bare Uninstall key is created so the test can later see that the step deleting it never
    // ran.
    RegCreateKeyExW(HKEY_LOCAL_MACHINE, product.UninstallKey.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
    RegCloseKey(key);

    Removal removal(MorvelEnhanced);
    removal.finder->Find();
    try {
        removal.finder->Remove();
        ADD_FAILURE() << "Remove did not throw";
    } catch (UninstallErrorCode code) {
        EXPECT_EQ(1603u, code);
    }
    // A throw means the completion callback is never reached.
    EXPECT_EQ(0, removal.completions);
    // The last progress text names the module whose uninstall failed, which shows the run stopped
    // there.
    EXPECT_EQ(L"Uninstalling: Main module", removal.states.back());
    EXPECT_TRUE(package.IsInstalled());
    // Nothing after the uninstall loop ran: the Uninstall key is still there.
    EXPECT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_LOCAL_MACHINE, product.UninstallKey.c_str(), 0, KEY_READ, &key));
    RegCloseKey(key);
    // The key and the package are cleaned up by hand because Remove never got to them.
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, product.UninstallKey.c_str());
    package.Uninstall(true);
}

TEST(Remove, HostileInstallLocationsAreRefusedAndLeftAlone)
{
    Fixtures::MsiPackage main(L"engine-hostile-main"), x64(L"engine-hostile-x64");
    ASSERT_EQ(0u, main.Install());
    ASSERT_EQ(0u, x64.Install());

    // What Windows Installer reports as the install location, made hostile.
    const std::wstring programFiles32 = SpecialFolder(Common::Is64BitWindows() ? CSIDL_PROGRAM_FILESX86
                                                                               : CSIDL_PROGRAM_FILES);
    wchar_t buffer[MAX_PATH] = {};
    // ProgramW6432 holds the 64-bit Program Files path; it is required below, hence the assert on
    // empty.
    GetEnvironmentVariableW(L"ProgramW6432", buffer, MAX_PATH);
    const std::wstring programFiles64 = buffer;
    ASSERT_FALSE(programFiles64.empty());
    const struct {
        Fixtures::MsiPackage* package;
        std::wstring location;
    } hostile[] = {{&main, programFiles32 + L"\\"}, {&x64, programFiles64}};
    for (const auto& h : hostile) {
        // InstallLocation is rewritten in the machine's per-product installer record, opened
        // through the 64-bit view so a 32-bit test reaches the same key.
        const std::wstring key = L"Software\\Microsoft\\Windows\\CurrentVersion\\Installer\\UserData\\S-1-5-18\\Products\\" +
                                 Common::PackGuid(h.package->ProductCode()) + L"\\InstallProperties";
        HKEY properties = nullptr;
        ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_SET_VALUE | KEY_WOW64_64KEY,
                                               &properties));
        RegSetValueExW(properties, L"InstallLocation", 0, REG_SZ, reinterpret_cast<const BYTE*>(h.location.c_str()),
                       static_cast<DWORD>((h.location.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(properties);
        // Confirms that the related-product lookup by upgrade code returns the hostile path before
        // the finder runs.
        ASSERT_EQ(h.location, Common::GetRelatedProductInstallLocation(h.package->UpgradeCode()));
    }
    // A file directly in the 32-bit Program Files root must survive, which proves that root was
    // not deleted.
    const std::wstring sentinel = programFiles32 + L"\\RemovalToolSentinel\\keep.txt";
    CreateFileAt(sentinel);

    Removal removal(PdfCanto2016);
    removal.finder->Find();
    removal.finder->Remove();

    // Both locations are refused with the same code and reported with a trailing backslash, even
    // the 64-bit one that was stored without it; the uninstalls themselves still go ahead.
    EXPECT_EQ((FailureMap{{programFiles32 + L"\\", 87}, {programFiles64 + L"\\", 87}}), removal.failures);
    EXPECT_TRUE(Exists(sentinel));
    // Common Files stands for the 64-bit root's contents and must still be there.
    EXPECT_TRUE(Exists(programFiles64 + L"\\Common Files"));
    EXPECT_FALSE(main.IsInstalled());
    EXPECT_FALSE(x64.IsInstalled());
    ForceRemove(programFiles32 + L"\\RemovalToolSentinel");
}
