#include "AppSession.h"
#include "FakeFinder.h"
#include "PopupAnswerer.h"
#include "WindowsRestartStandIn.h"

#include "engine/ProductCatalogue.h"
#include "engine/ProductPaths.h"
#include "fixtures/gui/MessagePump.h"
#include "fixtures/gui/PageGeometry.h"
#include "gui/wrappers/Jquery.h"
#include "kit/Kit.h"
#include "kit/window/KitWindow.h"

#include "../engine/SampleMachine.h"
#include "PendingDeletions.h"
#include "SampleProduct.h"
#include "TempRegistry.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace AppFixtures;
using RemovalTool::ProductCatalogue;
using RemovalTool::ProductPaths;

namespace {

const ProductPaths& Paths()
{
    static const ProductPaths paths(ProductCatalogue[QuillmereDesktop]);
    return paths;
}

// Traces of the product that a test makes by hand (no installed module), gone after it.
class HandMadeTraces {
public:
    HandMadeTraces()
        : m_folder(Paths().ProgramFilesFolder())
    {
        Remove();
    }
    ~HandMadeTraces()
    {
        if (m_held != INVALID_HANDLE_VALUE)
            CloseHandle(m_held);
        Remove();
        Fixtures::ClearPendingDeletions();
    }
    HandMadeTraces(const HandMadeTraces&) = delete;
    HandMadeTraces& operator=(const HandMadeTraces&) = delete;

    const std::wstring& Folder() const { return m_folder; }

    std::wstring AddFile(const std::wstring& relative)
    {
        const std::filesystem::path path(m_folder + relative);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << "x";
        return path.wstring();
    }
    // A file that stays with access denied (5): read-only, and Remove does not clear it.
    std::wstring AddReadOnlyFile(const std::wstring& relative)
    {
        SetFileAttributesW((m_folder + relative).c_str(), FILE_ATTRIBUTE_NORMAL);
        const std::wstring path = AddFile(relative);
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY);
        return path;
    }
    // A file that stays as held by another program (32): open without delete sharing.
    std::wstring AddHeldFile(const std::wstring& relative)
    {
        const std::wstring path = AddFile(relative);
        m_held = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        return path;
    }
    Fixtures::TempRegistryKey& Keys() { return m_keys; }

private:
    void Remove()
    {
        std::error_code ignored;
        for (auto& entry : std::filesystem::recursive_directory_iterator(m_folder, ignored))
            SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
        std::filesystem::remove_all(m_folder, ignored);
    }

    std::wstring m_folder;
    HANDLE m_held = INVALID_HANDLE_VALUE;
    Fixtures::TempRegistryKey m_keys{HKEY_CURRENT_USER, Paths().SoftwareKey()};
};

struct MainWindow : ::testing::Test {
    Fixtures::WindowsRestartStandIn windows{FALSE};
    AppSession app;

    // Runs one search to its end.
    void Search()
    {
        app.Click("#find-reference");
        ASSERT_TRUE(app.WaitForCompletion());
    }
    void RemoveAll()
    {
        app.Click("#remove-all");
        ASSERT_TRUE(app.WaitForCompletion());
    }
    // The three controls that start workers: #product, #find-reference, #remove-all.
    std::vector<bool> Disabled() const
    {
        return {app.IsDisabled("#product"), app.IsDisabled("#find-reference"), app.IsDisabled("#remove-all")};
    }
    void SetProductValue(const wchar_t* value)
    {
        for (const htmlayout::dom::element& option : jquery::host(app.Window()).select("#product option"))
            HtmlKit::SetAttribute(option, "value", value);
    }
};

TEST_F(MainWindow, OpensAsAFramelessWindowWithOnlyTheSearchOffered)
{
    ASSERT_TRUE(app.WindowExists());
    EXPECT_TRUE(IsWindowVisible(app.Window()));
    EXPECT_EQ(0, GetWindowLongW(app.Window(), GWL_STYLE) & (WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
    EXPECT_EQ((std::vector<bool>{false, false, true}), Disabled());
    EXPECT_EQ(L"", app.State());
    EXPECT_EQ(std::vector<std::wstring>{L""}, app.Texts(".remove-list"));
}

// Status texts replace each other on "#state" in the order the finder sends them.
TEST_F(MainWindow, StatusTextsShowOneAfterTheOther)
{
    HANDLE seen[2] = {CreateEventW(nullptr, TRUE, FALSE, nullptr), CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    FakeFinder::Script script;
    script.find = [&seen](FakeFinder& finder) {
        finder.state(L"Searching in file system...");
        WaitForSingleObject(seen[0], 30000);
        finder.state(L"Searching in registry...");
        WaitForSingleObject(seen[1], 30000);
    };
    script.files = {L"C:\\Found\\"};
    app.Frame().SetFinderFactory(FakeFinders(script));

    app.Click("#find-reference");
    EXPECT_EQ((std::vector<bool>{true, true, true}), Disabled());
    EXPECT_TRUE(GuiFixtures::PumpUntil([&] { return app.State() == L"Searching in file system..."; }));
    SetEvent(seen[0]);
    EXPECT_TRUE(GuiFixtures::PumpUntil([&] { return app.State() == L"Searching in registry..."; }));
    EXPECT_EQ((std::vector<bool>{true, true, true}), Disabled());
    SetEvent(seen[1]);
    ASSERT_TRUE(app.WaitForCompletion());
    EXPECT_EQ(L"", app.State());
    EXPECT_EQ((std::vector<bool>{false, false, false}), Disabled());
    EXPECT_EQ(1, FakeFinder::finds.load());
    CloseHandle(seen[0]);
    CloseHandle(seen[1]);
}

// Each click starts exactly one worker, and a quick second search replaces the
// finder while the first worker still holds its own.
TEST_F(MainWindow, EachClickStartsOneSearchAndFindersAreReleasedByTheirWorkers)
{
    FakeFinder::Script script;
    script.find = [](FakeFinder&) { Sleep(200); };
    app.Frame().SetFinderFactory(FakeFinders(script));
    for (int search = 1; search <= 3; ++search) {
        Search();
        EXPECT_EQ(search, FakeFinder::finds.load());
        EXPECT_EQ(L"No references found.", app.State());
        EXPECT_EQ((std::vector<bool>{false, false, true}), Disabled());
    }
    EXPECT_TRUE(GuiFixtures::PumpUntil([] { return FakeFinder::living.load() == 1; }));
}

TEST_F(MainWindow, ASearchThatCannotStartSaysSoAndGivesTheControlsBack)
{
    for (const wchar_t* value : {L"x11", L"12", L"-1", L" 11", L"", L"99999999999"}) {
        SCOPED_TRACE(::testing::Message() << "value \"" << std::wstring(value).c_str() << "\"");
        SetProductValue(value);
        app.Click("#find-reference");
        EXPECT_EQ(L"The search could not be started.", app.State());
        EXPECT_EQ((std::vector<bool>{false, false, true}), Disabled());
    }
    // The product's own value still works.
    SetProductValue(L"11");
    Search();
    EXPECT_NE(L"The search could not be started.", app.State());
}

TEST_F(MainWindow, ASearchThatFailsSaysSoAndGivesTheControlsBack)
{
    FakeFinder::Script script;
    script.find = [](FakeFinder&) { throw std::runtime_error("the search broke"); };
    app.Frame().SetFinderFactory(FakeFinders(script));
    Search();
    EXPECT_EQ(L"The search failed.", app.State());
    EXPECT_EQ((std::vector<bool>{false, false, true}), Disabled());
}

// Names, keys and paths show as they read: no markup, no added lines, characters
// outside the basic plane intact, characters XML cannot carry as U+FFFD.
TEST_F(MainWindow, FoundNamesShowAsTheyRead)
{
    HandMadeTraces traces;
    const std::wstring file = traces.AddFile(L"Smile \xD83D\xDE00 & 'quote'.txt");
    for (const wchar_t* key : {L"A&B <b>x</b> \"q\"", L"</p><p class=\"path\">forged", L"Tab\there"})
        ASSERT_TRUE(traces.Keys().Add(key));

    Search();

    const std::wstring root = L"HKEY_CURRENT_USER\\" + Paths().SoftwareKey();
    std::vector<std::wstring> expected = {file,
                                          traces.Folder(),
                                          root + L"\\A&B <b>x</b> \"q\"",
                                          root + L"\\</p><p class=\"path\">forged",
                                          root + L"\\Tab\xFFFDhere",
                                          root};
    std::vector<std::wstring> shown = app.Texts(".remove-list p.path");
    std::sort(expected.begin(), expected.end());
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(expected, shown);
    EXPECT_EQ(2u + expected.size(), app.Texts(".remove-list p").size());  // two headings
}

// Failures are listed in path order with their codes; a code 5 asks to restart, and
// only "Yes" restarts (through the restart call, which tests replace).
TEST_F(MainWindow, FailuresAreListedAndAccessDeniedAsksForTheRestart)
{
    HandMadeTraces traces;
    const std::wstring held = traces.AddHeldFile(L"Bin\\held.dll");
    const std::wstring readOnly = traces.AddReadOnlyFile(L"Bin\\read-only.txt");
    Search();
    ASSERT_FALSE(app.IsDisabled("#remove-all"));

    const std::vector<std::wstring> lines = {
        L"Files which have not been deleted:",
        traces.Folder() + L". Error code: 145.",
        traces.Folder() + L"Bin\\. Error code: 145.",
        held + L". Error code: 32.",
        readOnly + L". Error code: 5.",
    };
    const struct {
        const char* answer;
        BOOL windowsAgrees;
        size_t requests;
        const wchar_t* state;
    } cases[] = {
        {"#no", TRUE, 0, L"Some files have not been deleted."},
        {".close-btn", TRUE, 0, L"Some files have not been deleted."},
        {"#yes", TRUE, 1, L"Some files have not been deleted."},
        {"#yes", FALSE, 1, L"Windows did not restart. Restart the computer to finish the removal."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.answer << (c.windowsAgrees ? "" : ", Windows refuses"));
        // Scheduling it for the restart took its read-only attribute: it is read-only again.
        traces.AddReadOnlyFile(L"Bin\\read-only.txt");
        Fixtures::WindowsRestartStandIn restart(c.windowsAgrees);
        PopupAnswerer answerer(app.Window(), c.answer);
        app.Click("#remove-all");
        ASSERT_TRUE(app.WaitForCompletion());
        EXPECT_TRUE(answerer.Answered());
        EXPECT_EQ(L"The uninstall has successfully completed. However, some files will be removed only after "
                  L"restarting your PC. Do you want restart now?",
                  answerer.Text());
        EXPECT_EQ(GetCurrentThreadId(), answerer.Thread());
        EXPECT_EQ(c.requests, restart.Requests().size());
        EXPECT_EQ(c.state, app.State());
        EXPECT_EQ(lines, app.Texts(".remove-list p"));
        // The removal can run again on the same finder.
        EXPECT_EQ((std::vector<bool>{false, false, false}), Disabled());
    }
}

TEST_F(MainWindow, FailuresWithoutAccessDeniedDoNotAskForTheRestart)
{
    HandMadeTraces traces;
    traces.AddHeldFile(L"held.dll");
    Search();
    PopupAnswerer answerer(app.Window(), "#yes");
    RemoveAll();
    EXPECT_EQ(L"Some files have not been deleted.", app.State());
    EXPECT_EQ(3u, app.Texts(".remove-list p").size());  // the heading, the folder, the file
    GuiFixtures::PumpUntil([] { return false; }, 300);
    EXPECT_FALSE(answerer.Answered());
    EXPECT_TRUE(windows.Requests().empty());
}

TEST_F(MainWindow, OnlyYesOnTheExitQuestionClosesTheWindow)
{
    for (const char* answer : {"#no", ".close-btn"}) {
        PopupAnswerer answerer(app.Window(), answer);
        app.Click(".close-btn");
        EXPECT_TRUE(answerer.Answered()) << answer;
        EXPECT_EQ(L"Do you want to exit Quillmere Desktop Removal Tool?", answerer.Text());
        GuiFixtures::PumpPending();
        EXPECT_TRUE(app.WindowExists()) << answer;
    }
    // Closes that do not come from the program itself are swallowed (Alt+F4 among them).
    SendMessageW(app.Window(), WM_SYSCOMMAND, SC_CLOSE, 0);
    SendMessageW(app.Window(), WM_CLOSE, 0, 0);
    GuiFixtures::PumpPending();
    EXPECT_TRUE(app.WindowExists());

    PopupAnswerer answerer(app.Window(), "#yes");
    app.Click(".close-btn");
    EXPECT_TRUE(answerer.Answered());
    EXPECT_TRUE(app.WaitForClose());
}

// An uninstall error shows its code in the error popup on the remove worker's thread;
// once the popup is closed, the program closes its window.
TEST_F(MainWindow, AnUninstallErrorIsShownThenTheWindowCloses)
{
    FakeFinder::Script script;
    script.files = {L"C:\\Found\\"};
    script.remove = [](FakeFinder&) { throw static_cast<RemovalTool::UninstallErrorCode>(1603); };
    app.Frame().SetFinderFactory(FakeFinders(script));
    Search();

    PopupAnswerer answerer(app.Window(), "#close");
    app.Click("#remove-all");
    EXPECT_EQ((std::vector<bool>{true, true, true}), Disabled());
    EXPECT_TRUE(app.WaitForClose());
    EXPECT_TRUE(answerer.Answered());
    EXPECT_NE(GetCurrentThreadId(), answerer.Thread());
    const std::wstring text = answerer.Text();
    EXPECT_NE(std::wstring::npos, text.find(L"Fatal error during installation.")) << text.c_str();
    EXPECT_NE(std::wstring::npos, text.find(L"Code: 1603")) << text.c_str();
}

TEST_F(MainWindow, AnErrorCodeWithoutTextShowsAsASignedNumber)
{
    FakeFinder::Script script;
    script.files = {L"C:\\Found\\"};
    script.remove = [](FakeFinder&) { throw static_cast<RemovalTool::UninstallErrorCode>(3221225477u); };
    app.Frame().SetFinderFactory(FakeFinders(script));
    Search();

    PopupAnswerer answerer(app.Window(), ".close-btn");
    app.Click("#remove-all");
    EXPECT_TRUE(app.WaitForClose());
    const std::wstring text = answerer.Text();
    EXPECT_NE(std::wstring::npos, text.find(L"Installation error.")) << text.c_str();
    EXPECT_NE(std::wstring::npos, text.find(L"Code: -1073741819")) << text.c_str();
}

}  // namespace

namespace {

// The whole road on the sample machine with the real engine: the found modules, files
// and keys as the list shows them, then the removal and its completion.
TEST_F(MainWindow, FindsAndRemovesTheSampleProduct)
{
    Fixtures::SampleProduct product;
    product.Install();
    struct Uninstall {
        Fixtures::SampleProduct& product;
        ~Uninstall() { product.Uninstall(); }
    } uninstall{product};

    app.Click("#find-reference");
    EXPECT_EQ((std::vector<bool>{true, true, true}), Disabled());
    ASSERT_TRUE(app.WaitForCompletion());
    EXPECT_EQ(L"", app.State());
    EXPECT_EQ((std::vector<bool>{false, false, false}), Disabled());

    // One row per module: name, product code and version, with no further spacing.
    std::vector<std::wstring> rows;
    for (const Fixtures::SampleModule& module : product.Modules())
        rows.push_back(module.name + L" found:product code:" + module.productCode + L" version " + module.versionText);
    const std::vector<std::wstring> paragraphs = app.Texts(".remove-list > p");
    ASSERT_GE(paragraphs.size(), rows.size() + 2);
    EXPECT_EQ(rows, std::vector<std::wstring>(paragraphs.begin(), paragraphs.begin() + rows.size()));
    EXPECT_EQ(L"Files and folders found:", paragraphs[rows.size()]);

    // Then the paths: the files in the finder's order, then the keys.
    const std::vector<std::wstring> paths = app.Texts(".remove-list p.path");
    const std::vector<std::wstring> keys = SampleMachine::ExpectedKeyTexts(product);
    ASSERT_GT(paths.size(), keys.size());
    const std::vector<std::wstring> files(paths.begin(), paths.end() - keys.size());
    SampleMachine::ExpectFilesInFinderOrder(product, files);
    std::vector<std::wstring> shownKeys(paths.end() - keys.size(), paths.end());
    std::sort(shownKeys.begin(), shownKeys.end());
    EXPECT_EQ(keys, shownKeys);

    app.Click("#remove-all");
    EXPECT_EQ((std::vector<bool>{true, true, true}), Disabled());
    EXPECT_EQ(std::vector<std::wstring>{L""}, app.Texts(".remove-list"));
    ASSERT_TRUE(app.WaitForCompletion());
    EXPECT_EQ(L"Removing completed.", app.State());
    EXPECT_EQ((std::vector<bool>{false, false, true}), Disabled());
    EXPECT_EQ(std::vector<std::wstring>{L""}, app.Texts(".remove-list"));
    EXPECT_TRUE(windows.Requests().empty());
    for (const std::wstring& folder : product.Folders())
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(folder.c_str())) << folder.c_str();
    for (const Fixtures::RegistryTrace& key : product.Keys())
        EXPECT_FALSE(key.Exists()) << key.Text().c_str();
    for (const std::wstring& decoy : product.DecoyFiles())
        EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(decoy.c_str())) << decoy.c_str();
}

}  // namespace

namespace {

// Choosing another product in the drop-down list starts over: the search is offered,
// the removal not, the list and the status line are emptied.
TEST_F(MainWindow, ChoosingAProductStartsOver)
{
    FakeFinder::Script script;
    script.files = {L"C:\\Found\\"};
    app.Frame().SetFinderFactory(FakeFinders(script));
    Search();
    ASSERT_FALSE(app.IsDisabled("#remove-all"));
    app.Frame().SetState(L"before");

    // A second entry to choose, the same product under another name.
    const jquery::element_list select = jquery::host(app.Window()).select("#product");
    ASSERT_EQ(1u, select.size());
    HtmlKit::HElement option = nullptr;
    ASSERT_EQ(HtmlKit::StatusOk, HtmlKit::CreateElement("option", L"Quillmere Desktop (again)", &option));
    HtmlKit::SetAttribute(option, "value", L"11");
    HtmlKit::InsertElement(option, select[0], HtmlKit::AppendIndex);
    HtmlKit::UnuseElement(option);

    app.Click("#product");
    const auto kit = HtmlKit::KitWindow::For(app.Window(), false);
    ASSERT_TRUE(kit && kit->DropDownOpen());
    const RECT list = kit->DropDownRect();
    GuiFixtures::PostClickAt(app.Window(), POINT{(list.left + list.right) / 2, list.top + (list.bottom - list.top) * 3 / 4});
    GuiFixtures::PumpPending();

    EXPECT_FALSE(kit->DropDownOpen());
    EXPECT_EQ(L"", app.State());
    EXPECT_EQ(std::vector<std::wstring>{L""}, app.Texts(".remove-list"));
    EXPECT_EQ((std::vector<bool>{false, false, true}), Disabled());
}

}  // namespace
