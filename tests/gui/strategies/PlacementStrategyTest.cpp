// HtmlWindowPlacementStrategy: the placement saved at close and restored at each Apply.

#include "gui/strategies/HtmlWindowPlacementStrategy.h"
#include "gui/strategies/IgnoreExitStrategy.h"
#include "gui/view/HtmlView.h"
#include "gui/view/WorkAreaCentring.h"

#include "fixtures/gui/FixtureContext.h"
#include "TempFolder.h"
#include "TestName.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <filesystem>

using namespace GuiFramework;
using namespace GuiFixtures;

namespace {

// The file sits in a "settings" folder that does not exist until a strategy is constructed.
struct PlacementTest : ::testing::Test {
    KitSession kit;
    ViewContext context = MakeContext();
    Fixtures::TempFolder folder{Fixtures::TestName()};
    std::wstring file = folder / L"settings\\main-window.dat";

    // rcNormalPosition holds the restored rectangle even while the window is maximised, so stored
    // rectangles are compared against it.
    RECT NormalRect(HWND window)
    {
        WINDOWPLACEMENT placement = {};
        placement.length = sizeof(placement);
        GetWindowPlacement(window, &placement);
        return placement.rcNormalPosition;
    }
    // The fallback rectangle: the page's minimum width, the minimum height for that width, placed
    // by CentreInWorkArea in the current work area.
    RECT Centred(HWND window)
    {
        const int width = static_cast<int>(HtmlKit::GetMinWidth(window));
        const int height = static_cast<int>(HtmlKit::GetMinHeight(window, static_cast<UINT>(width)));
        const POINT at = CentreInWorkArea(GetWorkArea(), width, height);
        return RECT{at.x, at.y, at.x + width, at.y + height};
    }
};

// Formats a rectangle as "left,top,right,bottom", so a failure prints the whole rectangle.
std::string Text(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," + std::to_string(r.bottom);
}

// The constructor creates the file's parent folders. A file where a folder must go makes it throw
// filesystem_error.
TEST_F(PlacementTest, TheConstructorMakesTheFilesFoldersOrThrows)
{
    HtmlWindowPlacementStrategy strategy(file);
    EXPECT_TRUE(folder.Has(L"settings"));
    ASSERT_TRUE(folder.AddFile(L"blocked", "a file where a folder should be"));
    EXPECT_THROW(HtmlWindowPlacementStrategy(folder / L"blocked\\inner\\window.dat"), std::filesystem::filesystem_error);
}

// A stored rectangle is kept when it is at least the page's width, no wider than the work area,
// has a positive width and touches the screen. Height beyond the work area is no reason to centre.
// Otherwise, or with no file, the window is centred.
TEST_F(PlacementTest, RestoreKeepsAStoredRectangleThatFitsAndCentresAnyOther)
{
    HtmlView view(L"owner.htm", context);
    const HWND window = view.GetHwnd();
    const RECT centred = Centred(window);
    const int width = centred.right - centred.left;
    const RECT area = GetWorkArea();
    struct Case {
        const char* what;
        bool write;
        RECT stored;
        bool kept;
    };
    const Case cases[] = {
        {"no file", false, {}, false},
        {"fits", true, {40, 30, 40 + width + 10, 30 + 500}, true},
        {"too tall stays", true, {40, 30, 40 + width, 30 + 5000}, true},
        {"narrower than the page", true, {40, 30, 40 + width - 1, 530}, false},
        {"wider than the work area", true, {0, 0, area.right - area.left + 1, 500}, false},
        {"negative width", true, {500, 30, 40, 530}, false},
        {"wholly outside", true, {-2000, 30, -2000 + width, 530}, false},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(file);
        if (c.write) {
            PlacementRecord record;
            record.rect = c.stored;
            ASSERT_TRUE(WritePlacementArchive(file, record));
        }
        HtmlWindowPlacementStrategy strategy(file);
        // Apply returns false in every case and leaves the window hidden.
        EXPECT_FALSE(strategy.Apply(window));
        RECT expected = c.kept ? c.stored : centred;
        RECT now = NormalRect(window);
        if (expected.bottom - expected.top > area.bottom - area.top)
            now.bottom = expected.bottom;   // the system caps the height; the strategy kept it
        EXPECT_EQ(Text(expected), Text(now)) << c.what;
        EXPECT_FALSE(IsWindowVisible(window)) << c.what;   // shown by the view's Show only
    }
}

// Three views share one file. The first saves on close, the second gets the saved rectangle as
// soon as the strategy is added, and closing it maximised saves the normal rectangle with the
// maximised mark. The third opens zoomed over that normal rectangle.
TEST_F(PlacementTest, CloseSavesAndTheNextRestoreBringsItBackMaximisedToo)
{
    {
        HtmlView view(L"owner.htm", context);
        view.AddStrategy(boost::make_shared<HtmlWindowPlacementStrategy>(file));
        view.Show();
        SetWindowPos(view.GetHwnd(), nullptr, 60, 70, 700, 480, SWP_NOZORDER);
        SendMessageW(view.GetHwnd(), WM_CLOSE, 1, 0);
    }
    PlacementRecord saved;
    ASSERT_TRUE(ReadPlacementArchive(file, saved));
    // 60,70 with a 700 by 480 size gives right 760 and bottom 550.
    EXPECT_EQ("60,70,760,550", Text(saved.rect));
    EXPECT_FALSE(saved.maximized);
    {
        // Closed maximised: restored first, saved with the mark.
        HtmlView view(L"owner.htm", context);
        view.AddStrategy(boost::make_shared<HtmlWindowPlacementStrategy>(file));
        EXPECT_EQ("60,70,760,550", Text(NormalRect(view.GetHwnd())));
        view.Show();
        ShowWindow(view.GetHwnd(), SW_MAXIMIZE);
        ASSERT_TRUE(IsZoomed(view.GetHwnd()));
        SendMessageW(view.GetHwnd(), WM_CLOSE, 1, 0);
    }
    ASSERT_TRUE(ReadPlacementArchive(file, saved));
    EXPECT_EQ("60,70,760,550", Text(saved.rect));
    EXPECT_TRUE(saved.maximized);
    {
        HtmlView view(L"owner.htm", context);
        view.AddStrategy(boost::make_shared<HtmlWindowPlacementStrategy>(file));
        EXPECT_TRUE(IsZoomed(view.GetHwnd()));
        EXPECT_EQ("60,70,760,550", Text(NormalRect(view.GetHwnd())));
    }
}

// Strategies see messages in the order they were added here. IgnoreExitStrategy claims the
// wParam-0 close, so the placement strategy never saves. The wParam-1 close passes through and is
// saved.
TEST_F(PlacementTest, ACloseThatAnEarlierStrategyClaimsIsNotSaved)
{
    HtmlView view(L"owner.htm", context);
    view.AddStrategy(boost::make_shared<IgnoreExitStrategy>());
    view.AddStrategy(boost::make_shared<HtmlWindowPlacementStrategy>(file));
    SendMessageW(view.GetHwnd(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(std::filesystem::exists(file));
    SendMessageW(view.GetHwnd(), WM_CLOSE, 1, 0);
    EXPECT_TRUE(std::filesystem::exists(file));
}

// Save does not throw when the path is a folder. Restore then finds nothing it can read and falls
// back to centring.
TEST_F(PlacementTest, AFileThatCannotBeWrittenIsSilentAndTheWindowIsCentred)
{
    ASSERT_TRUE(folder.AddFolder(L"settings\\main-window.dat"));   // a folder in the file's place
    HtmlView view(L"owner.htm", context);
    auto strategy = boost::make_shared<HtmlWindowPlacementStrategy>(file);
    view.AddStrategy(strategy);
    SetWindowPos(view.GetHwnd(), nullptr, 60, 70, 700, 480, SWP_NOZORDER);
    strategy->Save(view.GetHwnd());
    strategy->Restore(view.GetHwnd());
    EXPECT_EQ(Text(Centred(view.GetHwnd())), Text(NormalRect(view.GetHwnd())));
}

} // namespace
