/*
 * Checks ProductPaths, which builds a catalogue product's folders and registry keys, against paths
 * assembled here from environment variables, so each expected value comes from a second source
 * beside the shell folders. The local Product helper copies the QuillmereDesktop catalogue entry
 * and overrides only its name, manager and publisher, so a test can vary those three while every
 * other field stays that of a real entry. Further tests cover the free helpers RemoveX86Marker and
 * ShortcutPath, and the manager and publisher folders of catalogue entries 0 to 11.
 */
#include "engine/ProductCatalogue.h"
#include "engine/ProductPaths.h"

#include <gtest/gtest.h>

#include <windows.h>

using RemovalTool::ProductCatalogue;
using RemovalTool::ProductInfo;
using RemovalTool::ProductPaths;

namespace {

// Folders as the environment names them: a second source beside the shell.
std::wstring Env(const wchar_t* name)
{
    wchar_t buffer[MAX_PATH] = {};
    // On success the call returns the value's length without its terminating null, so the string
    // holds exactly the value; a missing variable gives 0 and so an empty string, which the tests
    // check with ASSERT_FALSE where an empty prefix would make a wrong path look right.
    DWORD length = GetEnvironmentVariableW(name, buffer, MAX_PATH);
    return std::wstring(buffer, length);
}

bool On64BitWindows()
{
    SYSTEM_INFO info = {};
    // GetNativeSystemInfo reports the machine's architecture even to a 32-bit process running
    // under WOW64; only AMD64 counts here, so any other architecture gives false.
    GetNativeSystemInfo(&info);
    return info.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64;
}

// The 32-bit programs' Program Files folder, whatever this process's own is.
std::wstring ProgramFiles32()
{
    const std::wstring x86 = Env(L"ProgramFiles(x86)");
    // ProgramFiles(x86) is set only on 64-bit Windows; on 32-bit Windows it is empty and
    // ProgramFiles itself is the 32-bit folder.
    return x86.empty() ? Env(L"ProgramFiles") : x86;
}

ProductInfo Product(const wchar_t* name, const wchar_t* manager, const wchar_t* publisher)
{
    ProductInfo p = ProductCatalogue[QuillmereDesktop];
    p.Name = name;
    p.ManagerName = manager;
    p.Publisher = publisher;
    return p;
}

}  // namespace

TEST(ProductPaths, FoldersAndKeysOfAProductWithManagerAndPublisher)
{
    const ProductInfo product = Product(L"Quillmere Desktop", L"Quillmere Desktop Manager", L"Fenwyck");
    const ProductPaths paths(product);
    const std::wstring programData = Env(L"ProgramData"), appData = Env(L"APPDATA");
    ASSERT_FALSE(programData.empty());
    ASSERT_FALSE(appData.empty());

    // The product folder is expected under the 32-bit Program Files even when this test runs as a
    // 64-bit process, because ProgramFiles32 prefers ProgramFiles(x86).
    EXPECT_EQ(ProgramFiles32() + L"\\Quillmere Desktop\\", paths.ProgramFilesFolder());
    EXPECT_EQ(programData + L"\\Quillmere Desktop\\", paths.CommonAppDataFolder());
    EXPECT_EQ(appData + L"\\Quillmere Desktop\\", paths.AppDataFolder());
    EXPECT_EQ(programData + L"\\Microsoft\\Windows\\Start Menu\\Programs\\Quillmere Desktop\\", paths.StartMenuFolder());
    // The manager's folder nests the manager name under the publisher below ProgramData, while the
    // publisher's own folder lies below AppData; folders end in a backslash, registry keys do not.
    EXPECT_EQ(programData + L"\\Fenwyck\\Quillmere Desktop Manager\\", paths.ManagerDataFolder());
    EXPECT_EQ(appData + L"\\Fenwyck\\", paths.PublisherAppDataFolder());
    EXPECT_EQ(programData + L"\\Quillmere Desktop\\Installation\\UsageReport.dll", paths.UsageReportDllPath());
    EXPECT_EQ(L"Software\\Quillmere Desktop", paths.SoftwareKey());
    EXPECT_EQ(L".DEFAULT\\Software\\Quillmere Desktop", paths.DefaultUserSoftwareKey());
    // The common desktop is expected without a trailing backslash while Quick Launch has one, a
    // difference that ShortcutPath must absorb.
    EXPECT_EQ(Env(L"PUBLIC") + L"\\Desktop", ProductPaths::CommonDesktopFolder());
    EXPECT_EQ(appData + L"\\Microsoft\\Internet Explorer\\Quick Launch\\", ProductPaths::QuickLaunchFolder());
}

TEST(ProductPaths, ProductWithoutManagerOrPublisherHasNoSuchFolders)
{
    const ProductInfo product = Product(L"PDF Ostrel 2", L"", L"");
    const ProductPaths paths(product);
    // Empty manager and publisher names give "" for both folders, never bare ProgramData or
    // AppData; the name-based paths are built as usual.
    EXPECT_EQ(L"", paths.ManagerDataFolder());
    EXPECT_EQ(L"", paths.PublisherAppDataFolder());
    EXPECT_EQ(Env(L"ProgramData") + L"\\PDF Ostrel 2\\", paths.CommonAppDataFolder());
    EXPECT_EQ(L"Software\\PDF Ostrel 2", paths.SoftwareKey());
}

TEST(ProductPaths, SixtyFourBitFolderExistsOnlyOn64BitWindows)
{
    const ProductPaths paths(ProductCatalogue[QuillmereDesktop]);
    if (On64BitWindows()) {
        // ProgramW6432 names the native Program Files whatever this process's bitness, so it must
        // differ from the 32-bit folder; on 32-bit Windows there is no such folder and "" is
        // expected.
        EXPECT_EQ(Env(L"ProgramW6432") + L"\\Quillmere Desktop\\", paths.ProgramFiles64Folder());
        EXPECT_NE(paths.ProgramFilesFolder(), paths.ProgramFiles64Folder());
    } else {
        EXPECT_EQ(L"", paths.ProgramFiles64Folder());
    }
}

TEST(ProductPaths, ManagerAndPublisherFoldersOfEveryProduct)
{
    const std::wstring programData = Env(L"ProgramData") + L"\\", appData = Env(L"APPDATA") + L"\\";
    const struct {
        int id;
        const wchar_t* manager;    // below ProgramData, or "" for none
        const wchar_t* publisher;  // below AppData, or "" for none
    } cases[] = {
        {0, L"", L"Dravent\\"},
        {1, L"", L"Tarvel_Software_Limited\\"},
        {2, L"Tarvel Software\\Tavo Manager\\", L"Tarvel Software\\"},
        {3, L"", L""},
        {4, L"", L""},
        {5, L"", L""},
        {6, L"Tarvel Software\\Tavo Manager\\", L"Tarvel Software\\"},
        {7, L"brenwick\\PDF Ostrel 4 Manager\\", L"brenwick\\"},
        {8, L"HOLLIS MARROW\\Morvel Manager\\", L"HOLLIS MARROW\\"},
        {9, L"Halcyra\\PDF Canto 2016 Manager\\", L"Halcyra\\"},
        {10, L"Tarvel Software\\Tavo Desktop Manager\\", L"Tarvel Software\\"},
        {11, L"Fenwyck\\Quillmere Desktop Manager\\", L"Fenwyck\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const ProductPaths paths(ProductCatalogue[static_cast<size_t>(c.id)]);
        // An empty expected string selects "" rather than the bare root: for example, id 2 expects
        // ProgramData\Tarvel Software\Tavo Manager\, while ids 3 to 5 expect "" for both folders.
        EXPECT_EQ(*c.manager ? programData + c.manager : L"", paths.ManagerDataFolder());
        EXPECT_EQ(*c.publisher ? appData + c.publisher : L"", paths.PublisherAppDataFolder());
    }
}

TEST(ProductPaths, RemoveX86MarkerDropsEveryExactOccurrence)
{
    const struct {
        const wchar_t* in;
        const wchar_t* out;
    } cases[] = {
        {L"C:\\Program Files (x86)", L"C:\\Program Files"},
        {L"C:\\Program Files", L"C:\\Program Files"},
        {L"C:\\A (x86)\\B (x86)", L"C:\\A\\B"},
        {L"C:\\Program Files (X86)", L"C:\\Program Files (X86)"},
        {L" (x86) (x86)", L""},
        {L"", L""},
    };
    // Only the exact lower-case " (x86)", together with its leading blank, is dropped: "(X86)"
    // stays, and " (x86) (x86)" shrinks to "", so every occurrence goes, not just the first.
    for (const auto& c : cases)
        EXPECT_EQ(c.out, RemovalTool::RemoveX86Marker(c.in)) << c.in;
}

// A shortcut is looked for only in a folder this machine has: on "" the path would
// be relative to the drive or to the current folder.
TEST(ProductPaths, ShortcutPathNeedsAFolder)
{
    const struct {
        const wchar_t* folder;
        const wchar_t* path;
    } cases[] = {
        {L"", L""},
        {L"C:\\Users\\Public\\Desktop", L"C:\\Users\\Public\\Desktop\\Quillmere Desktop.lnk"},
        {L"C:\\Quick Launch\\", L"C:\\Quick Launch\\Quillmere Desktop.lnk"},
    };
    // A backslash is added only when the folder lacks one, so "C:\Quick Launch\" gives no doubled
    // separator, and an empty folder gives "" rather than a bare file name.
    for (const auto& c : cases)
        EXPECT_EQ(c.path, RemovalTool::ShortcutPath(c.folder, L"Quillmere Desktop")) << c.folder;
    // The two shortcut folders of this machine give the places Find and Remove use.
    const std::wstring desktop = RemovalTool::ProductPaths::CommonDesktopFolder();
    ASSERT_FALSE(desktop.empty());
    EXPECT_EQ(desktop + L"\\Quillmere Desktop.lnk", RemovalTool::ShortcutPath(desktop, L"Quillmere Desktop"));
    const std::wstring quickLaunch = RemovalTool::ProductPaths::QuickLaunchFolder();
    EXPECT_EQ(quickLaunch + L"Quillmere Desktop.lnk", RemovalTool::ShortcutPath(quickLaunch, L"Quillmere Desktop"));
}
