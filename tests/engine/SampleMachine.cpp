/*
 * Implements the shared expectations for finder runs on the sample machine: the order of the found
 * files, the registry key texts a finder should report, and a children-before-parents check on any
 * list of paths. ExpectFilesInFinderOrder walks the found list once with a cursor: it takes one
 * block per fixture folder, then treats the rest as the shortcuts, and finally runs the
 * children-before-parents check on the whole list.
 */
#include "SampleMachine.h"

#include "engine/ProductCatalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace SampleMachine {
namespace {

bool StartsWith(const std::wstring& text, const std::wstring& prefix)
{
    // compare limits the length to the text, so a text shorter than the prefix never matches.
    return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

void ExpectFilesInFinderOrder(const Fixtures::SampleProduct& product, const std::vector<std::wstring>& found)
{
    // A std::set orders the folders by code unit, the order the finder must follow.
    const std::set<std::wstring> folders(product.Folders().begin(), product.Folders().end());
    size_t at = 0;
    for (const std::wstring& folder : folders) {
        SCOPED_TRACE(folder.c_str());
        std::set<std::wstring> expected;
        for (const std::wstring& file : product.Files())
            if (StartsWith(file, folder))
                expected.insert(file);
        std::set<std::wstring> block;
        while (at < found.size() && StartsWith(found[at], folder) && found[at] != folder)
            block.insert(found[at++]);
        EXPECT_EQ(expected, block);
        // ASSERT ends this walk if the list runs out before the folder's own entry.
        ASSERT_LT(at, found.size());
        EXPECT_EQ(folder, found[at++]);
    }
    const std::vector<std::wstring> rest(found.begin() + static_cast<std::ptrdiff_t>(std::min(at, found.size())),
                                         found.end());
    // Whatever follows the last folder must be exactly the shortcuts, in the fixture's order.
    EXPECT_EQ(product.Shortcuts(), rest);
    ExpectChildrenBeforeParents(found, L'\\');
}

std::vector<std::wstring> ExpectedKeyTexts(const Fixtures::SampleProduct& product)
{
    const RemovalTool::ProductInfo& info = RemovalTool::ProductCatalogue[QuillmereDesktop];
    const std::wstring software = L"Software\\" + info.Name, defaultUser = L".DEFAULT\\" + software;
    std::set<std::wstring> texts;
    for (const Fixtures::RegistryTrace& key : product.Keys()) {
        // Only keys in the places a finder searches are kept: the product's Software key under the
        // current user and the machine, the same key under the .DEFAULT user, and the product's
        // Uninstall key.
        const bool searched = (key.root == HKEY_CURRENT_USER && StartsWith(key.path, software)) ||
                              (key.root == HKEY_LOCAL_MACHINE && StartsWith(key.path, software)) ||
                              (key.root == HKEY_USERS && StartsWith(key.path, defaultUser)) ||
                              (key.root == HKEY_LOCAL_MACHINE && key.path == info.UninstallKey);
        if (searched)
            texts.insert(key.Text());
    }
    // Going through a set sorts the texts and drops duplicates.
    return std::vector<std::wstring>(texts.begin(), texts.end());
}

void ExpectChildrenBeforeParents(const std::vector<std::wstring>& entries, wchar_t separator)
{
    for (size_t parent = 0; parent < entries.size(); ++parent) {
        std::wstring prefix = entries[parent];
        // Empty entries are skipped, since every path would start with them.
        if (prefix.empty())
            continue;
        // Adding the separator keeps a sibling such as A\bc from counting as a child of A\b.
        if (prefix.back() != separator)
            prefix += separator;
        for (size_t child = parent + 1; child < entries.size(); ++child)
            EXPECT_FALSE(StartsWith(entries[child], prefix))
                << "child " << entries[child].c_str() << " after its parent " << entries[parent].c_str();
    }
}

}  // namespace SampleMachine
