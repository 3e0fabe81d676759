/*
 * Runs a finder for the sample product on a machine where the fixture has installed it together
 * with decoys, and checks what Find reports: progress texts, module rows, files in the required
 * order, registry keys grouped by root with children first, and no decoy anywhere. It also checks
 * that finders for the other catalogued products find nothing. A last test shows that
 * GetFoundProducts appends to the vector it is given while GetFoundFiles replaces the vector's
 * contents.
 */
#include "SampleMachine.h"

#include "engine/CreateProductFinder.h"
#include "engine/ProductCatalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

using namespace RemovalTool;

namespace {

// The sample product on the machine for each test.
class OnSampleMachine : public ::testing::Test {
protected:
    // Each test gets a fresh install and an uninstall afterwards, so tests share no machine state.
    void SetUp() override { product->Install(); }
    void TearDown() override { product->Uninstall(); }

    std::unique_ptr<Fixtures::SampleProduct> product{new Fixtures::SampleProduct()};
};

bool Contains(const std::vector<std::wstring>& list, const std::wstring& item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

TEST_F(OnSampleMachine, FinderFindsExactlyTheSampleProduct)
{
    std::vector<std::wstring> states;
    ProductFinderRef finder = CreateProductFinder(
        QuillmereDesktop, [&states](const std::wstring& text) { states.push_back(text); }, [](bool, FailureMap&) {});
    finder->Find();
    EXPECT_EQ((std::vector<std::wstring>{L"Searching in file system...", L"Searching in registry..."}), states);

    std::vector<FoundProduct> rows;
    finder->GetFoundProducts(rows);
    std::vector<FoundProduct> expectedRows;
    for (const Fixtures::SampleModule& module : product->Modules())
        expectedRows.push_back({module.name, module.productCode, module.versionText});
    EXPECT_EQ(expectedRows, rows);
    // The Forms module's package version has three parts.
    const auto forms = std::find_if(rows.begin(), rows.end(),
                                    [](const FoundProduct& row) { return row[0] == L"Forms module"; });
    ASSERT_NE(rows.end(), forms);
    // The version comes back with four parts even though the package's has three.
    EXPECT_EQ(L"2.1.5.0", (*forms)[2]);

    std::vector<std::wstring> files, keys;
    finder->GetFoundFiles(files);
    finder->GetFoundRegistryKeys(keys);
    SampleMachine::ExpectFilesInFinderOrder(*product, files);

    const std::vector<std::wstring> expectedKeys = SampleMachine::ExpectedKeyTexts(*product);
    const std::set<std::wstring> keySet(keys.begin(), keys.end());
    // Comparing as sets allows any key order; the size check below catches duplicates that the set
    // would hide.
    EXPECT_EQ(expectedKeys, std::vector<std::wstring>(keySet.begin(), keySet.end()));
    EXPECT_EQ(keys.size(), expectedKeys.size()) << "a key is listed twice";
    ASSERT_FALSE(keys.empty());
    // The Uninstall key is reported before every tree.
    EXPECT_EQ(L"HKEY_LOCAL_MACHINE\\" + ProductCatalogue[QuillmereDesktop].UninstallKey, keys.front());
    // Then the trees of HKEY_USERS, HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER, children first.
    const std::vector<std::wstring> trees(keys.begin() + 1, keys.end());
    std::vector<int> rootOrder;
    for (const std::wstring& key : trees) {
        // Roots map to 0, 1 and 2, and runs of the same root collapse, so {0, 1, 2} means each
        // root forms one run in that order; a root coming back later would add another entry.
        const int root = key.compare(0, 11, L"HKEY_USERS\\") == 0 ? 0 : key.compare(0, 19, L"HKEY_LOCAL_MACHINE\\") == 0 ? 1 : 2;
        if (rootOrder.empty() || rootOrder.back() != root)
            rootOrder.push_back(root);
    }
    EXPECT_EQ((std::vector<int>{0, 1, 2}), rootOrder);
    SampleMachine::ExpectChildrenBeforeParents(trees, L'\\');

    // Decoy files, keys and modules sit beside the product's own but must never be reported.
    for (const std::wstring& decoy : product->DecoyFiles())
        EXPECT_FALSE(Contains(files, decoy)) << decoy.c_str();
    for (const Fixtures::RegistryTrace& decoy : product->DecoyKeys())
        EXPECT_FALSE(Contains(keys, decoy.Text())) << decoy.Text().c_str();
    for (const Fixtures::SampleModule& decoy : product->DecoyModules())
        for (const FoundProduct& row : rows)
            EXPECT_NE(decoy.productCode, row[1]);
}

TEST_F(OnSampleMachine, OtherProductsFindNothingOfIt)
{
    // Every id below QuillmereDesktop is another product; each still reports the two search texts
    // but finds nothing.
    for (int id = 0; id < QuillmereDesktop; ++id) {
        SCOPED_TRACE(id);
        int texts = 0;
        ProductFinderRef finder = CreateProductFinder(
            static_cast<ProductID>(id), [&texts](const std::wstring&) { ++texts; }, [](bool, FailureMap&) {});
        finder->Find();
        std::vector<FoundProduct> rows;
        std::vector<std::wstring> files, keys;
        finder->GetFoundProducts(rows);
        finder->GetFoundFiles(files);
        finder->GetFoundRegistryKeys(keys);
        EXPECT_EQ(2, texts);
        EXPECT_TRUE(rows.empty());
        EXPECT_TRUE(files.empty());
        EXPECT_TRUE(keys.empty());
    }
}

TEST_F(OnSampleMachine, ReportsCanBeAskedAgain)
{
    ProductFinderRef finder = CreateProductFinder(QuillmereDesktop, [](const std::wstring&) {}, [](bool, FailureMap&) {});
    finder->Find();
    std::vector<FoundProduct> rows;
    finder->GetFoundProducts(rows);
    const size_t once = rows.size();
    ASSERT_GT(once, 0u);
    finder->GetFoundProducts(rows);
    // Product rows are appended, so asking twice doubles the list.
    EXPECT_EQ(2 * once, rows.size());
    std::vector<std::wstring> files(3, L"stale"), again;
    finder->GetFoundFiles(files);
    finder->GetFoundFiles(again);
    // Files replace the vector's old contents, the stale entries included.
    EXPECT_EQ(again, files);
}
