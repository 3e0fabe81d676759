// HtmlResizeWindowStrategy2 on a real view window: borders, minimal and maximal sizes.

#include "gui/strategies/HtmlMoveWindowStrategy2.h"
#include "gui/strategies/HtmlResizeWindowStrategy2.h"
#include "gui/view/HtmlView.h"
#include "gui/view/WorkAreaCentring.h"

#include "fixtures/gui/FixtureContext.h"
#include "fixtures/gui/PageGeometry.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

using namespace GuiFramework;
using namespace GuiFixtures;

namespace {

// Each test gets a kit session, a context and a view of owner.htm.
struct ResizeTest : ::testing::Test {
    KitSession kit;
    ViewContext context = MakeContext();
    HtmlView view{L"owner.htm", context};
};

// The cases assume the client area fills the 300 by 200 window. The first three columns and rows
// and the last two are border, and corners combine two edges. Points outside the rectangle give
// HTCLIENT and are not claimed.
TEST_F(ResizeTest, BordersOfAThreeHundredByTwoHundredClientArea)
{
    struct Case {
        POINT client;
        LRESULT code;
        bool claimed;
    };
    const Case cases[] = {
        {{1, 1}, HTTOPLEFT, true},       {{297, 100}, HTCLIENT, false}, {{298, 100}, HTRIGHT, true},
        {{150, 198}, HTBOTTOM, true},    {{0, 0}, HTTOPLEFT, true},     {{299, 0}, HTTOPRIGHT, true},
        {{0, 199}, HTBOTTOMLEFT, true},  {{299, 199}, HTBOTTOMRIGHT, true}, {{2, 100}, HTLEFT, true},
        {{3, 100}, HTCLIENT, false},     {{150, 2}, HTTOP, true},       {{150, 3}, HTCLIENT, false},
        {{150, 197}, HTCLIENT, false},   {{-1, 100}, HTCLIENT, false},  {{300, 100}, HTCLIENT, false},
        {{150, 200}, HTCLIENT, false},
    };
    HtmlResizeWindowStrategy2 strategy;
    for (POINT origin : {POINT{100, 100}, POINT{-600, -400}}) {
        SetWindowPos(view.GetHwnd(), nullptr, origin.x, origin.y, 300, 200, SWP_NOZORDER);
        for (const Case& c : cases) {
            int handled = 0;
            const POINT screen = ClientToScreenPoint(view.GetHwnd(), c.client);
            EXPECT_EQ(c.code, strategy.HitTest(screen, view.GetHwnd(), &handled)) << c.client.x << "," << c.client.y;
            EXPECT_EQ(c.claimed, handled != 0) << c.client.x << "," << c.client.y;
        }
    }
}

// Priority 100 makes the resize strategy run before the move strategy even though it was added
// later. A corner point inside the caption area is therefore a border, while the heading's centre
// falls through to HTCAPTION.
TEST_F(ResizeTest, ABorderInsideACaptionAreaIsABorder)
{
    SetWindowPos(view.GetHwnd(), nullptr, 100, 100, 700, 500, SWP_NOZORDER);
    view.AddStrategy(boost::make_shared<HtmlMoveWindowStrategy2>(false));
    view.AddStrategy(boost::make_shared<HtmlResizeWindowStrategy2>());   // priority 100: first
    const LPARAM corner = PointLParam(ClientToScreenPoint(view.GetHwnd(), POINT{1, 1}));
    EXPECT_EQ(HTTOPLEFT, SendMessageW(view.GetHwnd(), WM_NCHITTEST, 0, corner));
    const LPARAM heading = PointLParam(ClientToScreenPoint(view.GetHwnd(), ElementCentre(view.GetHwnd(), ".heading")));
    EXPECT_EQ(HTCAPTION, SendMessageW(view.GetHwnd(), WM_NCHITTEST, 0, heading));
}

// WM_GETMINMAXINFO gets the page's minimum width and the minimum height for that width as the
// minimum tracking size. It gets the work area as the maximised size and position, returns 0, and
// leaves ptMaxTrackSize as it came in.
TEST_F(ResizeTest, TrackingStopsAtThePagesMinimalSizeAndMaximisingFillsTheWorkArea)
{
    const int width = static_cast<int>(HtmlKit::GetMinWidth(view.GetHwnd()));
    const int height = static_cast<int>(HtmlKit::GetMinHeight(view.GetHwnd(), static_cast<UINT>(width)));
    auto strategy = boost::make_shared<HtmlResizeWindowStrategy2>();
    view.AddStrategy(strategy);
    EXPECT_EQ(100, strategy->GetPriority());

    MINMAXINFO info = {};
    info.ptMaxTrackSize = POINT{4321, 1234};
    EXPECT_EQ(0, SendMessageW(view.GetHwnd(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info)));
    const RECT area = GetWorkArea();
    EXPECT_EQ(width, info.ptMinTrackSize.x);
    EXPECT_EQ(height, info.ptMinTrackSize.y);
    EXPECT_EQ(area.right - area.left, info.ptMaxSize.x);
    EXPECT_EQ(area.bottom - area.top, info.ptMaxSize.y);
    EXPECT_EQ(area.left, info.ptMaxPosition.x);
    EXPECT_EQ(area.top, info.ptMaxPosition.y);
    EXPECT_EQ(4321, info.ptMaxTrackSize.x);   // left as the system set it

    view.Show();
    // A 10 by 10 request is raised to the page's minimum size by the minimum tracking size.
    SetWindowPos(view.GetHwnd(), nullptr, 0, 0, 10, 10, SWP_NOZORDER | SWP_NOMOVE);
    RECT r = {};
    GetWindowRect(view.GetHwnd(), &r);
    EXPECT_EQ(width, r.right - r.left);
    EXPECT_EQ(height, r.bottom - r.top);

    // Maximising uses ptMaxSize and ptMaxPosition, so the window covers the work area exactly.
    ShowWindow(view.GetHwnd(), SW_MAXIMIZE);
    GetWindowRect(view.GetHwnd(), &r);
    EXPECT_EQ(area.left, r.left);
    EXPECT_EQ(area.top, r.top);
    EXPECT_EQ(area.right, r.right);
    EXPECT_EQ(area.bottom, r.bottom);
}

} // namespace
