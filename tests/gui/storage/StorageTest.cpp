// Page storages: RT_HTML resources of this test program, and files of a folder.

#include "gui/storage/FileSystemStorage.h"
#include "gui/storage/SelfStorage.h"

#include "TempFolder.h"
#include "TestName.h"

#include <boost/interprocess/exceptions.hpp>
#include <gtest/gtest.h>

#include <string>

using namespace GuiFramework;

namespace {

// Copies GetSize bytes from GetData into a string. An item whose data is null gives an empty
// string, so a missing page compares equal to "".
std::string Bytes(const boost::shared_ptr<IStorageItem>& item)
{
    return item->GetData() ? std::string(static_cast<const char*>(item->GetData()), item->GetSize()) : std::string();
}

// A path is matched as a resource name under the root name passed to the constructor. Letter case
// is ignored and one leading "/" is allowed; any other form finds nothing.
TEST(SelfStorage, ResourcesByPathUnderTheRootWithoutRegardToCase)
{
    SelfStorage storage(GetModuleHandleW(nullptr), L"Fixture");
    const boost::shared_ptr<IStorageItem> page = storage.Open(L"popup.htm");
    ASSERT_NE(0u, page->GetSize());
    EXPECT_EQ(0u, Bytes(page).find("<html>"));
    // data holds the pointer the lookup must return. Comparing pointers rather than bytes shows
    // that every accepted spelling reaches the same resource as the plain name.
    struct Case {
        const wchar_t* path;
        const void* data;   // null: an empty item
    };
    const boost::shared_ptr<IStorageItem> sheet = storage.Open(L"styles/popup.css");
    ASSERT_NE(0u, sheet->GetSize());
    EXPECT_EQ(0u, Bytes(sheet).find("body, html"));
    // Every case expects a non-null item. A failed lookup gives an empty item (null data, size 0)
    // rather than a null pointer or an exception, unlike FileSystemStorage below.
    const Case cases[] = {
        {L"/popup.htm", page->GetData()},
        {L"POPUP.HTM", page->GetData()},
        {L"/Styles/Popup.CSS", sheet->GetData()},
        {L"", nullptr},                       // "/Fixture/" is no resource
        {L"localization.xml", nullptr},       // not among the resources
        {L"empty.htm", nullptr},              // a resource of 0 bytes
        {L"\\popup.htm", nullptr},            // only "/" starts a path
        {L"styles/../popup.htm", nullptr},    // resource names are not paths
    };
    for (const Case& c : cases) {
        const boost::shared_ptr<IStorageItem> item = storage.Open(c.path);
        ASSERT_TRUE(item);
        EXPECT_EQ(c.data, item->GetData()) << c.path;
        // For a hit, the size must equal the size of the resource whose data pointer was expected.
        if (c.data)
            EXPECT_EQ(c.data == page->GetData() ? page->GetSize() : sheet->GetSize(), item->GetSize()) << c.path;
        else
            EXPECT_EQ(0u, item->GetSize()) << c.path;
    }
    // A different root name finds nothing, even for a name that exists under "Fixture".
    EXPECT_EQ(nullptr, SelfStorage(GetModuleHandleW(nullptr), L"Other").Open(L"popup.htm")->GetData());
}

// Builds the pages under "root", plus outside.htm beside "root", which no path given to the
// storage may reach.
struct FolderStorage : ::testing::Test {
    Fixtures::TempFolder folder{Fixtures::TestName()};
    FolderStorage()
    {
        folder.AddFile(L"root\\popup.htm", "<html>popup</html>");
        folder.AddFile(L"root\\styles\\popup.css", "body { margin: 0; }");
        // A 0-byte file, used by the test where Open throws.
        folder.AddFile(L"root\\empty.htm", "");
        folder.AddFile(L"outside.htm", "<html>outside</html>");
    }
};

TEST_F(FolderStorage, FilesArePathsUnderTheRootMappedReadOnly)
{
    // Paths may start with "/", use either slash, and contain "." or ".." segments, as long as
    // they stay inside the root.
    FileSystemStorage storage(folder / L"root\\styles\\..");   // the root is made normal
    struct Case {
        const wchar_t* path;
        const char* content;
    };
    const Case cases[] = {
        {L"popup.htm", "<html>popup</html>"},
        {L"/styles/popup.css", "body { margin: 0; }"},   // as the kit asks for page files
        {L"styles\\popup.css", "body { margin: 0; }"},
        {L"styles/../popup.htm", "<html>popup</html>"},
        {L"./styles/./popup.css", "body { margin: 0; }"},
    };
    for (const Case& c : cases) {
        const boost::shared_ptr<IStorageItem> item = storage.Open(c.path);
        EXPECT_EQ(c.content, Bytes(item)) << c.path;
    }
}

// Here a failed Open throws interprocess_exception instead of returning an empty item. FullName
// returns an empty path for anything outside the root and the joined full path otherwise.
TEST_F(FolderStorage, MissingEmptyOrOutsideFilesThrow)
{
    FileSystemStorage storage(folder / L"root");
    const std::wstring outside = folder / L"outside.htm";
    // The drive prefix of the temp folder's absolute path. It is used to build the drive-relative,
    // extended-length and UNC spellings of the same outside file.
    const std::wstring drive = outside.substr(0, 2);   // "C:"
    // The drive-relative case drops the drive and the first backslash from the outside path, then
    // puts the drive back, giving a path relative to that drive's current folder.
    const std::wstring cases[] = {
        L"missing.htm",
        L"empty.htm",   // a file of 0 bytes cannot be mapped
        L"",
        L"../outside.htm",
        L"..\\outside.htm",
        L"styles/../../outside.htm",
        outside,                                        // an absolute path
        drive + outside.substr(2).substr(1),            // "C:path" relative to the drive
        L"\\\\?\\" + outside,
        L"\\\\localhost\\" + drive.substr(0, 1) + L"$" + outside.substr(2),   // UNC
        L"//localhost/" + drive.substr(0, 1) + L"$" + outside.substr(2),
    };
    for (const std::wstring& path : cases)
        EXPECT_THROW(storage.Open(path), boost::interprocess::interprocess_exception) << std::string(path.begin(), path.end());
    EXPECT_TRUE(storage.FullName(L"../outside.htm").empty());
    // A leading "/" is dropped when joining, so "/popup.htm" maps to the file under the root.
    EXPECT_EQ(std::filesystem::path(folder / L"root\\popup.htm"), storage.FullName(L"/popup.htm"));
}

} // namespace
