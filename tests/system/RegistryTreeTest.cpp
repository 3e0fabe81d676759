/*
 * Tests the registry tree helpers: deleting a key with everything below it in the default, 64-bit
 * or 32-bit view, listing a key's direct subkeys, and deleting a class's shell open or print verb
 * key. Each fixture owns TempRegistryKey objects at a per-test path. Through them it creates plain
 * keys, link keys and an unopenable child, and it reads the result back with Has or HasEntry. The
 * cases pin down edge behaviour: refused root paths, not-found codes, links deleted as links and
 * never followed, children that cannot be deleted, and views kept apart. Calls that could loop run
 * inside FinishesWithin with a time limit.
 */
#include "system/RegistryTree.h"
#include "system/UniqueHandle.h"

#include "FinishesWithin.h"
#include "TempRegistry.h"
#include "TestName.h"

#include <gtest/gtest.h>

#include <memory>

using Fixtures::TempRegistryKey;

namespace {

// Access masks that select the 64-bit and the 32-bit registry view when TempRegistryKey opens its
// key.
const REGSAM View64 = KEY_WOW64_64KEY;
const REGSAM View32 = KEY_WOW64_32KEY;

class RegistryTree : public ::testing::Test {
protected:
    // The tree under test, a key under HKEY_CURRENT_USER at this test's registry path.
    TempRegistryKey m_tree{ HKEY_CURRENT_USER, Fixtures::TestRegistryPath() };
};

TEST_F(RegistryTree, DeletesANestedTreeWholly)
{
    // Branches of different depths, down to four levels under C, so the walk has to recurse rather
    // than delete one level.
    for (const wchar_t* key : { L"A\\A1\\A11", L"A\\A2", L"B", L"C\\C1\\C11\\C111" })
        ASSERT_TRUE(m_tree.Add(key));
    // Neighbours whose names start like the tree's stay.
    TempRegistryKey neighbour(HKEY_CURRENT_USER, m_tree.Path() + L"X");
    ASSERT_TRUE(neighbour.Add(L"Child"));

    // The path is relative to HKEY_CURRENT_USER; success is reported as ERROR_SUCCESS.
    EXPECT_EQ(ERROR_SUCCESS, Common::DeleteRegistryTree(HKEY_CURRENT_USER, m_tree.Path()));

    // Has with an empty subkey asks for the tree key itself, so this checks that the named key
    // went as well as its contents.
    EXPECT_FALSE(m_tree.Has(L""));
    EXPECT_TRUE(neighbour.Has(L"Child"));
    // The shared parent of the test keys stays, so the deletion does not reach above the key it
    // was given.
    EXPECT_TRUE(Fixtures::RegistryKeyExists(HKEY_CURRENT_USER, L"Software\\RemovalToolTests"));
}

TEST_F(RegistryTree, DeletesASubtreeAndLeavesItsParent)
{
    ASSERT_TRUE(m_tree.Add(L"Keep\\Inner"));
    ASSERT_TRUE(m_tree.Add(L"Gone\\Inner\\Deeper"));

    // Sub gives the full path of a child. Passing true selects the 64-bit view, the same mapping
    // the Delete helper of RegistryLinks uses.
    EXPECT_EQ(ERROR_SUCCESS, Common::DeleteRegistryTreeInView(HKEY_CURRENT_USER, m_tree.Sub(L"Gone"), true));

    EXPECT_FALSE(m_tree.Has(L"Gone"));
    EXPECT_TRUE(m_tree.Has(L"Keep\\Inner"));
}

TEST_F(RegistryTree, MissingKeyChangesNothingAndReturnsNotFound)
{
    ASSERT_TRUE(m_tree.Add(L"Present"));
    // A path under a key that exists, so each entry point has to tell a missing last component
    // from a failure.
    const std::wstring missing = m_tree.Sub(L"Missing");

    // Each of the three entry points answers ERROR_FILE_NOT_FOUND rather than success, so a caller
    // can tell that nothing was there.
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, Common::DeleteRegistryTree(HKEY_CURRENT_USER, missing));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, Common::DeleteRegistryTreeInView(HKEY_CURRENT_USER, missing, true));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, Common::DeleteRegistryTreeInView(HKEY_CURRENT_USER, missing, false));

    EXPECT_TRUE(m_tree.Has(L"Present"));
}

// Paths that would name the root itself are refused before any registry call.
// The root handed in is the test's own key, so a path that slipped through could
// only reach that key's contents.
TEST_F(RegistryTree, RefusesPathsThatNameARoot)
{
    // The grandchild gives any refused path something it could have reached; it must still exist
    // after each attempt.
    ASSERT_TRUE(m_tree.Add(L"Child\\Grandchild"));
    // The test's own key is opened and used as the root, so each relative path below is measured
    // from the tree.
    Common::RegistryKey root;
    ASSERT_EQ(ERROR_SUCCESS,
              RegOpenKeyExW(HKEY_CURRENT_USER, m_tree.Path().c_str(), 0, KEY_ALL_ACCESS, root.Receive()));

    // An empty path, a lone separator, leading and trailing separators, and a doubled one. Each of
    // them has an empty component, and each must get ERROR_INVALID_PARAMETER from all three entry
    // points.
    for (const wchar_t* subkey : { L"", L"\\", L"\\Child", L"Child\\", L"\\Child\\", L"Child\\\\Grandchild" }) {
        SCOPED_TRACE(::testing::Message() << "subkey \"" << subkey << "\"");
        EXPECT_EQ(ERROR_INVALID_PARAMETER, Common::DeleteRegistryTree(root.Get(), subkey));
        EXPECT_EQ(ERROR_INVALID_PARAMETER, Common::DeleteRegistryTreeInView(root.Get(), subkey, true));
        EXPECT_EQ(ERROR_INVALID_PARAMETER, Common::DeleteRegistryTreeInView(root.Get(), subkey, false));
        EXPECT_TRUE(m_tree.Has(L"Child\\Grandchild"));
    }
}

// A child that cannot be deleted (its name holds a NUL character, so no Win32 call
// opens it) comes back at every read of the key's first subkey. The walk steps past
// it, deletes the other children and leaves the key.
TEST_F(RegistryTree, StepsPastAChildThatStays)
{
    // Three plain branches. Unopenable children are then added to the tree itself and to M, so
    // both the top level and a nested level hold a child that stays.
    for (const wchar_t* key : { L"A\\A1", L"M\\M1\\M2", L"Z" })
        ASSERT_TRUE(m_tree.Add(key));
    ASSERT_TRUE(m_tree.AddUnopenableChild(L""));
    ASSERT_TRUE(m_tree.AddUnopenableChild(L"M"));
    const std::wstring path = m_tree.Path();

    // The same walk runs in the default view and then in the 64-bit view.
    for (const bool inView : { false, true }) {
        SCOPED_TRACE(inView ? "in the 64-bit view" : "in the default view");
        // The lambda holds its own copies and a shared result, so nothing it writes lives only on
        // this test's stack frame.
        auto result = std::make_shared<LONG>(ERROR_SUCCESS);
        EXPECT_TRUE(Fixtures::FinishesWithin(
            [path, inView, result] {
                *result = inView ? Common::DeleteRegistryTreeInView(HKEY_CURRENT_USER, path, true)
                                 : Common::DeleteRegistryTree(HKEY_CURRENT_USER, path);
            },
            std::chrono::seconds(20)));
        // A child that stays means the tree could not be fully deleted, so the result is a failure
        // code even though the walk finished.
        EXPECT_NE(ERROR_SUCCESS, *result);

        EXPECT_FALSE(m_tree.Has(L"A"));
        EXPECT_FALSE(m_tree.Has(L"M\\M1"));
        EXPECT_FALSE(m_tree.Has(L"Z"));
        // M stays because its unopenable child keeps it, while M1 beside that child is gone.
        EXPECT_TRUE(m_tree.Has(L"M"));
        EXPECT_TRUE(m_tree.Has(L""));
        auto left = Common::ListRegistrySubkeys(HKEY_CURRENT_USER, path);
        ASSERT_TRUE(left);
        // Exactly these two names are left, in enumeration order.
        EXPECT_EQ((std::list<std::wstring>{ L"Hidden", L"M" }), *left);
        // Puts a branch back so the second pass through the loop has something to delete again.
        ASSERT_TRUE(m_tree.Add(L"A\\A1"));
    }
}

// Link keys inside a tree, or the tree's key itself, go as links: what they point
// to stays whole. A link to the tree's own parent cannot make the walk go round.
class RegistryLinks : public ::testing::TestWithParam<int> {
protected:
    // Fills the target tree that the links point into; the checks in ExpectOtherWhole must find it
    // unchanged after every deletion.
    RegistryLinks()
    {
        m_other.Add(L"Settings\\Deep");
        m_other.Add(L"Plain");
    }

    // 0: the default view, 1: the 64-bit view, 2: the 32-bit view.
    LONG Delete(const std::wstring& path) const
    {
        switch (GetParam()) {
        case 1:
            return Common::DeleteRegistryTreeInView(HKEY_CURRENT_USER, path, true);
        case 2:
            return Common::DeleteRegistryTreeInView(HKEY_CURRENT_USER, path, false);
        default:
            return Common::DeleteRegistryTree(HKEY_CURRENT_USER, path);
        }
    }

    void ExpectOtherWhole() const
    {
        EXPECT_TRUE(m_other.Has(L"Settings\\Deep"));
        EXPECT_TRUE(m_other.Has(L"Plain"));
    }

    TempRegistryKey m_tree{ HKEY_CURRENT_USER, Fixtures::TestRegistryPath() };
    // The target tree is a sibling of m_tree, whose name is the tree's name plus "Other", so it
    // lies outside the deleted tree.
    TempRegistryKey m_other{ HKEY_CURRENT_USER, Fixtures::TestRegistryPath() + L"Other" };
};

TEST_P(RegistryLinks, LinksInsideATreeGoAsLinks)
{
    ASSERT_TRUE(m_tree.Add(L"Own\\Child"));
    // ToOther links to the whole target tree and Own\ToSettings links to one of its subkeys.
    // Own\Loop links to the shared parent that holds the tree itself, so a walk that followed
    // links would come back round to the tree.
    ASSERT_TRUE(m_tree.AddLink(L"ToOther", HKEY_CURRENT_USER, m_other.Path()));
    ASSERT_TRUE(m_tree.AddLink(L"Own\\ToSettings", HKEY_CURRENT_USER, m_other.Sub(L"Settings")));
    ASSERT_TRUE(m_tree.AddLink(L"Own\\Loop", HKEY_CURRENT_USER, L"Software\\RemovalToolTests"));

    // Starts at a code the call does not answer here, so success has to be written by the call.
    LONG result = ERROR_INVALID_FUNCTION;
    const std::wstring path = m_tree.Path();
    EXPECT_TRUE(Fixtures::FinishesWithin([&] { result = Delete(path); }, std::chrono::seconds(20)));

    EXPECT_EQ(ERROR_SUCCESS, result);
    // HasEntry on the tree's own name is used for trees that hold links; the targets are checked
    // with Has.
    EXPECT_FALSE(m_tree.HasEntry(L""));
    ExpectOtherWhole();
    EXPECT_TRUE(Fixtures::RegistryKeyExists(HKEY_CURRENT_USER, L"Software\\RemovalToolTests"));
}

TEST_P(RegistryLinks, AKeyThatIsALinkGoesAndItsTargetStays)
{
    // The key named Product is itself a link to the target tree, so the path given to Delete ends
    // at a link.
    ASSERT_TRUE(m_tree.AddLink(L"Product", HKEY_CURRENT_USER, m_other.Path()));

    EXPECT_EQ(ERROR_SUCCESS, Delete(m_tree.Sub(L"Product")));

    EXPECT_FALSE(m_tree.HasEntry(L"Product"));
    EXPECT_TRUE(m_tree.Has(L""));
    ExpectOtherWhole();
}

INSTANTIATE_TEST_SUITE_P(View, RegistryLinks, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // Names the instances after the view, so a failure report shows which
                             // view it ran in.
                             return std::string(info.param == 0 ? "Default" : info.param == 1 ? "View64" : "View32");
                         });

TEST_F(RegistryTree, ListsALinkByNameAndNothingThroughIt)
{
    // Lies beside the tree, not inside it, so what sits under Hidden is reachable only through the
    // link.
    TempRegistryKey other(HKEY_CURRENT_USER, m_tree.Path() + L"Other");
    ASSERT_TRUE(other.Add(L"Hidden\\Deeper"));
    ASSERT_TRUE(m_tree.Add(L"Own"));
    ASSERT_TRUE(m_tree.AddLink(L"Link", HKEY_CURRENT_USER, other.Path()));

    auto names = Common::ListRegistrySubkeys(HKEY_CURRENT_USER, m_tree.Path());
    ASSERT_TRUE(names);
    EXPECT_EQ((std::list<std::wstring>{ L"Link", L"Own" }), *names);
    // Listing through the link path gives null, so the helper does not list a link target's
    // subkeys.
    EXPECT_FALSE(Common::ListRegistrySubkeys(HKEY_CURRENT_USER, m_tree.Sub(L"Link")));
}

TEST_F(RegistryTree, ListsDirectSubkeyNamesInEnumerationOrder)
{
    for (const wchar_t* key : { L"Charlie", L"alpha\\Inner", L"Bravo" })
        ASSERT_TRUE(m_tree.Add(key));

    auto names = Common::ListRegistrySubkeys(HKEY_CURRENT_USER, m_tree.Path());

    ASSERT_TRUE(names);
    // Builds the expected list independently with RegEnumKeyW over the same key, using a
    // 260-character name buffer.
    std::list<std::wstring> enumerated;
    wchar_t name[260];
    Common::RegistryKey key;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, m_tree.Path().c_str(), 0, KEY_READ, key.Receive()));
    for (DWORD i = 0; RegEnumKeyW(key.Get(), i, name, 260) == ERROR_SUCCESS; ++i)
        enumerated.push_back(name);
    EXPECT_EQ(enumerated, *names);
    // Enumeration puts "alpha" before "Bravo" whatever the letter case and creation order; the
    // helper keeps that order instead of sorting the names itself.
    EXPECT_EQ((std::list<std::wstring>{ L"alpha", L"Bravo", L"Charlie" }), *names);
}

TEST_F(RegistryTree, ListIsNullForAKeyWithoutSubkeysOrAKeyThatDoesNotOpen)
{
    ASSERT_TRUE(m_tree.Add(L"Leaf"));

    // A leaf, a missing key and a missing key below the leaf all give null, so null does not tell
    // "no subkeys" apart from "does not open".
    for (const std::wstring& path : { m_tree.Sub(L"Leaf"), m_tree.Sub(L"Missing"), m_tree.Sub(L"Leaf\\Missing") }) {
        SCOPED_TRACE(::testing::Message() << "path " << std::string(path.begin(), path.end()));
        EXPECT_FALSE(Common::ListRegistrySubkeys(HKEY_CURRENT_USER, path));
    }
}

// HKLM\Software is redirected: the 32-bit view is a tree of its own.
class RegistryTreeViews : public ::testing::TestWithParam<bool> {
protected:
    RegistryTreeViews()
    {
        // Both views get identical contents, so a deletion in the wrong view would show up in the
        // kept tree.
        for (TempRegistryKey* tree : { &m_tree64, &m_tree32 }) {
            tree->Add(L"Level1\\Level2\\Level3");
            tree->Add(L"Other");
        }
    }

    // The same path under HKEY_LOCAL_MACHINE is opened once in each view; the two are separate
    // keys, as the comment above the class says.
    TempRegistryKey m_tree64{ HKEY_LOCAL_MACHINE, Fixtures::TestRegistryPath(), View64 };
    TempRegistryKey m_tree32{ HKEY_LOCAL_MACHINE, Fixtures::TestRegistryPath(), View32 };
};

TEST_P(RegistryTreeViews, DeletesOnlyTheRequestedView)
{
    const bool view64 = GetParam();
    TempRegistryKey& deleted = view64 ? m_tree64 : m_tree32;
    TempRegistryKey& kept = view64 ? m_tree32 : m_tree64;
    ASSERT_TRUE(deleted.Has(L"Level1\\Level2\\Level3"));
    ASSERT_TRUE(kept.Has(L"Level1\\Level2\\Level3"));

    // true selects the 64-bit view and false the 32-bit view.
    EXPECT_EQ(ERROR_SUCCESS, Common::DeleteRegistryTreeInView(HKEY_LOCAL_MACHINE, deleted.Path(), view64));

    EXPECT_FALSE(deleted.Has(L""));
    EXPECT_TRUE(kept.Has(L"Level1\\Level2\\Level3"));
    EXPECT_TRUE(kept.Has(L"Other"));
}

TEST_P(RegistryTreeViews, AChildThatStaysKeepsTheKeyInThatViewOnly)
{
    const bool view64 = GetParam();
    TempRegistryKey& deleted = view64 ? m_tree64 : m_tree32;
    TempRegistryKey& kept = view64 ? m_tree32 : m_tree64;
    ASSERT_TRUE(deleted.AddUnopenableChild(L""));
    const std::wstring path = deleted.Path();

    // The return code is not checked here; only the state left in each view is.
    EXPECT_TRUE(Fixtures::FinishesWithin(
        [path, view64] { Common::DeleteRegistryTreeInView(HKEY_LOCAL_MACHINE, path, view64); },
        std::chrono::seconds(20)));

    EXPECT_FALSE(deleted.Has(L"Level1"));
    EXPECT_TRUE(deleted.Has(L""));
    EXPECT_TRUE(kept.Has(L"Level1\\Level2\\Level3"));
    EXPECT_TRUE(kept.Has(L"Other"));
}

// A call without a view flag reaches the process's own view: the 64-bit one for
// a 64-bit process, the 32-bit one for a 32-bit process under WOW64.
TEST_F(RegistryTreeViews, DefaultViewIsTheProcessView)
{
    BOOL wow64 = FALSE;
    // On failure wow64 stays FALSE, and the test then treats the process as a native one.
    IsWow64Process(GetCurrentProcess(), &wow64);
    // Four-byte pointers without WOW64 means a 32-bit process on 32-bit Windows, which has no
    // second view to compare against.
    if (sizeof(void*) == 4 && !wow64)
        GTEST_SKIP() << "32-bit Windows has one registry view";
    // Under WOW64 the process view is the 32-bit one, so that is the tree the call without a flag
    // must delete.
    TempRegistryKey& deleted = wow64 ? m_tree32 : m_tree64;
    TempRegistryKey& kept = wow64 ? m_tree64 : m_tree32;

    EXPECT_EQ(ERROR_SUCCESS, Common::DeleteRegistryTree(HKEY_LOCAL_MACHINE, deleted.Path()));

    EXPECT_FALSE(deleted.Has(L""));
    EXPECT_TRUE(kept.Has(L"Level1\\Level2\\Level3"));
}

INSTANTIATE_TEST_SUITE_P(View, RegistryTreeViews, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "View64" : "View32");
                         });

// A class key under HKEY_CLASSES_ROOT with three verbs.
class ShellVerbKeys : public ::testing::Test {
protected:
    ShellVerbKeys()
    {
        // The open verb has two subkeys, one of them two levels deep, so deleting it removes a
        // subtree. Print and edit are siblings that must survive.
        for (const wchar_t* key : { L"shell\\open\\command", L"shell\\open\\ddeexec\\topic", L"shell\\print\\command",
                                    L"shell\\edit\\command" })
            m_class.Add(key);
    }

    // The class key name takes the test's name, so each test works on its own key under
    // HKEY_CLASSES_ROOT.
    const std::wstring m_classKey = L"RemovalToolTests." + Fixtures::TestName();
    TempRegistryKey m_class{ HKEY_CLASSES_ROOT, m_classKey };
};

TEST_F(ShellVerbKeys, DeleteShellOpenKeyRemovesOnlyTheOpenVerb)
{
    ASSERT_TRUE(m_class.Has(L"shell\\open\\ddeexec\\topic"));

    Common::DeleteShellOpenKey(m_classKey);

    EXPECT_FALSE(m_class.Has(L"shell\\open"));
    EXPECT_TRUE(m_class.Has(L"shell\\print\\command"));
    EXPECT_TRUE(m_class.Has(L"shell\\edit\\command"));
}

// A class key or its "shell" key that is a link reaches another class's verbs:
// nothing is deleted through it.
TEST_F(ShellVerbKeys, VerbsAreNeverDeletedThroughALink)
{
    // A real class with open and print verbs. Two more class keys reach it through links:
    // LinkedShell through its shell key and LinkedClass through its Class key. Both link routes
    // are handed to both delete calls.
    const std::wstring otherKey = m_classKey + L".Other";
    TempRegistryKey other(HKEY_CLASSES_ROOT, otherKey);
    ASSERT_TRUE(other.Add(L"shell\\open\\command"));
    ASSERT_TRUE(other.Add(L"shell\\print\\command"));
    TempRegistryKey linkedShell(HKEY_CLASSES_ROOT, m_classKey + L".LinkedShell");
    ASSERT_TRUE(linkedShell.AddLink(L"shell", HKEY_CLASSES_ROOT, other.Sub(L"shell")));
    TempRegistryKey linkedClass(HKEY_CLASSES_ROOT, m_classKey + L".LinkedClass");
    ASSERT_TRUE(linkedClass.AddLink(L"Class", HKEY_CLASSES_ROOT, otherKey));

    for (const std::wstring& classKey : { linkedShell.Path(), linkedClass.Sub(L"Class") }) {
        Common::DeleteShellOpenKey(classKey);
        Common::DeleteShellPrintKey(classKey);
    }

    EXPECT_TRUE(other.Has(L"shell\\open\\command"));
    EXPECT_TRUE(other.Has(L"shell\\print\\command"));
}

TEST_F(ShellVerbKeys, DeleteShellPrintKeyRemovesOnlyThePrintVerb)
{
    ASSERT_TRUE(m_class.Has(L"shell\\print\\command"));

    Common::DeleteShellPrintKey(m_classKey);

    EXPECT_FALSE(m_class.Has(L"shell\\print"));
    // The open verb's nested ddeexec key is a sibling here and must stay.
    EXPECT_TRUE(m_class.Has(L"shell\\open\\ddeexec\\topic"));
    EXPECT_TRUE(m_class.Has(L"shell\\edit\\command"));
}

}  // namespace
