// Remove on machines that the other removal tests do not build: restart exit codes,
// a module that stays unremovable after its clean-up, the manager path, an install
// location outside the product's folders, msiexec refused or unstartable, a shared
// Start-menu folder, empty callbacks and the class key's version gate.
#include "RecordedRemoval.h"

#include "engine/ProductCatalogue.h"
#include "engine/ProductPaths.h"
#include "engine/RemoveSteps.h"
#include "system/Services.h"
#include "system/UniqueHandle.h"
#include "system/WindowsInstaller.h"

#include "FixturePrograms.h"
#include "InstallerStandIns.h"
#include "MsiPackage.h"
#include "PendingDeletions.h"
#include "TempRegistry.h"
#include "TestName.h"

#include <gtest/gtest.h>

#include <boost/function.hpp>

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

using namespace RemovalTool;

namespace {

const std::wstring UninstallRoot = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

bool Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void CreateFileAt(const std::wstring& path)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(std::filesystem::path(path)) << "x";
}

void DeleteTree(const std::wstring& folder)
{
    std::error_code ignored;
    for (auto& entry : std::filesystem::recursive_directory_iterator(folder, ignored))
        SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
    std::filesystem::remove_all(folder, ignored);
}

bool Contains(const std::vector<std::wstring>& texts, const std::wstring& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// An Add/Remove Programs entry left by an interrupted run would make msiexec install
// nothing: it goes first.
void InstallFresh(Fixtures::MsiPackage& package)
{
    const std::wstring entry = UninstallRoot + package.ProductCode();
    for (REGSAM view : {REGSAM(KEY_WOW64_32KEY), REGSAM(KEY_WOW64_64KEY)})
        RegDeleteKeyExW(HKEY_LOCAL_MACHINE, entry.c_str(), view, 0);
    ASSERT_EQ(0u, package.Install());
    ASSERT_TRUE(package.IsInstalled());
}

// The product's Uninstall key, made by the test to see whether step 4 ran.
class UninstallKey {
public:
    explicit UninstallKey(ProductID id)
        : m_path(ProductCatalogue[id].UninstallKey)
    {
        Fixtures::CreateRegistryKey(HKEY_LOCAL_MACHINE, m_path);
    }
    ~UninstallKey() { Fixtures::DeleteRegistryKeyTree(HKEY_LOCAL_MACHINE, m_path); }
    bool Exists() const { return Fixtures::RegistryKeyExists(HKEY_LOCAL_MACHINE, m_path); }

private:
    std::wstring m_path;
};

// A running service of the given name on a program of the test's choice ("clean"
// stop); stopped and deleted at the end if still there.
class NamedService {
public:
    NamedService(const std::wstring& name, const std::wstring& program)
        : m_name(name)
    {
        Common::ServiceHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
        Common::ServiceHandle service(CreateServiceW(manager.Get(), name.c_str(), name.c_str(), SERVICE_ALL_ACCESS,
                                                     SERVICE_WIN32_OWN_PROCESS, SERVICE_DEMAND_START,
                                                     SERVICE_ERROR_IGNORE, (L"\"" + program + L"\" clean").c_str(),
                                                     nullptr, nullptr, nullptr, nullptr, nullptr));
        if (!service || !StartServiceW(service.Get(), 0, nullptr))
            return;
        SERVICE_STATUS status = {};
        for (int i = 0; i < 100 && QueryServiceStatus(service.Get(), &status) && status.dwCurrentState != SERVICE_RUNNING;
             ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ~NamedService()
    {
        Common::ServiceHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
        Common::ServiceHandle service(OpenServiceW(manager.Get(), m_name.c_str(), SERVICE_ALL_ACCESS));
        if (!service)
            return;
        SERVICE_STATUS status = {};
        if (ControlService(service.Get(), SERVICE_CONTROL_STOP, &status))
            for (int i = 0; i < 100 && QueryServiceStatus(service.Get(), &status) &&
                            status.dwCurrentState != SERVICE_STOPPED;
                 ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        DeleteService(service.Get());
    }
    DWORD State() const
    {
        Common::ServiceHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT));
        Common::ServiceHandle service(OpenServiceW(manager.Get(), m_name.c_str(), SERVICE_QUERY_STATUS));
        SERVICE_STATUS status = {};
        return service && QueryServiceStatus(service.Get(), &status) ? status.dwCurrentState : 0;
    }

private:
    std::wstring m_name;
};

}  // namespace

// msiexec's 3010 says the module is gone and a restart is needed: Remove goes on.
TEST(RemoveGuards, UninstallAnsweringRestartNeededCountsAsDone)
{
    Fixtures::MsiPackage package(L"guard-reboot");
    ASSERT_TRUE(package.Manifest().RebootOnUninstall);
    ASSERT_NO_FATAL_FAILURE(InstallFresh(package));
    ASSERT_EQ(static_cast<unsigned long>(ERROR_SUCCESS_REBOOT_REQUIRED),
              Common::UninstallRelatedProduct(package.UpgradeCode()));
    ASSERT_NO_FATAL_FAILURE(InstallFresh(package));

    RecordedRemoval removal(TavoPdf6);
    EXPECT_EQ(0u, removal.FindAndRemove());
    EXPECT_FALSE(package.IsInstalled());
    EXPECT_EQ(1, removal.completions);
    EXPECT_TRUE(removal.removed);
    EXPECT_TRUE(removal.failures.empty());
    EXPECT_TRUE(Contains(removal.states, L"Uninstalling: " + ProductCatalogue[TavoPdf6].ModuleNames.at(2)));
    EXPECT_EQ(L"Removing registry keys...", removal.states.back());
}

// Two products under the module's upgrade code, both without a package: the clean-up
// takes the first one's registration, the second try meets the other one, and its
// 1612 ends Remove.
TEST(RemoveGuards, ModuleAnswering1612AgainAfterItsCleanUpIsThrown)
{
    Fixtures::MsiPackage first(L"guard-twice-first"), second(L"guard-twice-second");
    ASSERT_EQ(first.UpgradeCode(), second.UpgradeCode());
    ASSERT_NO_FATAL_FAILURE(InstallFresh(first));
    ASSERT_NO_FATAL_FAILURE(InstallFresh(second));
    const Fixtures::PackageLeftovers firstLeftovers(first), secondLeftovers(second);
    ASSERT_TRUE(first.DeleteCachedAndSourcePackages());
    ASSERT_TRUE(second.DeleteCachedAndSourcePackages());
    const UninstallKey uninstallKey(PdfOstrel2);

    RecordedRemoval removal(PdfOstrel2);
    EXPECT_EQ(static_cast<unsigned long>(ERROR_INSTALL_SOURCE_ABSENT), removal.FindAndRemove());

    const std::wstring name = ProductCatalogue[PdfOstrel2].ModuleNames.at(3);
    const std::vector<std::wstring> tail = {L"Uninstalling: " + name, L"Stopping services...",
                                            L"Removing component's references for " + name};
    ASSERT_GE(removal.states.size(), tail.size());
    EXPECT_EQ(tail, std::vector<std::wstring>(removal.states.end() - 3, removal.states.end()));
    EXPECT_EQ(0, removal.completions);
    EXPECT_TRUE(uninstallKey.Exists());  // nothing after the uninstall loop ran
    // Exactly one of the two lost its registration; the other is still installed.
    EXPECT_NE(first.IsInstalled(), second.IsInstalled());
}

// The manager module of product 10 (its display name is the product's manager name).
class ManagerPath : public ::testing::Test {
protected:
    ManagerPath()
        : product(ProductCatalogue[TavoPdfDesktop])
        , managerFolder(ProductPaths(product).ManagerDataFolder())
        , managerExe(managerFolder + product.ManagerName + L"\\" + product.ManagerName + L".exe")
    {
    }

    void SetUp() override
    {
        ASSERT_FALSE(managerFolder.empty());
        ASSERT_EQ(product.ManagerName, product.ModuleNames.at(22));
        std::error_code ignored;
        std::filesystem::create_directories(std::filesystem::path(managerExe).parent_path(), ignored);
        ASSERT_TRUE(CopyFileW(Fixtures::ServiceProgramPath().c_str(), managerExe.c_str(), FALSE));
        CreateFileAt(managerFolder + L"Settings.ini");
        service.reset(new NamedService(product.ManagerName, managerExe));
        ASSERT_EQ(static_cast<DWORD>(SERVICE_RUNNING), service->State());
        ASSERT_NO_FATAL_FAILURE(InstallFresh(manager));
        leftovers.reset(new Fixtures::PackageLeftovers(manager));
    }

    void TearDown() override
    {
        leftovers.reset();
        service.reset();
        DeleteTree(managerFolder);
        RemoveDirectoryW(std::filesystem::path(managerFolder).parent_path().parent_path().c_str());
    }

    // The packed codes of the components that the manager module shares.
    std::vector<std::wstring> SharedComponents() const
    {
        std::vector<std::wstring> packed;
        for (const std::wstring& code : manager.Manifest().SharedComponents)
            packed.push_back(Common::PackGuid(code));
        return packed;
    }

    const ProductInfo& product;
    const std::wstring managerFolder;
    const std::wstring managerExe;
    Fixtures::MsiPackage manager{L"guard-manager"};
    std::unique_ptr<NamedService> service;
    std::unique_ptr<Fixtures::PackageLeftovers> leftovers;
};

// No other product uses the manager's components: its service is stopped and
// unregistered and its data folder deleted before its uninstall.
TEST_F(ManagerPath, UnsharedManagerLosesServiceAndDataFolder)
{
    RecordedRemoval removal(TavoPdfDesktop);
    EXPECT_EQ(0u, removal.FindAndRemove());

    EXPECT_EQ(1, removal.completions);
    EXPECT_TRUE(removal.failures.empty()) << removal.failures.begin()->first.c_str();
    EXPECT_TRUE(Contains(removal.states, L"Uninstalling: " + product.ManagerName));
    EXPECT_FALSE(Common::ServiceExists(product.ManagerName.c_str()));
    EXPECT_FALSE(Exists(managerFolder));
    EXPECT_FALSE(manager.IsInstalled());
    EXPECT_TRUE(Common::GetProductComponents(manager.ProductCode()).empty());
}

// A neighbour still uses one of the manager's components: the service keeps running,
// and with it the data folder stays, also in the folder step; the neighbour keeps
// its registration of the shared component.
TEST_F(ManagerPath, SharedManagerKeepsServiceAndDataFolder)
{
    Fixtures::MsiPackage neighbour(L"guard-manager-neighbour");
    ASSERT_NO_FATAL_FAILURE(InstallFresh(neighbour));

    RecordedRemoval removal(TavoPdfDesktop);
    EXPECT_EQ(0u, removal.FindAndRemove());

    EXPECT_EQ(1, removal.completions);
    EXPECT_TRUE(removal.failures.empty()) << removal.failures.begin()->first.c_str();
    EXPECT_EQ(static_cast<DWORD>(SERVICE_RUNNING), service->State());
    EXPECT_TRUE(Exists(managerExe));
    EXPECT_TRUE(Exists(managerFolder + L"Settings.ini"));
    EXPECT_FALSE(manager.IsInstalled());
    EXPECT_TRUE(neighbour.IsInstalled());
    const std::vector<std::wstring> ofNeighbour = Common::GetProductComponents(neighbour.ProductCode());
    for (const std::wstring& shared : SharedComponents())
        EXPECT_TRUE(Contains(ofNeighbour, shared)) << shared.c_str();
}

// A main module installed outside the product's folders, at a safe place, holding a
// file of its own: Remove deletes that folder, also when Windows Installer gives the
// location without its trailing "\".
TEST(RemoveGuards, SafeInstallLocationOutsideTheProductFoldersIsDeleted)
{
    for (bool trailingBackslash : {true, false}) {
        SCOPED_TRACE(trailingBackslash ? "as published" : "without its trailing backslash");
        Fixtures::MsiPackage main(L"guard-relocated-main");
        ASSERT_TRUE(main.Manifest().InstallLocation);
        ASSERT_NO_FATAL_FAILURE(InstallFresh(main));
        const std::wstring published = Common::GetRelatedProductInstallLocation(main.UpgradeCode());
        const std::wstring folder =
            Fixtures::ProgramFilesFolder(main.Manifest().Arch) + L"\\" + main.Manifest().InstallDir + L"\\";
        ASSERT_EQ(0, lstrcmpiW(folder.c_str(), published.c_str())) << published.c_str();
        if (!trailingBackslash) {
            const std::wstring key = L"Software\\Microsoft\\Windows\\CurrentVersion\\Installer\\UserData\\S-1-5-18\\"
                                     L"Products\\" +
                                     Common::PackGuid(main.ProductCode()) + L"\\InstallProperties";
            const std::wstring location = folder.substr(0, folder.size() - 1);
            Common::RegistryKey properties;
            ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0,
                                                   KEY_SET_VALUE | KEY_WOW64_64KEY, properties.Receive()));
            RegSetValueExW(properties.Get(), L"InstallLocation", 0, REG_SZ,
                           reinterpret_cast<const BYTE*>(location.c_str()),
                           static_cast<DWORD>((location.size() + 1) * sizeof(wchar_t)));
            ASSERT_EQ(location, Common::GetRelatedProductInstallLocation(main.UpgradeCode()));
        }
        CreateFileAt(folder + L"Notes\\user-notes.txt");  // not the package's: msiexec leaves it

        RecordedRemoval removal(PdfOstrel3);
        EXPECT_EQ(0u, removal.FindAndRemove());
        EXPECT_EQ(1, removal.completions);
        EXPECT_TRUE(removal.failures.empty()) << removal.failures.begin()->first.c_str();
        EXPECT_FALSE(main.IsInstalled());
        EXPECT_FALSE(Exists(folder));
        DeleteTree(folder);
    }
}

// msiexec is never given a product code that is not a braced GUID (87), and an
// uninstall that cannot start is an error, never a success.
TEST(RemoveGuards, RefusedOrUnstartableUninstallIsThrownAndStopsRemove)
{
    const std::wstring upgradeCode = ProductCatalogue[TavoPdf5].UpgradeCodes.at(0);
    // 32 characters that Windows Installer unpacks into a "product code" with quotes
    // and a switch of msiexec's in it.
    std::wstring hostile = L"\" /i C:\\x.msi \" ";
    hostile.resize(32, L'B');
    const struct {
        const char* what;
        std::wstring registeredName;  // what Windows Installer unpacks as the product code
        unsigned long thrown;
    } cases[] = {
        {"not a product code", hostile, ERROR_INVALID_PARAMETER},
        {"msiexec cannot start", Common::PackGuid(L"{C3A7D2E1-5B64-4F08-9A1E-7D2C6B3F4A95}"), ERROR_SHARING_VIOLATION},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(32u, c.registeredName.size());
        const Fixtures::MsiexecUnstartable noMsiexec;
        const Fixtures::RelatedProductEntry related(upgradeCode, c.registeredName);
        const UninstallKey uninstallKey(TavoPdf5);

        RecordedRemoval removal(TavoPdf5);
        EXPECT_EQ(c.thrown, removal.FindAndRemove());
        EXPECT_EQ(0, removal.completions);
        EXPECT_EQ(L"Uninstalling: " + ProductCatalogue[TavoPdf5].ModuleNames.at(0), removal.states.back());
        EXPECT_TRUE(uninstallKey.Exists());
    }
}

// The Start-menu folder loses the product's three shortcuts; a file of someone else's
// keeps it, silently.
TEST(RemoveGuards, StartMenuFolderHoldingAnotherFileStays)
{
    const ProductInfo& product = ProductCatalogue[PdfOstrel];
    const std::wstring folder = ProductPaths(product).StartMenuFolder();
    ASSERT_FALSE(folder.empty());
    const std::vector<std::wstring> shortcuts = {folder + product.Name + L".lnk",
                                                 folder + L"Uninstall or Modify " + product.Name + L".lnk",
                                                 folder + L"Uninstall " + product.Name + L".lnk"};
    for (const std::wstring& shortcut : shortcuts)
        CreateFileAt(shortcut);
    const std::wstring other = folder + L"Read me first.txt";
    CreateFileAt(other);

    RecordedRemoval removal(PdfOstrel);
    EXPECT_EQ(0u, removal.FindAndRemove());
    EXPECT_EQ(1, removal.completions);
    EXPECT_TRUE(removal.failures.empty()) << removal.failures.begin()->first.c_str();
    for (const std::wstring& shortcut : shortcuts)
        EXPECT_FALSE(Exists(shortcut)) << shortcut.c_str();
    EXPECT_TRUE(Exists(other));
    DeleteTree(folder);
}

// An empty callback raises boost::bad_function_call where Remove first calls it.
TEST(RemoveGuards, EmptyStateCallbackThrowsAtTheFirstStatusText)
{
    const ProductInfo& product = ProductCatalogue[PdfOstrel];
    const ProductPaths paths(product);
    const std::wstring shortcut = paths.StartMenuFolder() + product.Name + L".lnk";
    const std::wstring data = paths.AppDataFolder() + L"settings.ini";
    CreateFileAt(shortcut);
    CreateFileAt(data);
    const UninstallKey uninstallKey(PdfOstrel);

    ProductFinderRef finder = CreateProductFinder(PdfOstrel, StateCallback(), [](bool, FailureMap&) {});
    EXPECT_THROW(finder->Remove(), boost::bad_function_call);  // at "Removing files..."
    EXPECT_FALSE(uninstallKey.Exists());                       // steps 4 to 9 ran
    EXPECT_FALSE(Exists(shortcut));
    EXPECT_TRUE(Exists(data));                                 // the folders were not reached
    DeleteTree(paths.AppDataFolder());
    DeleteTree(paths.StartMenuFolder());
}

TEST(RemoveGuards, EmptyStateCallbackThrowsBeforeTheFirstUninstall)
{
    Fixtures::MsiPackage package(L"guard-reboot");
    ASSERT_NO_FATAL_FAILURE(InstallFresh(package));
    const UninstallKey uninstallKey(TavoPdf6);

    ProductFinderRef finder = CreateProductFinder(TavoPdf6, StateCallback(), [](bool, FailureMap&) {});
    EXPECT_THROW(finder->Find(), boost::bad_function_call);  // after the module detection
    std::vector<FoundProduct> found;
    finder->GetFoundProducts(found);
    ASSERT_EQ(1u, found.size());
    EXPECT_THROW(finder->Remove(), boost::bad_function_call);  // at "Uninstalling: "
    EXPECT_TRUE(package.IsInstalled());
    EXPECT_TRUE(uninstallKey.Exists());
}

TEST(RemoveGuards, EmptyCompletedCallbackThrowsAfterAllTheWork)
{
    const ProductPaths paths(ProductCatalogue[PdfOstrel]);
    const std::wstring readOnly = paths.AppDataFolder() + L"readonly.dat";
    CreateFileAt(readOnly);
    SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY);
    const UninstallKey uninstallKey(PdfOstrel);
    Fixtures::ClearPendingDeletions();

    std::vector<std::wstring> states;
    ProductFinderRef finder = CreateProductFinder(
        PdfOstrel, [&states](const std::wstring& text) { states.push_back(text); }, CompletedCallback());
    EXPECT_THROW(finder->Remove(), boost::bad_function_call);
    EXPECT_EQ(L"Removing registry keys...", states.empty() ? L"" : states.back());
    EXPECT_FALSE(uninstallKey.Exists());
    // The read-only file stayed (5) and was scheduled for the restart before the throw.
    EXPECT_TRUE(Exists(readOnly));
    EXPECT_EQ(std::vector<std::wstring>{readOnly}, Fixtures::PendingDeletions());
    Fixtures::ClearPendingDeletions();
    DeleteTree(paths.AppDataFolder());
}

// The class key's "AppUserModelID" goes from version code 14 on; Windows Server 2008 R2
// (13) keeps it. The class key is named here with a trailing "\": the registry opens it,
// but the tree deletions refuse such a path, so the key stays and the value's fate
// shows the gate.
TEST(ShellClassEntries, AppUserModelIdIsDeletedFromVersionCode14On)
{
    const std::wstring base = L"RemovalToolTests\\" + Fixtures::TestName();
    const struct {
        int versionCode;
        bool kept;
    } cases[] = {{11, true}, {13, true}, {14, false}, {16, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.versionCode);
        Fixtures::TempRegistryKey classKey(HKEY_CLASSES_ROOT, base);
        ASSERT_TRUE(classKey.Add(L"shell\\open\\command"));
        Common::RegistryKey key;
        ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CLASSES_ROOT, base.c_str(), 0, KEY_SET_VALUE, key.Receive()));
        const wchar_t id[] = L"Fenwyck.QuillmereDesktop";
        ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(key.Get(), L"AppUserModelID", 0, REG_SZ,
                                                reinterpret_cast<const BYTE*>(id), sizeof(id)));
        key.Reset();

        DeleteShellClassEntries(base + L"\\", c.versionCode);

        ASSERT_TRUE(classKey.Has(L""));
        Common::RegistryKey after;
        ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CLASSES_ROOT, base.c_str(), 0, KEY_READ, after.Receive()));
        EXPECT_EQ(c.kept, RegQueryValueExW(after.Get(), L"AppUserModelID", nullptr, nullptr, nullptr, nullptr) ==
                              ERROR_SUCCESS);
    }
    Fixtures::DeleteRegistryKeyTree(HKEY_CLASSES_ROOT, L"RemovalToolTests");
}
