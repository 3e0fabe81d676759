/*
 * Table-driven checks that the product catalogue holds the expected records. They cover names and
 * uninstall entries, the module-key layout shared by ModuleNames and UpgradeCodes, the
 * upgrade-code format and which codes may repeat, and how main, installer and service executables
 * are shared between products. Most tests look records up by ProductID order, so the ids in the
 * local tables must match that order.
 */
#include "engine/ProductCatalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <string>

using RemovalTool::ProductCatalogue;
using RemovalTool::ProductInfo;

namespace {

// Every UninstallKey must start with this prefix; the rest is the entry name.
const std::wstring UninstallRoot = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

bool IsBracedUpperGuid(const std::wstring& text)
{
    // regex_match needs the whole string to match: a braced GUID in uppercase hex only.
    static const std::wregex guid(L"\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}");
    return std::regex_match(text, guid);
}

std::set<int> KeysOf(const std::map<int, std::wstring>& table)
{
    std::set<int> keys;
    for (const auto& entry : table)
        keys.insert(entry.first);
    return keys;
}

struct RecordTexts {
    int id;
    const wchar_t* name;
    const wchar_t* manager;
    const wchar_t* publisher;
    // Rows are in ProductID order, ids 0 to 11.
    const wchar_t* uninstallEntry;  // nullptr: a GUID-named entry
};

const RecordTexts Texts[] = {
    {0, L"Tavo PDF 5", L"", L"Dravent", nullptr},
    {1, L"Tavo PDF 6", L"", L"Tarvel_Software_Limited", L"Tavo6"},
    {2, L"Tavo PDF 7", L"Tavo Manager", L"Tarvel Software", L"Tavo7"},
    {3, L"PDF Ostrel", L"", L"", nullptr},
    {4, L"PDF Ostrel 2", L"", L"", L"PDF Ostrel 2"},
    {5, L"PDF Ostrel 3", L"", L"", L"PDF Ostrel 3"},
    {6, L"Tavo PDF 8", L"Tavo Manager", L"Tarvel Software", L"Tavo8"},
    {7, L"PDF Ostrel 4", L"PDF Ostrel 4 Manager", L"brenwick", L"PDF Ostrel 4"},
    {8, L"Morvel Enhanced", L"Morvel Manager", L"HOLLIS MARROW", L"Morvel Enhanced"},
    {9, L"PDF Canto 2016", L"PDF Canto 2016 Manager", L"Halcyra", L"canto2016"},
    {10, L"Tavo PDF Desktop", L"Tavo Desktop Manager", L"Tarvel Software", L"TavoDesktop"},
    {11, L"Quillmere Desktop", L"Quillmere Desktop Manager", L"Fenwyck", L"Quillmere Desktop"},
};

// entries is the size of ModuleNames, highestKey is its last key, whose name is empty, and
// mainX64Key is MainX64ModuleKey. For id 0, {2, 2, 1} means keys 0 and 2 only, with key 1 skipped;
// for id 6, 24 entries with highest key 23 means keys 0 to 23 are all present.
struct Layout {
    int id;
    int entries;
    int highestKey;
    int mainX64Key;
    int managerKey;  // -1: none
    const wchar_t* managerModule;
};

const Layout Layouts[] = {
    {0, 2, 2, 1, -1, L""},
    {1, 12, 12, 11, -1, L""},
    {2, 13, 13, 12, 11, L"Tavo Manager"},
    {3, 2, 2, 1, -1, L""},
    {4, 12, 12, 11, -1, L""},
    {5, 12, 12, 11, -1, L""},
    {6, 24, 23, 11, 22, L"Tavo Manager"},
    {7, 24, 23, 11, 22, L"PDF Ostrel 4 Manager"},
    {8, 24, 23, 11, 22, L"Morvel Manager"},
    {9, 6, 5, 2, 4, L"PDF Canto 2016 Manager"},
    {10, 24, 23, 11, 22, L"Tavo Desktop Manager"},
    {11, 24, 23, 11, 22, L"Tavo Desktop Manager"},
};

}  // namespace

TEST(ProductCatalogue, RecordTextsAreTheCatalogues)
{
    for (const RecordTexts& expected : Texts) {
        SCOPED_TRACE(expected.id);
        const ProductInfo& p = ProductCatalogue[static_cast<size_t>(expected.id)];
        EXPECT_EQ(expected.name, p.Name);
        EXPECT_EQ(expected.manager, p.ManagerName);
        EXPECT_EQ(expected.publisher, p.Publisher);
        // ASSERT stops this record before substr runs on a key without the prefix.
        ASSERT_EQ(0u, p.UninstallKey.find(UninstallRoot));
        const std::wstring entry = p.UninstallKey.substr(UninstallRoot.size());
        if (expected.uninstallEntry)
            EXPECT_EQ(expected.uninstallEntry, entry);
        else
            EXPECT_TRUE(IsBracedUpperGuid(entry)) << entry.c_str();
    }
    // Ids 0 and 3 both use GUID-named entries, which must still differ.
    EXPECT_NE(ProductCatalogue[0].UninstallKey, ProductCatalogue[3].UninstallKey);
}

TEST(ProductCatalogue, ModuleLayoutsMatchPerProduct)
{
    for (const Layout& layout : Layouts) {
        SCOPED_TRACE(layout.id);
        const ProductInfo& p = ProductCatalogue[static_cast<size_t>(layout.id)];
        // Both maps must use the same set of keys.
        EXPECT_EQ(KeysOf(p.UpgradeCodes), KeysOf(p.ModuleNames));
        ASSERT_EQ(static_cast<size_t>(layout.entries), p.ModuleNames.size());
        EXPECT_EQ(layout.highestKey, p.ModuleNames.rbegin()->first);
        // The highest key is an end entry, with an empty module name and an empty upgrade code.
        EXPECT_EQ(L"", p.ModuleNames.rbegin()->second);
        EXPECT_EQ(L"", p.UpgradeCodes.rbegin()->second);
        EXPECT_EQ(layout.mainX64Key, p.MainX64ModuleKey);
        EXPECT_EQ(L"Main module", p.ModuleNames.at(0));
        if (layout.managerKey >= 0) {
            EXPECT_EQ(layout.managerModule, p.ModuleNames.at(layout.managerKey));
        }
        // Products without 64-bit modules skip exactly the 64-bit main key.
        if (layout.id <= 5)
            EXPECT_EQ(0u, p.ModuleNames.count(p.MainX64ModuleKey));
        else
            EXPECT_EQ(1u, p.ModuleNames.count(p.MainX64ModuleKey));
        for (const auto& name : p.ModuleNames) {
            if (name.first != layout.highestKey) {
                EXPECT_FALSE(name.second.empty()) << name.first;
            }
        }
    }
}

TEST(ProductCatalogue, StandardModuleNamesFollowTheirKeys)
{
    const ProductInfo& p = ProductCatalogue[QuillmereDesktop];
    EXPECT_EQ(L"Convert module", p.ModuleNames.at(5));
    EXPECT_EQ(L"Font package", p.ModuleNames.at(10));
    EXPECT_EQ(L"Main module X64", p.ModuleNames.at(11));
    EXPECT_EQ(L"OCR module X64", p.ModuleNames.at(13));
    EXPECT_EQ(L"Font package X64", p.ModuleNames.at(21));
    const ProductInfo& canto = ProductCatalogue[PdfCanto2016];
    EXPECT_EQ(L"OCR module", canto.ModuleNames.at(1));
    EXPECT_EQ(L"Main module X64", canto.ModuleNames.at(2));
    EXPECT_EQ(L"OCR module X64", canto.ModuleNames.at(3));
}

TEST(ProductCatalogue, UpgradeCodesAreBracedGuidsExceptTheEmptyOnes)
{
    // Only Quillmere Desktop has empty codes below its highest key.
    const std::set<int> quillmereEmpty = {1, 2, 12, 13, 22, 23};
    for (int id = 0; id < RemovalTool::ProductCount; ++id) {
        SCOPED_TRACE(id);
        const ProductInfo& p = ProductCatalogue[static_cast<size_t>(id)];
        std::set<int> emptyKeys;
        for (const auto& code : p.UpgradeCodes) {
            if (code.second.empty())
                emptyKeys.insert(code.first);
            else
                EXPECT_TRUE(IsBracedUpperGuid(code.second)) << code.second.c_str();
        }
        if (id == QuillmereDesktop)
            EXPECT_EQ(quillmereEmpty, emptyKeys);
        else
            EXPECT_EQ(std::set<int>{p.UpgradeCodes.rbegin()->first}, emptyKeys);
    }
}

TEST(ProductCatalogue, CodeCountsAndTheTwoSharedCodes)
{
    size_t nonEmpty = 0;
    std::map<std::wstring, int> occurrences;
    for (const ProductInfo& p : ProductCatalogue)
        for (const auto& code : p.UpgradeCodes)
            if (!code.second.empty()) {
                ++nonEmpty;
                ++occurrences[code.second];
            }
    // 162 non-empty codes with 160 distinct values means exactly two codes appear twice; the loop
    // below checks that these are the two pairs named here.
    EXPECT_EQ(162u, nonEmpty);
    EXPECT_EQ(160u, occurrences.size());

    EXPECT_EQ(ProductCatalogue[TavoPdf6].UpgradeCodes.at(1), ProductCatalogue[PdfOstrel2].UpgradeCodes.at(1));
    EXPECT_EQ(ProductCatalogue[TavoPdf7].UpgradeCodes.at(11), ProductCatalogue[TavoPdf8].UpgradeCodes.at(22));
    EXPECT_EQ(L"{00000000-0000-0000-0000-000000000000}", ProductCatalogue[PdfOstrel3].UpgradeCodes.at(1));
    for (const auto& entry : occurrences) {
        const bool shared = entry.first == ProductCatalogue[TavoPdf6].UpgradeCodes.at(1) ||
                            entry.first == ProductCatalogue[TavoPdf7].UpgradeCodes.at(11);
        EXPECT_EQ(shared ? 2 : 1, entry.second) << entry.first.c_str();
    }
    // The GUID-named uninstall entries of ids 0 and 3 must not equal any upgrade code.
    for (int id : {0, 3}) {
        const std::wstring entry = ProductCatalogue[static_cast<size_t>(id)].UninstallKey.substr(UninstallRoot.size());
        EXPECT_EQ(0u, occurrences.count(entry));
    }
}

TEST(ProductCatalogue, ImageNamesAreSharedOnlyWhereIntended)
{
    std::set<std::wstring> serviceExes;
    for (const ProductInfo& p : ProductCatalogue)
        for (const auto& service : p.Services)
            serviceExes.insert(service.second);

    std::set<std::wstring> installers;
    for (const ProductInfo& p : ProductCatalogue) {
        // insert reports false for a repeat, so every product needs its own installer executable.
        EXPECT_TRUE(installers.insert(p.InstallerExe).second) << p.InstallerExe.c_str();
        // A main or installer executable is never also a service executable.
        EXPECT_EQ(0u, serviceExes.count(p.MainExe));
        EXPECT_EQ(0u, serviceExes.count(p.InstallerExe));
    }

    // Products are grouped by main executable: 2, 6 and 10 share one, 5 and 7 share another, and
    // every other product has its own.
    const std::set<std::set<int>> expectedGroups = {{0}, {1}, {2, 6, 10}, {3}, {4}, {5, 7}, {8}, {9}, {11}};
    std::map<std::wstring, std::set<int>> groups;
    for (int id = 0; id < RemovalTool::ProductCount; ++id)
        groups[ProductCatalogue[static_cast<size_t>(id)].MainExe].insert(id);
    std::set<std::set<int>> actualGroups;
    for (const auto& group : groups)
        actualGroups.insert(group.second);
    EXPECT_EQ(expectedGroups, actualGroups);
}

TEST(ProductCatalogue, ServicesShareOneExecutablePerRole)
{
    // The two older products each have two services whose executables match role by role.
    const auto& oldStyle = ProductCatalogue[TavoPdf5].Services;
    ASSERT_EQ(2u, oldStyle.size());
    EXPECT_EQ(oldStyle.at(L"Tavo PDF 5 Helper Service"), ProductCatalogue[PdfOstrel].Services.at(L"PDF Ostrel Helper Service"));
    EXPECT_EQ(oldStyle.at(L"Tavo PDF 5 Service"), ProductCatalogue[PdfOstrel].Services.at(L"PDF Ostrel Service"));

    std::set<std::wstring> threeRoles;
    for (int id = 0; id < RemovalTool::ProductCount; ++id) {
        if (id == TavoPdf5 || id == PdfOstrel)
            continue;
        const auto& services = ProductCatalogue[static_cast<size_t>(id)].Services;
        // Every other product has three services, and across all of them only three distinct
        // executables occur, one per role.
        EXPECT_EQ(3u, services.size()) << id;
        for (const auto& service : services)
            threeRoles.insert(service.second);
    }
    EXPECT_EQ(3u, threeRoles.size());

    EXPECT_EQ(ProductCatalogue[TavoPdfDesktop].Services, ProductCatalogue[QuillmereDesktop].Services);
    // begin() is the first service name in map key order.
    EXPECT_EQ(L"Tarvel Software CrashHandler", ProductCatalogue[TavoPdf6].Services.begin()->first);
    for (int id : {4, 5, 7})
        EXPECT_EQ(L"brenwick CrashHandler", ProductCatalogue[static_cast<size_t>(id)].Services.rbegin()->first);
}

TEST(ProductCatalogue, PluginDllNamesAreTenFreshEntries)
{
    std::list<std::wstring> first = RemovalTool::PluginDllNames();
    ASSERT_EQ(10u, first.size());
    EXPECT_EQ(10u, std::set<std::wstring>(first.begin(), first.end()).size());
    for (const std::wstring& name : first)
        EXPECT_EQ(L".dll", name.substr(name.size() - 4));
    // Clearing the first result must not change what the next call returns, so each call builds
    // its list afresh.
    first.clear();
    EXPECT_EQ(10u, RemovalTool::PluginDllNames().size());
}
