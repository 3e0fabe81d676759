// HtmlWindowRoundRectStrategy: the window's region rounds its top corners only.

#include "gui/strategies/HtmlWindowRoundRectStrategy.h"
#include "gui/view/HtmlView.h"

#include "fixtures/gui/FixtureContext.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

using namespace GuiFramework;
using namespace GuiFixtures;

namespace {

// A 20 by 20 rounding on a 300 by 200 window: points in the top corners fall outside the region,
// the bottom corners stay inside, and x 300 lies beyond the width. WM_SIZE returns 0 without
// claiming, so other handlers still see it.
TEST(RoundRectStrategy, TopCornersRoundBottomCornersSquare)
{
    KitSession kit;
    ViewContext context = MakeContext();
    HtmlView view(L"child.htm", context);
    SetWindowPos(view.GetHwnd(), nullptr, 0, 0, 300, 200, SWP_NOZORDER | SWP_NOMOVE);
    auto strategy = boost::make_shared<HtmlWindowRoundRectStrategy>(20, 20);
    EXPECT_TRUE(strategy->Apply(view.GetHwnd()));
    int handled = 0;
    EXPECT_EQ(0, strategy->WindowProc(view.GetHwnd(), WM_SIZE, 0, 0, &handled));
    EXPECT_EQ(0, handled);

    // GetWindowRgn copies into an existing region, so an empty one is created first and deleted
    // after.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(ERROR, GetWindowRgn(view.GetHwnd(), region));
    struct Case {
        POINT point;
        bool inside;
    };
    const Case cases[] = {
        {{0, 0}, false},   {{1, 1}, false},    {{298, 1}, false},  {{10, 10}, true},  {{150, 0}, true},
        {{0, 100}, true},  {{0, 199}, true},   {{299, 199}, true}, {{150, 199}, true}, {{300, 100}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.inside, PtInRegion(region, c.point.x, c.point.y) != FALSE) << c.point.x << "," << c.point.y;
    DeleteObject(region);

    // A window that is gone takes no region.
    const HWND window = view.GetHwnd();
    DestroyWindow(window);
    // Apply returns false for a handle whose window is destroyed.
    EXPECT_FALSE(strategy->Apply(window));
}

} // namespace
