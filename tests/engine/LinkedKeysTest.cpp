#include "engine/CreateProductFinder.h"
#include "engine/ProductCatalogue.h"
#include "engine/ProductPaths.h"

#include "FinishesWithin.h"
#include "TempRegistry.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

using namespace RemovalTool;
using Fixtures::DeleteRegistryKeyTree;
using Fixtures::TempRegistryKey;

namespace {

// Traces of one catalogue product that no fixture installs.
const ProductID Product = PdfOstrel2;

const ProductInfo& Record()
{
    return ProductCatalogue[Product];
}

bool Contains(const std::vector<std::wstring>& list, const std::wstring& item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

bool SetValue(HKEY root, const std::wstring& path, const wchar_t* name)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
        return false;
    const wchar_t data[] = L"Other.Program";
    const bool set = RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(data), sizeof(data)) ==
                     ERROR_SUCCESS;
    RegCloseKey(key);
    return set;
}

bool HasValue(HKEY root, const std::wstring& path, const wchar_t* name)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return false;
    const bool has = RegQueryValueExW(key, name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    RegCloseKey(key);
    return has;
}

// Another program's keys, which link keys among the product's point to: a tree
// under HKEY_CURRENT_USER, an Uninstall entry and a class with its verbs.
class LinkedProductKeys : public ::testing::Test {
protected:
    LinkedProductKeys()
    {
        m_other.Add(L"Settings\\Deep");
        m_otherUninstall.Add(L"Details");
        m_otherClass.Add(L"shell\\open\\command");
        m_otherClass.Add(L"shell\\print\\command");
        SetValue(HKEY_CLASSES_ROOT, m_otherClass.Path(), L"AppUserModelID");
    }

    ProductFinderRef NewFinder()
    {
        return CreateProductFinder(Product, [](const std::wstring&) {}, [this](bool, FailureMap& failures) {
            m_failures = failures;
        });
    }

    void ExpectOthersWhole() const
    {
        EXPECT_TRUE(m_other.Has(L"Settings\\Deep"));
        EXPECT_TRUE(m_otherUninstall.Has(L"Details"));
        EXPECT_TRUE(m_otherClass.Has(L"shell\\open\\command"));
        EXPECT_TRUE(m_otherClass.Has(L"shell\\print\\command"));
        EXPECT_TRUE(HasValue(HKEY_CLASSES_ROOT, m_otherClass.Path(), L"AppUserModelID"));
    }

    // Find and then Remove, each bounded in time (a walk through a link loop would not end).
    void FindAndRemove(std::vector<std::wstring>& keys)
    {
        ProductFinderRef finder = NewFinder();
        ASSERT_TRUE(Fixtures::FinishesWithin([&] { finder->Find(); }, std::chrono::seconds(60)));
        finder->GetFoundRegistryKeys(keys);
        ASSERT_TRUE(Fixtures::FinishesWithin([&] { finder->Remove(); }, std::chrono::seconds(60)));
    }

    const ProductPaths m_paths{Record()};
    TempRegistryKey m_other{HKEY_CURRENT_USER, Fixtures::TestRegistryPath() + L"Other"};
    TempRegistryKey m_otherUninstall{HKEY_LOCAL_MACHINE, Fixtures::TestRegistryPath() + L"OtherUninstall"};
    TempRegistryKey m_otherClass{HKEY_CLASSES_ROOT, L"RemovalToolTests.OtherClass"};
    TempRegistryKey m_product{HKEY_CURRENT_USER, m_paths.SoftwareKey()};
    // Nothing of the product's under the other roots.
    const bool m_clean = (DeleteRegistryKeyTree(HKEY_LOCAL_MACHINE, Record().UninstallKey),
                          DeleteRegistryKeyTree(HKEY_CLASSES_ROOT, Record().Name), true);
    FailureMap m_failures;
};

// Links among the product's keys are listed as themselves and deleted as links;
// nothing of what they point to is listed or deleted, and a link back to the
// product's own key does not make the walks go round.
TEST_F(LinkedProductKeys, LinksInsideTheProductsKeysAreEntriesOfTheirOwn)
{
    ASSERT_TRUE(m_product.Add(L"Own\\Child"));
    ASSERT_TRUE(m_product.AddLink(L"Link", HKEY_CURRENT_USER, m_other.Path()));
    ASSERT_TRUE(m_product.AddLink(L"Own\\Loop", HKEY_CURRENT_USER, m_paths.SoftwareKey()));
    const Fixtures::TempRegistryLink uninstall(HKEY_LOCAL_MACHINE, Record().UninstallKey, HKEY_LOCAL_MACHINE,
                                               m_otherUninstall.Path());
    ASSERT_TRUE(uninstall.Created());
    TempRegistryKey classKey(HKEY_CLASSES_ROOT, Record().Name);
    ASSERT_TRUE(classKey.AddLink(L"shell", HKEY_CLASSES_ROOT, m_otherClass.Sub(L"shell")));

    std::vector<std::wstring> keys;
    FindAndRemove(keys);

    const std::wstring root = L"HKEY_CURRENT_USER\\" + m_paths.SoftwareKey();
    for (const std::wstring& key : {root, root + L"\\Own", root + L"\\Own\\Child", root + L"\\Own\\Loop",
                                    root + L"\\Link", L"HKEY_LOCAL_MACHINE\\" + Record().UninstallKey})
        EXPECT_TRUE(Contains(keys, key)) << key.c_str();
    for (const std::wstring& key : keys) {
        EXPECT_EQ(std::wstring::npos, key.find(L"\\Link\\")) << key.c_str();
        EXPECT_EQ(std::wstring::npos, key.find(L"\\Loop\\")) << key.c_str();
    }
    EXPECT_FALSE(m_product.HasEntry(L""));
    EXPECT_FALSE(uninstall.Exists());
    EXPECT_FALSE(classKey.HasEntry(L""));
    ExpectOthersWhole();
}

// The product's own keys may be links themselves: each is one entry, deleted as a
// link, and what it points to stays.
TEST_F(LinkedProductKeys, AProductKeyThatIsALinkIsOneEntry)
{
    DeleteRegistryKeyTree(HKEY_CURRENT_USER, m_paths.SoftwareKey());
    const Fixtures::TempRegistryLink software(HKEY_CURRENT_USER, m_paths.SoftwareKey(), HKEY_CURRENT_USER,
                                              m_other.Path());
    const Fixtures::TempRegistryLink classKey(HKEY_CLASSES_ROOT, Record().Name, HKEY_CLASSES_ROOT,
                                              m_otherClass.Path());
    ASSERT_TRUE(software.Created());
    ASSERT_TRUE(classKey.Created());

    std::vector<std::wstring> keys;
    FindAndRemove(keys);

    const std::wstring root = L"HKEY_CURRENT_USER\\" + m_paths.SoftwareKey();
    EXPECT_TRUE(Contains(keys, root));
    for (const std::wstring& key : keys)
        EXPECT_NE(0, key.compare(0, root.size() + 1, root + L"\\")) << key.c_str();
    EXPECT_FALSE(software.Exists());
    EXPECT_FALSE(classKey.Exists());
    ExpectOthersWhole();
}

}  // namespace
