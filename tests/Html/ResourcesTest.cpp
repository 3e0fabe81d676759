// The program's resources, as this test program carries them (removal_tool_resources),
// and the resource checker on program files.

#include "Html/PageResourceNames.h"
#include "tools/ResourceCheck.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<std::wstring> PageNames()
{
    return std::vector<std::wstring>(std::begin(RemovalToolResources::PageResourceNames),
                                     std::end(RemovalToolResources::PageResourceNames));
}

std::wstring ThisProgram()
{
    std::vector<wchar_t> buffer(32768);
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    return std::wstring(buffer.data(), length);
}

std::wstring Folder(const std::wstring& path)
{
    return path.substr(0, path.rfind(L'\\') + 1);
}

bool FileExists(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The checker program of this build tree: tools\resource-check.exe above this program.
std::wstring CheckerProgram()
{
    std::wstring folder = Folder(ThisProgram());
    while (!folder.empty()) {
        folder.pop_back();
        const std::wstring candidate = folder + L"\\tools\\resource-check.exe";
        if (FileExists(candidate))
            return candidate;
        folder = Folder(folder);
    }
    return std::wstring();
}

std::wstring FixtureProgram()
{
    return Folder(ThisProgram()) + L"resource-fixture.exe";
}

DWORD RunChecker(const std::wstring& program)
{
    std::wstring command = L"\"" + CheckerProgram() + L"\" \"" + program + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    SECURITY_ATTRIBUTES inherit = { sizeof inherit, nullptr, TRUE };
    HANDLE nul = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
    startup.hStdOutput = nul;
    startup.hStdError = nul;
    PROCESS_INFORMATION process = {};
    const BOOL started = CreateProcessW(nullptr, &command[0], nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr,
                                        &startup, &process);
    CloseHandle(nul);
    if (!started)
        return 0xFFFFFFFF;
    WaitForSingleObject(process.hProcess, 60000);
    DWORD code = 0xFFFFFFFF;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

bool Mentions(const ResourceCheck::Problems& problems, const std::wstring& text)
{
    return std::any_of(problems.begin(), problems.end(),
                       [&](const std::wstring& p) { return p.find(text) != std::wstring::npos; });
}

TEST(ProgramResources, PagesAreNamedByTheRootFolderAndTheirPathInIt)
{
    const std::vector<std::wstring> names = PageNames();
    for (const wchar_t* expected : { L"/Quillmere/removal-tool-dialog.htm", L"/Quillmere/popup-exit.htm",
                                     L"/Quillmere/popup-common-error.htm", L"/Quillmere/popup-restart.htm",
                                     L"/Quillmere/styles/removal-tool-dialog.css", L"/Quillmere/styles/dropdown-select.css",
                                     L"/Quillmere/styles/my-v-scrollbar.css", L"/Quillmere/styles/popup.css",
                                     L"/Quillmere/images/product-logo.png", L"/Quillmere/images/close-btn.png",
                                     L"/Quillmere/images/minimize-btn.png", L"/Quillmere/images/atention.png",
                                     L"/Quillmere/fonts/OpenSans-Regular.ttf", L"/Quillmere/fonts/OpenSans-Light.ttf",
                                     L"/Quillmere/fonts/Mplus1-Regular.otf", L"/Quillmere/fonts/LICENSE-OpenSans.txt",
                                     L"/Quillmere/fonts/LICENSE-Mplus.txt" })
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << "missing " << testing::PrintToString(expected);
}

TEST(ProgramResources, EveryPageResourceIsFoundByItsLowerCaseName)
{
    EXPECT_EQ(ResourceCheck::CheckPages(GetModuleHandleW(nullptr), PageNames()), ResourceCheck::Problems());
    // As the page storage asks: any case, never a leading backslash.
    EXPECT_NE(FindResourceW(nullptr, L"/QUILLMERE/STYLES/POPUP.CSS", MAKEINTRESOURCEW(23)), nullptr);
    EXPECT_EQ(FindResourceW(nullptr, L"/quillmere/localization.xml", MAKEINTRESOURCEW(23)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
}

TEST(ProgramResources, IconGroup128HasSixSizesAt32BitsPerPixel)
{
    std::vector<int> sizes;
    EXPECT_EQ(ResourceCheck::CheckIconGroup(GetModuleHandleW(nullptr), 128, &sizes), ResourceCheck::Problems());
    EXPECT_EQ(sizes, (std::vector<int>{ 128, 64, 48, 32, 24, 16 }));
    HICON large = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(128));
    EXPECT_NE(large, nullptr);
    HICON small = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(128), IMAGE_ICON, 16, 16, 0));
    ASSERT_NE(small, nullptr);
    ICONINFO info = {};
    ASSERT_TRUE(GetIconInfo(small, &info));
    BITMAP colour = {};
    GetObjectW(info.hbmColor, sizeof colour, &colour);
    EXPECT_EQ(colour.bmWidth, 16);
    EXPECT_EQ(colour.bmBitsPixel, 32);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(small);
}

TEST(ProgramResources, ManifestAsksForAdministratorRightsAndCommonControls)
{
    EXPECT_EQ(ResourceCheck::CheckManifest(GetModuleHandleW(nullptr)), ResourceCheck::Problems());
}

TEST(ProgramResources, VersionInformationNamesTheProgram)
{
    EXPECT_EQ(ResourceCheck::CheckVersionInfo(GetModuleHandleW(nullptr)), ResourceCheck::Problems());
    const std::wstring program = ThisProgram();
    DWORD ignored = 0;
    std::vector<BYTE> block(GetFileVersionInfoSizeW(program.c_str(), &ignored));
    ASSERT_FALSE(block.empty());
    ASSERT_TRUE(GetFileVersionInfoW(program.c_str(), 0, static_cast<DWORD>(block.size()), block.data()));
    auto value = [&](const wchar_t* name) {
        wchar_t* text = nullptr;
        UINT length = 0;
        const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
        if (!VerQueryValueW(block.data(), path.c_str(), reinterpret_cast<void**>(&text), &length) || !text)
            return std::wstring();
        return std::wstring(text);
    };
    EXPECT_EQ(value(L"ProductName"), L"Quillmere Desktop Removal Tool");
    EXPECT_EQ(value(L"CompanyName"), L"Fenwyck");
    EXPECT_EQ(value(L"OriginalFilename"), L"html_tests.exe");
}

TEST(ResourceChecker, ReadsAProgramFromItsFileWithoutRunningIt)
{
    ResourceCheck::DataFile program(ThisProgram());
    ASSERT_NE(program.Module(), nullptr) << program.Error();
    EXPECT_EQ(ResourceCheck::CheckPages(program.Module(), PageNames()), ResourceCheck::Problems());
    EXPECT_EQ(ResourceCheck::CheckIconGroup(program.Module(), 128), ResourceCheck::Problems());
    EXPECT_EQ(ResourceCheck::CheckManifest(program.Module()), ResourceCheck::Problems());
    EXPECT_EQ(ResourceCheck::CheckVersionInfo(program.Module()), ResourceCheck::Problems());
}

TEST(ResourceChecker, NamesEveryFactThatDoesNotHold)
{
    ResourceCheck::DataFile fixture(FixtureProgram());
    ASSERT_NE(fixture.Module(), nullptr) << fixture.Error();

    const ResourceCheck::Problems pages = ResourceCheck::CheckPages(fixture.Module(), PageNames());
    EXPECT_EQ(pages.size(), PageNames().size() - 1);
    EXPECT_TRUE(Mentions(pages, L"/quillmere/popup-exit.htm not found (error 1814)"));
    EXPECT_FALSE(Mentions(pages, L"removal-tool-dialog.htm"));

    std::vector<int> sizes;
    const ResourceCheck::Problems icon = ResourceCheck::CheckIconGroup(fixture.Module(), 128, &sizes);
    EXPECT_EQ(sizes, std::vector<int>{ 16 });
    EXPECT_TRUE(Mentions(icon, L"has 8 bits per pixel, not 32"));
    EXPECT_TRUE(Mentions(icon, L"is stored with 8 bits per pixel"));
    EXPECT_TRUE(Mentions(icon, L"not several"));
    EXPECT_TRUE(Mentions(ResourceCheck::CheckIconGroup(fixture.Module(), 129), L"icon group 129 not found"));

    const ResourceCheck::Problems manifest = ResourceCheck::CheckManifest(fixture.Module());
    EXPECT_TRUE(Mentions(manifest, L"execution level asInvoker, not requireAdministrator"));
    EXPECT_TRUE(Mentions(manifest, L"Common-Controls"));

    EXPECT_TRUE(Mentions(ResourceCheck::CheckVersionInfo(fixture.Module()), L"not found"));
}

TEST(ResourceChecker, ProgramExitsWithWhetherEveryFactHolds)
{
    ASSERT_FALSE(CheckerProgram().empty());
    EXPECT_EQ(RunChecker(ThisProgram()), 0u);
    EXPECT_EQ(RunChecker(FixtureProgram()), 1u);
    EXPECT_EQ(RunChecker(Folder(ThisProgram()) + L"no-such-program.exe"), 2u);
}

}  // namespace
