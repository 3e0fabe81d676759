/*
 * Builds a small Windows Installer registry layout in the 64-bit HKEY_LOCAL_MACHINE view and
 * checks what RemoveInstallerReferences deletes and keeps. Two products share one component key
 * and product A also owns one of its own, so the return value can show whether a listed component
 * was still used by another product. InstallerUserDataOf keeps per-product search state: the SID
 * and UserData key path found by earlier calls. SetUp writes every key before each test and
 * TearDown removes them afterwards, whatever the code under test left behind.
 */
#include "engine/InstallerReferences.h"
#include "engine/InstallerUserData.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

using namespace RemovalTool;

namespace {

// Paths are relative to HKEY_LOCAL_MACHINE.
const std::wstring Installer = L"Software\\Microsoft\\Windows\\CurrentVersion\\Installer";
const std::wstring UserData = Installer + L"\\UserData";

// Packed codes that no package uses.
const std::wstring ProductA = L"0A1B2C3D4E5F60718293A4B5C6D7E8F9";
const std::wstring ProductB = L"F9E8D7C6B5A4938271605F4E3D2C1B0A";
const std::wstring Upgrade = L"11112222333344445555666677778888";
const std::wstring SharedComponent = L"AAAA0000BBBB1111CCCC2222DDDD3333";
const std::wstring OwnComponent = L"EEEE4444FFFF5555AAAA6666BBBB7777";
// UserData subkey under which the fixture puts its components and products.
const std::wstring Sid = L"S-1-5-21-1111-2222-3333-1001";

// KEY_WOW64_64KEY makes 32-bit and 64-bit builds of the test use the same 64-bit view. The status
// code is ignored, and callers check the handle against nullptr instead.
HKEY Create(const std::wstring& path)
{
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY, nullptr, &key,
                    nullptr);
    return key;
}

void CreateWithValues(const std::wstring& path, std::initializer_list<std::wstring> values)
{
    HKEY key = Create(path);
    ASSERT_NE(nullptr, key);
    for (const std::wstring& value : values)
        RegSetValueExW(key, value.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(L"C:\\x"), 10);
    RegCloseKey(key);
}

bool Exists(const std::wstring& path)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

bool HasValue(const std::wstring& path, const std::wstring& value)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS)
        return false;
    // Null buffers only ask whether the value exists; no data is read.
    const bool found = RegQueryValueExW(key, value.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    RegCloseKey(key);
    return found;
}

void DeleteTree(const std::wstring& path)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY, &key) == ERROR_SUCCESS) {
        // With a null subkey RegDeleteTreeW empties the key but leaves the key itself, so it is
        // deleted separately below. Keys that are missing are skipped quietly.
        RegDeleteTreeW(key, nullptr);
        RegCloseKey(key);
    }
    RegDeleteKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), KEY_WOW64_64KEY, 0);
}

// Two products share one component; product A also owns one of its own.
class InstallerReferences : public ::testing::Test {
protected:
    // The values under the shared component name both products, and the values under the upgrade
    // code list both, so the removal code has to drop only product A's entries there.
    void SetUp() override
    {
        const std::wstring sidKey = UserData + L"\\" + Sid;
        CreateWithValues(sidKey + L"\\Components\\" + SharedComponent, {ProductA, ProductB});
        CreateWithValues(sidKey + L"\\Components\\" + OwnComponent, {ProductA});
        CreateWithValues(sidKey + L"\\Products\\" + ProductA + L"\\InstallProperties", {L"LocalPackage"});
        CreateWithValues(Installer + L"\\UpgradeCodes\\" + Upgrade, {ProductA, ProductB});
        CreateWithValues(L"Software\\Classes\\Installer\\Products\\" + ProductA, {L"ProductName"});
        CreateWithValues(L"Software\\Classes\\Installer\\Features\\" + ProductA, {L"Complete"});
        CreateWithValues(L"Software\\Classes\\Installer\\UpgradeCodes\\" + Upgrade, {ProductA});
    }

    // Deleting the SID subtree removes every component and product key in one step.
    void TearDown() override
    {
        DeleteTree(UserData + L"\\" + Sid);
        DeleteTree(Installer + L"\\UpgradeCodes\\" + Upgrade);
        DeleteTree(L"Software\\Classes\\Installer\\Products\\" + ProductA);
        DeleteTree(L"Software\\Classes\\Installer\\Features\\" + ProductA);
        DeleteTree(L"Software\\Classes\\Installer\\UpgradeCodes\\" + Upgrade);
    }

    const std::wstring sidKey = UserData + L"\\" + Sid;
};

}  // namespace

TEST_F(InstallerReferences, SharedComponentKeepsTheOtherProductsRegistration)
{
    // Returns true because SharedComponent also lists ProductB. The call also records the SID
    // where the components were found.
    const bool shared = RemoveInstallerReferences(PdfCanto2016, {OwnComponent, SharedComponent}, ProductA, Upgrade);
    EXPECT_TRUE(shared);
    EXPECT_EQ(Sid, InstallerUserDataOf(PdfCanto2016).Sid);
    EXPECT_EQ(sidKey, InstallerUserDataOf(PdfCanto2016).KeyPath);

    // The own component key goes entirely, while the shared one stays with only product B's value.
    EXPECT_FALSE(Exists(sidKey + L"\\Components\\" + OwnComponent));
    EXPECT_TRUE(Exists(sidKey + L"\\Components\\" + SharedComponent));
    EXPECT_FALSE(HasValue(sidKey + L"\\Components\\" + SharedComponent, ProductA));
    EXPECT_TRUE(HasValue(sidKey + L"\\Components\\" + SharedComponent, ProductB));
    EXPECT_FALSE(Exists(sidKey + L"\\Products\\" + ProductA));
    EXPECT_TRUE(HasValue(Installer + L"\\UpgradeCodes\\" + Upgrade, ProductB));
    EXPECT_FALSE(HasValue(Installer + L"\\UpgradeCodes\\" + Upgrade, ProductA));
    EXPECT_FALSE(Exists(L"Software\\Classes\\Installer\\Products\\" + ProductA));
    EXPECT_FALSE(Exists(L"Software\\Classes\\Installer\\Features\\" + ProductA));
    EXPECT_FALSE(Exists(L"Software\\Classes\\Installer\\UpgradeCodes\\" + Upgrade));
}

TEST_F(InstallerReferences, OwnComponentsOnlyAreNotShared)
{
    // Each test uses a different product id, so a SID remembered in an earlier test cannot carry
    // into this one.
    EXPECT_FALSE(RemoveInstallerReferences(MorvelEnhanced, {OwnComponent}, ProductA, Upgrade));
    EXPECT_FALSE(Exists(sidKey + L"\\Components\\" + OwnComponent));
    // Components that are not passed in are left alone even if they name product A.
    EXPECT_TRUE(HasValue(sidKey + L"\\Components\\" + SharedComponent, ProductA));
}

TEST_F(InstallerReferences, EmptyComponentListDeletesOnlyTheClassRegistration)
{
    // With no components the SID is never found, so the UserData product key and the upgrade value
    // stay; only the class registration goes.
    EXPECT_FALSE(RemoveInstallerReferences(PdfOstrel4, {}, ProductA, Upgrade));
    EXPECT_FALSE(Exists(L"Software\\Classes\\Installer\\Products\\" + ProductA));
    EXPECT_TRUE(Exists(sidKey + L"\\Products\\" + ProductA));
    EXPECT_TRUE(HasValue(Installer + L"\\UpgradeCodes\\" + Upgrade, ProductA));
    EXPECT_TRUE(InstallerUserDataOf(PdfOstrel4).Sid.empty());
}

TEST_F(InstallerReferences, SidIsSearchedUntilFoundThenRemembered)
{
    const std::wstring unknown = L"99998888777766665555444433332222";
    // A component found under no SID leaves the SID empty, with the key path still at the UserData
    // root.
    RemoveInstallerReferences(TavoPdf8, {unknown}, ProductA, Upgrade);
    EXPECT_TRUE(InstallerUserDataOf(TavoPdf8).Sid.empty());
    EXPECT_EQ(UserData, InstallerUserDataOf(TavoPdf8).KeyPath);

    // The second call finds OwnComponent, which locates the SID, and it is remembered for this
    // product only.
    RemoveInstallerReferences(TavoPdf8, {unknown, OwnComponent}, ProductA, Upgrade);
    EXPECT_EQ(Sid, InstallerUserDataOf(TavoPdf8).Sid);
    EXPECT_FALSE(Exists(sidKey + L"\\Components\\" + OwnComponent));
    // Another product keeps its own search state.
    EXPECT_TRUE(InstallerUserDataOf(TavoPdf7).Sid.empty());
}
