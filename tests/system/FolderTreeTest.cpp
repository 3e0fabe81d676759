/*
 * Tests for Common::DeleteFolderTree and Common::ListFolderTree, run against real files that each
 * test builds inside its own TempFolder. Deletion walks the tree and keeps going past failures.
 * Each path it cannot remove goes into a FailureMap with its Win32 error code, and each folder
 * left non-empty is recorded with ERROR_DIR_NOT_EMPTY. Listing appends paths depth-first, with
 * every folder written with a trailing backslash and placed after its contents. Both functions
 * refuse empty, relative and root paths. The fixture gives every test a fresh folder, failure map
 * and listing, and the tests check the results against these.
 */
#include "system/FolderTree.h"
#include "system/UniqueHandle.h"

#include "TempFolder.h"
#include "TestName.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>

using Fixtures::TempFolder;
using RemovalTool::FailureMap;

namespace {

// gtest builds a new fixture for each test, so the folder named after the test, the empty map and
// the empty list never carry over between tests.
class FolderTree : public ::testing::Test {
protected:
    TempFolder m_folder{ Fixtures::TestName() };
    FailureMap m_failures;
    std::vector<std::wstring> m_listed;
};

// The names directly in a folder, in the order the file system returns them.
std::vector<std::wstring> EntriesOf(const std::wstring& folder)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW entry;
    // The search pattern is folder plus "*", so callers must pass the folder with its trailing
    // backslash; if no search starts, the result is empty.
    Common::FindHandle search(FindFirstFileW((folder + L"*").c_str(), &entry));
    if (search) {
        do {
            const std::wstring name = entry.cFileName;
            // Skip the "." and ".." entries, which the search returns for every folder.
            if (name != L"." && name != L"..")
                names.push_back(name);
        } while (FindNextFileW(search.Get(), &entry));
    }
    return names;
}

bool MakeReadOnly(const std::wstring& path)
{
    // Replaces all attributes with read-only alone; true on success.
    return SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY) != FALSE;
}

TEST_F(FolderTree, DeletesANestedTreeAndRecordsNothing)
{
    for (const wchar_t* file : { L"Top\\a.txt", L"Top\\Sub\\b.txt", L"Top\\Sub\\Deeper\\c.txt", L"Top\\z.txt" })
        ASSERT_TRUE(m_folder.AddFile(file));
    ASSERT_TRUE(m_folder.AddFolder(L"Top\\Empty"));
    ASSERT_TRUE(m_folder.AddFile(L"TopNeighbour\\keep.txt"));

    // The sibling "TopNeighbour" shares the prefix "Top", so it checks that deletion stays inside
    // the named folder rather than matching by string prefix.
    Common::DeleteFolderTree(m_folder / L"Top\\", m_failures, false);

    EXPECT_TRUE(m_failures.empty());
    EXPECT_FALSE(m_folder.Has(L"Top"));
    EXPECT_TRUE(m_folder.Has(L"TopNeighbour\\keep.txt"));
}

TEST_F(FolderTree, EmptyFolderIsRemovedAndListedAlone)
{
    ASSERT_TRUE(m_folder.AddFolder(L"Empty"));

    // An empty folder lists as just itself, with its trailing backslash.
    Common::ListFolderTree(m_folder / L"Empty\\", m_listed);
    Common::DeleteFolderTree(m_folder / L"Empty\\", m_failures, false);

    EXPECT_EQ(std::vector<std::wstring>{ m_folder / L"Empty\\" }, m_listed);
    EXPECT_TRUE(m_failures.empty());
    EXPECT_FALSE(m_folder.Has(L"Empty"));
}

TEST_F(FolderTree, MissingFolderRecordsNothingAndIsStillListed)
{
    // A missing folder is not a failure, yet listing still appends the path it was given.
    Common::DeleteFolderTree(m_folder / L"Missing\\", m_failures, false);
    Common::ListFolderTree(m_folder / L"Missing\\", m_listed);

    EXPECT_TRUE(m_failures.empty());
    EXPECT_EQ(std::vector<std::wstring>{ m_folder / L"Missing\\" }, m_listed);
}

TEST_F(FolderTree, ReadOnlyFileStaysWithAccessDeniedUnlessCleared)
{
    // Both passes use the same tree; a local map per pass keeps the false pass's failures out of
    // the true pass's check.
    for (const bool clearReadOnly : { false, true }) {
        SCOPED_TRACE(clearReadOnly ? "clearReadOnly true" : "clearReadOnly false");
        FailureMap failures;
        ASSERT_TRUE(m_folder.AddFile(L"Tree\\Sub\\locked.txt"));
        ASSERT_TRUE(m_folder.AddFile(L"Tree\\Sub\\plain.txt"));
        ASSERT_TRUE(MakeReadOnly(m_folder / L"Tree\\Sub\\locked.txt"));

        Common::DeleteFolderTree(m_folder / L"Tree\\", failures, clearReadOnly);

        EXPECT_FALSE(m_folder.Has(L"Tree\\Sub\\plain.txt"));
        if (clearReadOnly) {
            EXPECT_TRUE(failures.empty());
            EXPECT_FALSE(m_folder.Has(L"Tree"));
        } else {
            // The file fails, and each folder from its parent up to the root then fails as not
            // empty; plain.txt is still gone, so the walk went on past the failure.
            const FailureMap expected{ { m_folder / L"Tree\\Sub\\locked.txt", ERROR_ACCESS_DENIED },
                                       { m_folder / L"Tree\\Sub\\", ERROR_DIR_NOT_EMPTY },
                                       { m_folder / L"Tree\\", ERROR_DIR_NOT_EMPTY } };
            EXPECT_EQ(expected, failures);
            EXPECT_TRUE(m_folder.Has(L"Tree\\Sub\\locked.txt"));
        }
    }
}

TEST_F(FolderTree, FileHeldOpenWithoutDeleteSharingIsRecordedAndTheWalkGoesOn)
{
    for (const wchar_t* file : { L"Tree\\a.txt", L"Tree\\Open\\held.txt", L"Tree\\Open\\other.txt", L"Tree\\z.txt" })
        ASSERT_TRUE(m_folder.AddFile(file));
    // Sharing allows read and write but not delete, so removal fails with a sharing violation even
    // with the read-only clearing on; the handle stays open until the test ends.
    Common::FileHandle held(CreateFileW((m_folder / L"Tree\\Open\\held.txt").c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(held);

    Common::DeleteFolderTree(m_folder / L"Tree\\", m_failures, true);

    const FailureMap expected{ { m_folder / L"Tree\\Open\\held.txt", ERROR_SHARING_VIOLATION },
                               { m_folder / L"Tree\\Open\\", ERROR_DIR_NOT_EMPTY },
                               { m_folder / L"Tree\\", ERROR_DIR_NOT_EMPTY } };
    EXPECT_EQ(expected, m_failures);
    // Files before and after the held one in the walk are removed; only the held file and its
    // folder remain.
    EXPECT_EQ(std::vector<std::wstring>{ L"Open" }, EntriesOf(m_folder / L"Tree\\"));
    EXPECT_EQ(std::vector<std::wstring>{ L"held.txt" }, EntriesOf(m_folder / L"Tree\\Open\\"));
}

TEST_F(FolderTree, FirstRecordedCodeForAPathWins)
{
    ASSERT_TRUE(m_folder.AddFile(L"Tree\\locked.txt"));
    ASSERT_TRUE(MakeReadOnly(m_folder / L"Tree\\locked.txt"));
    // A code stored before the call must survive the access-denied failure the walk meets on the
    // same path.
    m_failures[m_folder / L"Tree\\locked.txt"] = 32;

    Common::DeleteFolderTree(m_folder / L"Tree\\", m_failures, false);
    // A second walk fails on the same paths again, yet each path keeps exactly one entry holding
    // its first code.
    Common::DeleteFolderTree(m_folder / L"Tree\\", m_failures, false);

    const FailureMap expected{ { m_folder / L"Tree\\locked.txt", 32 }, { m_folder / L"Tree\\", ERROR_DIR_NOT_EMPTY } };
    EXPECT_EQ(expected, m_failures);
}

// A\ holding a.txt, B\ (holding c.txt) and z.txt: the list follows the file
// system's order, B's contents then B\ where B is met, and A\ last.
TEST_F(FolderTree, ListsDepthFirstWithEachFolderAfterItsContents)
{
    ASSERT_TRUE(m_folder.AddFile(L"A\\a.txt"));
    ASSERT_TRUE(m_folder.AddFile(L"A\\B\\c.txt"));
    ASSERT_TRUE(m_folder.AddFile(L"A\\z.txt"));
    const std::wstring a = m_folder / L"A\\";
    std::vector<std::wstring> expected;
    // Expected order is built from the file system's own enumeration, so the test does not depend
    // on it; B's slot expands to its contents, then B\.
    for (const std::wstring& name : EntriesOf(a)) {
        if (name == L"B") {
            expected.push_back(a + L"B\\c.txt");
            expected.push_back(a + L"B\\");
        } else {
            expected.push_back(a + name);
        }
    }
    expected.push_back(a);
    // A preexisting entry shows that listing appends to the vector rather than clearing it.
    m_listed.push_back(L"already there");

    Common::ListFolderTree(a, m_listed);

    expected.insert(expected.begin(), L"already there");
    EXPECT_EQ(expected, m_listed);
}

// The folder named without its trailing "\" is walked as if it had one.
TEST_F(FolderTree, AddsTheMissingTrailingBackslash)
{
    ASSERT_TRUE(m_folder.AddFile(L"Tree\\Sub\\locked.txt"));
    ASSERT_TRUE(MakeReadOnly(m_folder / L"Tree\\Sub\\locked.txt"));
    const std::wstring tree = m_folder / L"Tree";

    Common::ListFolderTree(tree, m_listed);
    Common::DeleteFolderTree(tree, m_failures, false);

    // Every output path carries the backslash the functions added to "Tree".
    const std::vector<std::wstring> listed{ tree + L"\\Sub\\locked.txt", tree + L"\\Sub\\", tree + L"\\" };
    EXPECT_EQ(listed, m_listed);
    const FailureMap expected{ { tree + L"\\Sub\\locked.txt", ERROR_ACCESS_DENIED },
                               { tree + L"\\Sub\\", ERROR_DIR_NOT_EMPTY },
                               { tree + L"\\", ERROR_DIR_NOT_EMPTY } };
    EXPECT_EQ(expected, m_failures);
}

// Names that Windows' path parser would change (a trailing dot or blank) and paths
// longer than MAX_PATH are listed and deleted as they are, under their plain paths.
TEST_F(FolderTree, NamesEndingInADotOrABlankAndLongPathsAreTakenAsTheyAre)
{
    std::wstring deep = L"Tree\\Deep";
    // Six levels of a backslash plus 50 letters add 306 characters, enough to pass MAX_PATH (260)
    // whatever the temp folder's length; the next assert confirms it.
    for (int level = 0; level < 6; ++level)
        deep += L"\\" + std::wstring(50, static_cast<wchar_t>(L'a' + level));
    // "Dir." and "Dir" are separate folders; if the trailing dot were stripped, they would
    // collide.
    const std::vector<std::wstring> files{ L"Tree\\dot.", L"Tree\\blank ", L"Tree\\Dir.\\inner.txt",
                                           L"Tree\\Dir\\other.txt", deep + L"\\file.txt" };
    for (const std::wstring& file : files)
        ASSERT_TRUE(m_folder.AddFile(file)) << file.c_str();
    ASSERT_GT((m_folder / deep).size(), static_cast<std::size_t>(MAX_PATH));
    const std::wstring tree = m_folder / L"Tree\\";

    Common::ListFolderTree(tree, m_listed);

    std::vector<std::wstring> expected{ tree, tree + L"Dir.\\", tree + L"Dir\\" };
    for (const std::wstring& file : files)
        expected.push_back(m_folder / file);
    // Each step cuts off the last folder name. Searching from size() - 2 skips the trailing
    // backslash, and erasing after the backslash found keeps one. For example, "…\Tree\Deep\aaa…\"
    // becomes "…\Tree\Deep\", then "…\Tree\", where the loop stops because that length equals
    // tree's.
    for (std::wstring folder = m_folder / deep + L"\\"; folder.size() > tree.size();
         folder.erase(folder.rfind(L'\\', folder.size() - 2) + 1))
        expected.push_back(folder);
    // Both sides are sorted because order within each folder follows the file system.
    std::sort(expected.begin(), expected.end());
    std::sort(m_listed.begin(), m_listed.end());
    EXPECT_EQ(expected, m_listed);

    Common::DeleteFolderTree(tree, m_failures, false);

    // gtest streams the message only on failure, so begin() is dereferenced only when the map
    // holds an entry.
    EXPECT_TRUE(m_failures.empty()) << m_failures.begin()->first.c_str() << " " << m_failures.begin()->second;
    EXPECT_FALSE(m_folder.Has(L"Tree"));
}

// Drive and share roots are never listed (nor deleted: both functions share the check).
TEST_F(FolderTree, ListsNothingForAnEmptyRelativeOrRootPath)
{
    // These cover an empty path, relative and drive-relative paths, drive roots with either slash,
    // a path rooted without a drive, paths whose dot segments resolve to a root, device-prefixed
    // roots and a share root.
    for (const wchar_t* path : { L"", L"relative\\", L"C:", L"C:\\", L"c:/", L"C:relative\\", L"\\", L"\\Windows\\",
                                 L"C:\\Windows\\..\\", L"C:\\.\\", L"\\\\?\\C:\\", L"\\\\.\\C:\\",
                                 L"\\\\server\\share\\" }) {
        SCOPED_TRACE(::testing::Message() << "path \"" << path << "\"");
        std::vector<std::wstring> listed;
        Common::ListFolderTree(path, listed);
        EXPECT_TRUE(listed.empty());
    }
}

// Relative paths are resolved against the current folder, which here is the
// test's own: a path that slipped through could only delete what the test made.
TEST_F(FolderTree, DeletesNothingForARelativePath)
{
    ASSERT_TRUE(m_folder.AddFile(L"Sub\\file.txt"));
    ASSERT_TRUE(MakeReadOnly(m_folder / L"Sub\\file.txt"));
    // The current folder is saved, then set to the test folder, so any relative form resolves
    // inside it.
    wchar_t previous[MAX_PATH];
    ASSERT_NE(0u, GetCurrentDirectoryW(MAX_PATH, previous));
    ASSERT_TRUE(SetCurrentDirectoryW(m_folder.Path().c_str()));
    const std::wstring rooted = m_folder.Path().substr(2) + L"Sub\\";  // "\RemovalToolTests\...\Sub\"

    for (const std::wstring& path : { std::wstring(), std::wstring(L"Sub\\"), std::wstring(L"Sub"),
                                      std::wstring(L".\\Sub\\"), std::wstring(L"C:Sub\\"), rooted }) {
        SCOPED_TRACE(::testing::Message() << "path \"" << std::string(path.begin(), path.end()) << "\"");
        // Read-only clearing is on, so only a refusal to act can leave the read-only file
        // standing.
        Common::DeleteFolderTree(path, m_failures, true);
        EXPECT_TRUE(m_failures.empty());
        EXPECT_TRUE(m_folder.Has(L"Sub\\file.txt"));
    }
    // Restores the folder saved above so later tests run from it.
    SetCurrentDirectoryW(previous);
}

}  // namespace
