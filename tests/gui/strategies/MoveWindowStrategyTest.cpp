// HtmlMoveWindowStrategy2 and IgnoreExitStrategy on real view windows.

#include "gui/strategies/HtmlMoveWindowStrategy2.h"
#include "gui/strategies/IgnoreExitStrategy.h"
#include "gui/strategies/ScreenPoint.h"
#include "gui/view/HtmlView.h"

#include "fixtures/gui/FixtureContext.h"
#include "fixtures/gui/PageGeometry.h"
#include "fixtures/gui/RecordingStrategy.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

using namespace GuiFramework;
using namespace GuiFixtures;

namespace {

// Each test gets a kit session, a context and a view of owner.htm.
struct MoveTest : ::testing::Test {
    KitSession kit;
    ViewContext context = MakeContext();
    HtmlView view{L"owner.htm", context};

    // Finds the centre of the element the selector matches, converts it to screen coordinates, and
    // packs it as the LPARAM of a mouse message.
    LPARAM At(const char* selector) { return PointLParam(ClientToScreenPoint(view.GetHwnd(), ElementCentre(view.GetHwnd(), selector))); }
};

// Each half of the LPARAM must be read as a signed 16-bit value. For example 0xFFFB gives -5, not
// 65531, which is how points on monitors left of or above the primary one arrive.
TEST(ScreenPoint, MessagePointsAreSigned16BitPairs)
{
    struct Case {
        LPARAM lParam;
        POINT expected;
    };
    const Case cases[] = {
        {MAKELPARAM(10, 20), {10, 20}},
        {MAKELPARAM(0xFFFB, 0xFFF9), {-5, -7}},
        {MAKELPARAM(0xFFFF, 0x8000), {-1, -32768}},
        {MAKELPARAM(0x7FFF, 0), {32767, 0}},
    };
    for (const Case& c : cases) {
        const POINT p = ScreenPointFromLParam(c.lParam);
        EXPECT_EQ(c.expected.x, p.x);
        EXPECT_EQ(c.expected.y, p.y);
    }
}

// An element carrying the caption attribute itself gives HTCAPTION for a top-level strategy
// (false) and HTTRANSPARENT for a dialog-hosted one (true), and both claim it. Any other element
// gives HTCLIENT and leaves handled at 0.
TEST_F(MoveTest, OnlyElementsThatCarryCaptionAreaThemselvesDragTheWindow)
{
    struct Case {
        const char* selector;
        LRESULT topLevel;
        LRESULT dialogHosted;
        bool claimed;
    };
    const Case cases[] = {
        {".heading", HTCAPTION, HTTRANSPARENT, true},
        {".top", HTCAPTION, HTTRANSPARENT, true},
        {".plain", HTCLIENT, HTCLIENT, false},   // inside the caption area, without the attribute
        {"#state", HTCLIENT, HTCLIENT, false},
    };
    // The window on a monitor left of and above the primary one as well.
    for (POINT origin : {POINT{200, 150}, POINT{-700, -500}}) {
        // The negative origin checks that the screen-to-client mapping inside HitTest copes with
        // coordinates below zero.
        SetWindowPos(view.GetHwnd(), nullptr, origin.x, origin.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        for (const Case& c : cases) {
            const POINT screen = ScreenPointFromLParam(At(c.selector));
            HtmlMoveWindowStrategy2 topLevel(false), hosted(true);
            // The strategy sets handled non-zero when it claims the hit.
            int handled = 0;
            EXPECT_EQ(c.topLevel, topLevel.HitTest(screen, view.GetHwnd(), &handled)) << c.selector << " " << origin.x;
            EXPECT_EQ(c.claimed, handled != 0) << c.selector;
            handled = 0;
            EXPECT_EQ(c.dialogHosted, hosted.HitTest(screen, view.GetHwnd(), &handled)) << c.selector;
            EXPECT_EQ(c.claimed, handled != 0) << c.selector;
        }
    }
    // Through the window procedure, with screen points as Windows sends them.
    SetWindowPos(view.GetHwnd(), nullptr, -700, -500, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // Through the window procedure, the strategy's HitTest result becomes the WM_NCHITTEST return
    // value.
    view.AddStrategy(boost::make_shared<HtmlMoveWindowStrategy2>(false));
    EXPECT_EQ(HTCAPTION, SendMessageW(view.GetHwnd(), WM_NCHITTEST, 0, At(".heading")));
    EXPECT_EQ(HTCLIENT, SendMessageW(view.GetHwnd(), WM_NCHITTEST, 0, At(".plain")));
}

// Ends the menu that is open on the thread, once it is seen; notes what it saw.
struct MenuWatch {
    // Set once the timer finds the menu visible.
    bool sawMenu = false;
    // Screen rectangle of the menu, compared with the click point.
    RECT menuRect = {};
    // True picks the menu's Close item; false dismisses the menu.
    bool choose = false;
};
// The timer callback reaches the watch through this global, since a thread timer carries no user
// data. Null makes the callback do nothing.
MenuWatch* g_menu = nullptr;

// A thread timer with no window has its WM_TIMER dispatched by the modal menu loop, so this runs
// while the test is still blocked inside SendMessageW.
void CALLBACK EndMenuTimer(HWND, UINT, UINT_PTR timer, DWORD)
{
    if (!g_menu)
        return;
    const HWND menu = FindWindowW(L"#32768", nullptr);
    // Until the menu window exists and is visible, it returns and waits for the next 50 ms tick.
    if (!menu || !IsWindowVisible(menu))
        return;
    g_menu->sawMenu = true;
    GetWindowRect(menu, &g_menu->menuRect);
    // Killed before acting, so the menu is ended or chosen only once.
    KillTimer(nullptr, timer);
    if (g_menu->choose)
        PostMessageW(menu, WM_CHAR, L'c', 0);   // the system menu's "Close"
    else
        EndMenu();
}

TEST_F(MoveTest, ARightClickOnACaptionAreaOpensTheSystemMenuAtThePoint)
{
    auto log = std::make_shared<StrategyLog>();
    view.AddStrategy(boost::make_shared<HtmlMoveWindowStrategy2>(false));
    view.AddStrategy(boost::make_shared<IgnoreExitStrategy>());
    // IgnoreExitStrategy keeps the window alive when Close is chosen. RecordingStrategy logs what
    // the strategies are sent, so WhoSaw can count WM_SYSCOMMAND.
    view.AddStrategy(boost::make_shared<RecordingStrategy>("log", 0, log));
    view.Show();
    SetForegroundWindow(view.GetHwnd());
    const POINT at = ScreenPointFromLParam(At(".heading"));

    MenuWatch watch;
    g_menu = &watch;
    UINT_PTR timer = SetTimer(nullptr, 0, 50, &EndMenuTimer);
    // The menu opens while this message is handled, so SendMessageW returns only after the timer
    // has ended the menu.
    SendMessageW(view.GetHwnd(), WM_NCRBUTTONUP, HTCAPTION, PointLParam(at));
    KillTimer(nullptr, timer);
    EXPECT_TRUE(watch.sawMenu);
    // The menu's top-left corner must sit exactly at the right-click point.
    EXPECT_EQ(at.x, watch.menuRect.left);
    EXPECT_EQ(at.y, watch.menuRect.top);
    EXPECT_TRUE(WhoSaw(*log, WM_SYSCOMMAND).empty());   // dismissed: nothing sent

    // Choosing Close sends WM_SYSCOMMAND; the close it makes has wParam 0 and is ignored.
    watch = MenuWatch();
    watch.choose = true;
    timer = SetTimer(nullptr, 0, 50, &EndMenuTimer);
    SendMessageW(view.GetHwnd(), WM_NCRBUTTONUP, HTCAPTION, PointLParam(at));
    KillTimer(nullptr, timer);
    g_menu = nullptr;
    EXPECT_TRUE(watch.sawMenu);
    ASSERT_EQ(1u, WhoSaw(*log, WM_SYSCOMMAND).size());
    for (const StrategyCall& call : *log) {
        if (call.message == WM_SYSCOMMAND) {
            // The system uses the low four bits of a WM_SYSCOMMAND wParam, so the command is
            // compared after masking with 0xFFF0.
            EXPECT_EQ(static_cast<WPARAM>(SC_CLOSE), call.wParam & 0xFFF0);
        }
    }
    EXPECT_TRUE(IsWindow(view.GetHwnd()));
    const HWND menu = FindWindowW(L"#32768", nullptr);
    EXPECT_FALSE(menu && IsWindowVisible(menu));   // never left open

    // A right button over the client area is no business of the strategy.
    SendMessageW(view.GetHwnd(), WM_NCRBUTTONUP, HTCLIENT, PointLParam(at));
}

// The strategy returns 0 for every message and claims only WM_CLOSE with wParam 0. Any other close
// passes on, so wParam 1 reaches the view, destroys the window, and GetHwnd then returns null.
TEST_F(MoveTest, IgnoreExitSwallowsOnlyACloseWithWParamZero)
{
    IgnoreExitStrategy strategy;
    struct Case {
        UINT message;
        WPARAM wParam;
        bool claimed;
    };
    for (const Case& c : {Case{WM_CLOSE, 0, true}, Case{WM_CLOSE, 1, false}, Case{WM_CLOSE, 2, false}, Case{WM_DESTROY, 0, false}}) {
        int handled = 0;
        EXPECT_EQ(0, strategy.WindowProc(view.GetHwnd(), c.message, c.wParam, 0, &handled));
        EXPECT_EQ(c.claimed, handled != 0) << c.message << " " << c.wParam;
    }
    view.AddStrategy(boost::make_shared<IgnoreExitStrategy>());
    SendMessageW(view.GetHwnd(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(view.GetHwnd()));
    // The default handling turns SC_CLOSE into WM_CLOSE with wParam 0, so the strategy swallows
    // this close too.
    SendMessageW(view.GetHwnd(), WM_SYSCOMMAND, SC_CLOSE, 0);   // Alt+F4 and the system menu
    EXPECT_TRUE(IsWindow(view.GetHwnd()));
    SendMessageW(view.GetHwnd(), WM_CLOSE, 1, 0);
    EXPECT_EQ(nullptr, view.GetHwnd());
}

} // namespace
