/*
 * Tests of the installer helpers against real packages. Each MsiPackage fixture is installed under
 * its own name, and the helpers then look it up by its upgrade or product code: they uninstall it,
 * read its install location, version and components, and check the packed GUID form that names the
 * installer's registry keys. The later tests cover the pure text helpers: stripping punctuation,
 * packing, and telling whether text is a braced GUID. Packed and Sorted sort both sides, so
 * component lists compare regardless of the order the helper returns them in.
 */
#include "system/WindowsInstaller.h"
#include "system/UniqueHandle.h"

#include "MsiPackage.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <msi.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Fixtures::MsiPackage;

// Upgrade and product codes that no package uses.
const wchar_t UnknownCode[] = L"{6A0C7E51-3D2B-4F8A-9E14-5B7C2D9F0A63}";

// Takes codes in their braced text form and returns their packed forms, sorted so they can be
// compared with Sorted(...) of a helper's result.
std::vector<std::wstring> Packed(std::vector<std::wstring> codes)
{
    for (std::wstring& code : codes)
        code = Common::PackGuid(code);
    std::sort(codes.begin(), codes.end());
    return codes;
}

std::vector<std::wstring> Sorted(std::vector<std::wstring> values)
{
    std::sort(values.begin(), values.end());
    return values;
}

bool Contains(const std::vector<std::wstring>& values, const std::wstring& value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

// An unknown code and an empty code behave alike: uninstalling returns 0 because nothing ran, and
// the install location is empty.
TEST(WindowsInstaller, FindsNoRelatedProductForUnknownOrEmptyUpgradeCode)
{
    for (const std::wstring& code : {std::wstring(UnknownCode), std::wstring()}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(0ul, Common::UninstallRelatedProduct(code));
        EXPECT_EQ(L"", Common::GetRelatedProductInstallLocation(code));
    }
}

TEST(WindowsInstaller, UninstallsRelatedProductAndReturnsZero)
{
    MsiPackage package(L"wi-uninstall");
    // ASSERT rather than EXPECT, because the later steps mean nothing if the install itself
    // failed.
    ASSERT_EQ(0ul, package.Install());
    ASSERT_TRUE(package.IsInstalled());

    // Uninstalling by upgrade code removes the product found for that code, and success is
    // reported as 0.
    EXPECT_EQ(0ul, Common::UninstallRelatedProduct(package.UpgradeCode()));
    EXPECT_FALSE(package.IsInstalled());
    // Nothing is related any more: nothing runs, the result is 0.
    EXPECT_EQ(0ul, Common::UninstallRelatedProduct(package.UpgradeCode()));
}

TEST(WindowsInstaller, ReturnsFailingUninstallExitCodeUnchanged)
{
    MsiPackage package(L"wi-failing-uninstall");
    ASSERT_EQ(0ul, package.Install());

    // This package's uninstall fails on purpose, and its exit code must come back unchanged, not
    // mapped to a generic failure; the product also stays installed.
    EXPECT_EQ(static_cast<unsigned long>(ERROR_INSTALL_FAILURE),
              Common::UninstallRelatedProduct(package.UpgradeCode()));
    EXPECT_TRUE(package.IsInstalled());
}

TEST(WindowsInstaller, ReturnsMissingPackageCodeOnceCachedAndSourcePackagesAreGone)
{
    MsiPackage package(L"wi-missing-cache");
    ASSERT_EQ(0ul, package.Install());
    // With both the cached and the source package deleted, the product cannot be removed, so the
    // helper passes on ERROR_INSTALL_SOURCE_ABSENT and leaves the product installed.
    ASSERT_TRUE(package.DeleteCachedAndSourcePackages());

    EXPECT_EQ(static_cast<unsigned long>(ERROR_INSTALL_SOURCE_ABSENT),
              Common::UninstallRelatedProduct(package.UpgradeCode()));
    EXPECT_TRUE(package.IsInstalled());
}

TEST(WindowsInstaller, ReadsInstallLocationOfRelatedProduct)
{
    // Runs both a plain fixture and wi-x64, so the location is read correctly for each package's
    // architecture and its Program Files folder.
    for (const wchar_t* name : {L"wi-location", L"wi-x64"}) {
        SCOPED_TRACE(name);
        MsiPackage package(name);
        ASSERT_TRUE(package.Manifest().InstallLocation);
        ASSERT_EQ(0ul, package.Install());

        std::wstring expected =
            Fixtures::ProgramFilesFolder(package.Manifest().Arch) + L"\\" + package.Manifest().InstallDir + L"\\";
        std::wstring location = Common::GetRelatedProductInstallLocation(package.UpgradeCode());
        // The expected location ends in a backslash and is compared without regard to case; the
        // attribute check also proves that the folder exists on disk.
        EXPECT_EQ(0, lstrcmpiW(expected.c_str(), location.c_str())) << location;
        EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(location.c_str()));
    }
}

TEST(WindowsInstaller, ReadsInstallLocationLongerThanMaxPath)
{
    MsiPackage package(L"wi-long-location");
    ASSERT_EQ(0ul, package.Install());

    std::wstring expected = Fixtures::ProgramFilesFolder(package.Manifest().Arch) + L"\\" +
                            package.Manifest().InstallDir + L"\\";
    // Guards that the fixture really produces a path of at least MAX_PATH characters, so the read
    // covers locations longer than a fixed MAX_PATH buffer would hold.
    ASSERT_GE(expected.size(), static_cast<size_t>(MAX_PATH));
    std::wstring location = Common::GetRelatedProductInstallLocation(package.UpgradeCode());
    EXPECT_EQ(0, lstrcmpiW(expected.c_str(), location.c_str())) << location;
}

TEST(WindowsInstaller, ReadsEmptyInstallLocationWhenThePackagePublishesNone)
{
    MsiPackage package(L"wi-three-part");
    ASSERT_FALSE(package.Manifest().InstallLocation);
    ASSERT_EQ(0ul, package.Install());

    // A package that publishes no install location gives an empty string, not an error text or a
    // guessed folder.
    EXPECT_EQ(L"", Common::GetRelatedProductInstallLocation(package.UpgradeCode()));
}

TEST(WindowsInstaller, ReadsVersionStringWithFourOrThreeParts)
{
    struct Case {
        const wchar_t* package;
        const wchar_t* version;
    } cases[] = {
        {L"wi-location", L"3.14.1592.65"},
        {L"wi-three-part", L"2.5.7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.package);
        MsiPackage package(c.package);
        ASSERT_EQ(c.version, package.Manifest().Version);
        ASSERT_EQ(0ul, package.Install());

        // The version comes back exactly as the package states it, with three or four parts, and
        // is never padded to four parts.
        EXPECT_EQ(c.version, Common::GetProductVersionString(package.ProductCode()));
    }
}

TEST(WindowsInstaller, ReadsNoVersionStringForEmptyOrUnknownProductCode)
{
    EXPECT_EQ(L"", Common::GetProductVersionString(L""));
    EXPECT_EQ(L"", Common::GetProductVersionString(UnknownCode));
    // Text that is not a GUID at all also yields an empty version rather than a failure.
    EXPECT_EQ(L"", Common::GetProductVersionString(L"not a product code"));
}

TEST(WindowsInstaller, ListsPackedCodesOfEachProductsComponentsSharedOnesInBoth)
{
    MsiPackage a(L"wi-components-a");
    MsiPackage b(L"wi-components-b");
    ASSERT_EQ(0ul, a.Install());
    ASSERT_EQ(0ul, b.Install());
    // The two fixtures share exactly one component, so each product's expected list is its own
    // components plus that shared one.
    ASSERT_EQ(1u, a.Manifest().SharedComponents.size());
    ASSERT_EQ(a.Manifest().SharedComponents, b.Manifest().SharedComponents);

    for (const MsiPackage* package : {&a, &b}) {
        SCOPED_TRACE(package->Manifest().Name);
        std::vector<std::wstring> expected = package->Manifest().Components;
        expected.push_back(package->Manifest().SharedComponents.front());
        EXPECT_EQ(Packed(expected), Sorted(Common::GetProductComponents(package->ProductCode())));
    }
    // A component of b alone is not a's.
    std::vector<std::wstring> ofA = Common::GetProductComponents(a.ProductCode());
    // Components are listed per product: a component that only b installs must not show up under
    // a.
    EXPECT_FALSE(Contains(ofA, Common::PackGuid(b.Manifest().Components.front())));
}

TEST(WindowsInstaller, ListsNoComponentsForProductOwningNone)
{
    EXPECT_TRUE(Common::GetProductComponents(UnknownCode).empty());
    EXPECT_TRUE(Common::GetProductComponents(L"").empty());
}

TEST(WindowsInstaller, PackedCodesNameTheInstallersOwnRegistryKeys)
{
    MsiPackage package(L"wi-location");
    ASSERT_EQ(0ul, package.Install());

    // The packed upgrade code is the subkey name under UpgradeCodes, and the packed product code
    // is a value name inside it; KEY_WOW64_64KEY reads the 64-bit registry view.
    std::wstring key = L"Software\\Microsoft\\Windows\\CurrentVersion\\Installer\\UpgradeCodes\\" +
                       Common::PackGuid(package.UpgradeCode());
    Common::RegistryKey upgradeKey;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0,
                                           KEY_READ | KEY_WOW64_64KEY, upgradeKey.Receive()));
    EXPECT_EQ(ERROR_SUCCESS,
              RegQueryValueExW(upgradeKey.Get(), Common::PackGuid(package.ProductCode()).c_str(),
                               nullptr, nullptr, nullptr, nullptr));
}

TEST(InstallerGuid, StripsOnlyHyphensAndBraces)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* stripped;
    } cases[] = {
        {L"{E62B44CC-8536-473B-A035-D7E138733D9C}", L"E62B44CC8536473BA035D7E138733D9C"},
        {L"", L""},
        {L"-{}-", L""},
        {L"a b-c}d{e", L"a bcde"},
        {L"{ab(c)-d}", L"ab(c)d"},
        {L"x}{-y", L"xy"},
    };
    // Only '-', '{' and '}' are removed, wherever they stand; spaces, parentheses and all other
    // characters stay, and nothing is validated.
    for (const Case& c : cases)
        EXPECT_EQ(c.stripped, Common::StripGuidPunctuation(c.text)) << c.text;
}

TEST(InstallerGuid, PacksGuidTextIntoTheInstallersRegistryForm)
{
    struct Case {
        const wchar_t* guid;
        const wchar_t* packed;
    } cases[] = {
        {L"{E62B44CC-8536-473B-A035-D7E138733D9C}", L"CC44B26E6358B3740A537D1E8337D3C9"},
        {L"E62B44CC-8536-473B-A035-D7E138733D9C", L"CC44B26E6358B3740A537D1E8337D3C9"},
        {L"E62B44CC8536473BA035D7E138733D9C", L"CC44B26E6358B3740A537D1E8337D3C9"},
        {L"{01234567-89ab-cdef-0123-456789abcdef}", L"76543210ba98fedc1032547698badcfe"},
    };
    // Packing reverses the first three groups and swaps each pair of digits in the rest, for
    // example E62B44CC to CC44B26E, 8536 to 6358, and A035 to 0A53; case is kept.
    for (const Case& c : cases) {
        std::wstring packed = Common::PackGuid(c.guid);
        EXPECT_EQ(c.packed, packed) << c.guid;
        // Packing twice gives the plain digits back.
        EXPECT_EQ(Common::StripGuidPunctuation(c.guid), Common::PackGuid(packed)) << c.guid;
    }
}

TEST(InstallerGuid, RefusesMalformedGuidTextWithEmptyResult)
{
    const wchar_t* malformed[] = {
        L"",
        L"{}",
        L"{E62B44CC}",
        L"{E62B44CC-8536-473B-A035-D7E138733D9}",     // one digit short
        L"{E62B44CC-8536-473B-A035-D7E138733D9CA}",   // one digit long
        L"{E62B44CC-8536-473B-A035-D7E138733D9C",     // no closing brace
        L"(E62B44CC-8536-473B-A035-D7E138733D9C)",
        L"{E62B44CC8-536-473B-A035-D7E138733D9C}",    // hyphen out of place
        L"{E62B44CG-8536-473B-A035-D7E138733D9C}",    // not hexadecimal
        L"{E62B44CC-8536-473B-A035-D7E1 8733D9C}",
        L"E62B44CC8536473BA035D7E138733D9",           // 31 digits
        L"--E62B44CC8536473BA035D7E138733D9C",        // strips to 32, but not a GUID text
        L"{{E62B44CC8536473BA035D7E138733D9C}}",
    };
    // PackGuid checks the shape of the text before it strips anything: "--E62B..." strips down to
    // 32 hex digits and is still refused.
    for (const wchar_t* text : malformed)
        EXPECT_EQ(L"", Common::PackGuid(text)) << text;
}

TEST(InstallerGuid, RecognisesOnlyBracedGuidTextAsProductCode)
{
    // Lower-case hex is accepted, but the braces are required and nothing may follow the closing
    // brace.
    EXPECT_TRUE(Common::IsBracedGuid(L"{E62B44CC-8536-473B-A035-D7E138733D9C}"));
    EXPECT_TRUE(Common::IsBracedGuid(L"{e62b44cc-8536-473b-a035-d7e138733d9c}"));
    EXPECT_FALSE(Common::IsBracedGuid(L"E62B44CC-8536-473B-A035-D7E138733D9C"));
    EXPECT_FALSE(Common::IsBracedGuid(L"{E62B44CC-8536-473B-A035-D7E138733D9C} /i x.msi"));
    EXPECT_FALSE(Common::IsBracedGuid(L"{E62B44CC-8536-473B-A035\"D7E138733D9C}"));
    EXPECT_FALSE(Common::IsBracedGuid(L""));
}

}  // namespace
