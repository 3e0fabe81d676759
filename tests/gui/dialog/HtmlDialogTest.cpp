// GuiFramework::HtmlDialog: a view shown modally over its owner in a real dialog
// (DialogBoxIndirectParamW), answered through the kit's own mouse handling.

#include "gui/dialog/HtmlDialog.h"
#include "gui/view/WorkAreaCentring.h"

#include "fixtures/gui/FixtureContext.h"
#include "fixtures/gui/MessagePump.h"
#include "fixtures/gui/ModalWatchdog.h"
#include "fixtures/gui/PageGeometry.h"
#include "fixtures/gui/QuestionPopup.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <thread>

using namespace GuiFramework;
using namespace GuiFixtures;

namespace {

struct DialogTest : ::testing::Test {
    // Declared first, so it is built before and destroyed after the context and the owner.
    KitSession kit;
    ViewContext context = MakeContext();
    boost::shared_ptr<HtmlView> owner = boost::make_shared<HtmlView>(L"owner.htm", context);

    // Shows a question over the owner; while it is up, during (the view) runs on its thread.
    int Ask(std::function<void(QuestionView&)> during, const boost::shared_ptr<IView>& over)
    {
        auto view = boost::make_shared<QuestionView>(context);
        // The hook runs while the dialog is up; tests post a click or a close from it so that Show
        // can return.
        view->onDialogInit = during;
        QuestionDialog dialog(over, view);
        // The watchdog ends a dialog that never closes and Fired reports it, so a stuck test fails
        // instead of hanging.
        ModalWatchdog watchdog;
        dialog.Show();
        EXPECT_FALSE(watchdog.Fired()) << "the dialog did not end by itself";
        // By the time Show returns, the view's window must already be gone.
        EXPECT_EQ(nullptr, view->GetHwnd());
        // The presenter holds the result; it is -1 when the dialog closed without a button, as the
        // tests below expect.
        return dialog.GetPresenter()->result;
    }
    int Ask(std::function<void(QuestionView&)> during) { return Ask(during, owner); }
};

TEST_F(DialogTest, TheDialogTakesThePagesMinimalSizeWithTheViewAtItsOrigin)
{
    owner->Show();
    struct Seen {
        RECT dialog, view;
        UINT width, height;
        LONG style, viewStyle;
        HWND dialogOwner;
        BOOL ownerEnabled;
        int shown;
        std::wstring className;
    } seen = {};
    // All measuring happens inside the hook, while the dialog and view windows still exist.
    EXPECT_EQ(IDYES, Ask([&](QuestionView& view) {
        const HWND dialog = DialogOf(view);
        GetWindowRect(dialog, &seen.dialog);
        GetWindowRect(view.GetHwnd(), &seen.view);
        // Maps the view's screen rectangle into the dialog's client coordinates.
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&seen.view), 2);
        seen.width = HtmlKit::GetMinWidth(view.GetHwnd());
        // The minimal height is asked for at the minimal width, since GetMinHeight takes the width
        // to lay out at.
        seen.height = HtmlKit::GetMinHeight(view.GetHwnd(), seen.width);
        seen.style = GetWindowLongW(dialog, GWL_STYLE);
        seen.viewStyle = GetWindowLongW(view.GetHwnd(), GWL_STYLE);
        seen.dialogOwner = GetWindow(dialog, GW_OWNER);
        seen.ownerEnabled = IsWindowEnabled(owner->GetHwnd());
        seen.shown = view.shown;
        wchar_t name[32] = {};
        GetClassNameW(dialog, name, 32);
        seen.className = name;
        // The click is posted, not sent, so the dialog's loop handles it after the hook returns.
        PostClick(view.GetHwnd(), "#yes");
    }));
    // #32770 is the system dialog class, showing that a real dialog box hosts the view.
    EXPECT_EQ(L"#32770", seen.className);
    EXPECT_EQ(static_cast<LONG>(seen.width), seen.dialog.right - seen.dialog.left);
    EXPECT_EQ(static_cast<LONG>(seen.height), seen.dialog.bottom - seen.dialog.top);
    EXPECT_EQ(static_cast<LONG>(seen.width), seen.view.right);
    EXPECT_EQ(0, seen.view.left);
    EXPECT_EQ(0, seen.view.top);
    EXPECT_EQ(static_cast<LONG>(seen.height), seen.view.bottom);
    // The dialog has no caption, border, sizing frame or system menu; dragging comes from the
    // page's caption areas instead.
    EXPECT_EQ(0, seen.style & (WS_CAPTION | WS_BORDER | WS_THICKFRAME | WS_SYSMENU));
    EXPECT_EQ(static_cast<LONG>(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN), seen.viewStyle);
    EXPECT_EQ(owner->GetHwnd(), seen.dialogOwner);
    // The owner is disabled while the dialog is modal and enabled again once Show returns.
    EXPECT_FALSE(seen.ownerEnabled);
    EXPECT_EQ(1, seen.shown);
    EXPECT_TRUE(IsWindowEnabled(owner->GetHwnd()));
    EXPECT_EQ(1, LoopOf(context)->Views());   // only the owner's window is left
}

TEST_F(DialogTest, EachButtonGivesItsResultAndAClosedDialogGivesNone)
{
    owner->Show();
    struct Case {
        const char* button;
        int result;
    };
    // Each case opens a fresh dialog, and the button's selector decides the result.
    for (const Case& c : {Case{"#yes", IDYES}, Case{"#no", IDNO}, Case{".close-btn", IDCLOSE}})
        EXPECT_EQ(c.result, Ask([&](QuestionView& view) { PostClick(view.GetHwnd(), c.button); })) << c.button;
    // WM_CLOSE ends the dialog without a button, which gives -1.
    EXPECT_EQ(-1, Ask([](QuestionView& view) { PostMessageW(DialogOf(view), WM_CLOSE, 0, 0); }));
}

TEST_F(DialogTest, CaptionAreasLetTheDialogAnswerTheHitTest)
{
    LRESULT overLogo = 0, overText = 0, overQuestion = 0, dialogAnswer = 0;
    EXPECT_EQ(IDNO, Ask([&](QuestionView& view) {
        const HWND window = view.GetHwnd();
        const LPARAM logo = PointLParam(ClientToScreenPoint(window, ElementCentre(window, ".logo")));
        // Over a caption area the view answers HTTRANSPARENT so the hit test falls through to the
        // dialog, which answers HTCAPTION for the same point.
        overLogo = SendMessageW(window, WM_NCHITTEST, 0, logo);
        overText = SendMessageW(window, WM_NCHITTEST, 0, PointLParam(ClientToScreenPoint(window, ElementCentre(window, ".caption-text"))));
        overQuestion = SendMessageW(window, WM_NCHITTEST, 0, PointLParam(ClientToScreenPoint(window, ElementCentre(window, "#question"))));
        dialogAnswer = SendMessageW(DialogOf(view), WM_NCHITTEST, 0, logo);
        PostClick(window, "#no");
    }));
    EXPECT_EQ(HTTRANSPARENT, overLogo);
    EXPECT_EQ(HTCLIENT, overText);   // a child of the caption area without the attribute
    EXPECT_EQ(HTCLIENT, overQuestion);
    EXPECT_EQ(HTCAPTION, dialogAnswer);
}

TEST_F(DialogTest, TheEndOfAChildOtherThanTheViewDoesNotEndIt)
{
    bool stillUp = false;
    EXPECT_EQ(IDNO, Ask([&](QuestionView& view) {
        // Reports the destruction of a child whose id is not the view's; the dialog must stay up.
        SendMessageW(DialogOf(view), WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, 5), 0);
        stillUp = IsWindow(DialogOf(view)) && IsWindow(view.GetHwnd());
        PostClick(view.GetHwnd(), "#no");
    }));
    EXPECT_TRUE(stillUp);
}

TEST_F(DialogTest, CentredOnAVisibleOwnerOtherwiseOnTheWorkArea)
{
    owner->Show();
    // Moving the owner gives the dialog a known position to centre on.
    SetWindowPos(owner->GetHwnd(), nullptr, 100, 80, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    RECT ownerRect = {};
    GetWindowRect(owner->GetHwnd(), &ownerRect);
    RECT overOwner = {}, overArea = {}, noOwner = {};
    // where builds a hook that records the dialog's rectangle into the given RECT and then closes
    // the dialog.
    auto where = [](RECT& into) { return [&into](QuestionView& view) { GetWindowRect(DialogOf(view), &into); view.Close(); }; };
    Ask(where(overOwner));
    ShowWindow(owner->GetHwnd(), SW_HIDE);
    Ask(where(overArea));
    // An empty owner pointer is the no-owner case.
    Ask(where(noOwner), boost::shared_ptr<IView>());

    const int width = overOwner.right - overOwner.left;
    const int height = overOwner.bottom - overOwner.top;
    EXPECT_EQ((ownerRect.left + ownerRect.right) / 2 - width / 2, overOwner.left);
    EXPECT_EQ((ownerRect.top + ownerRect.bottom) / 2 - height / 2, overOwner.top);
    const RECT area = GetWorkArea();
    for (const RECT& r : {overArea, noOwner}) {
        // A hidden owner and no owner at all both fall back to the work area.
        EXPECT_EQ((area.left + area.right) / 2 - width / 2, r.left);
        EXPECT_EQ((area.top + area.bottom) / 2 - height / 2, r.top);
    }
}

TEST(DialogCentring, CentredOnTheReferenceAndClampedIntoTheWorkArea)
{
    const RECT area{0, 0, 1280, 1024};
    struct Case {
        RECT reference;
        int width, height;
        POINT expected;
    };
    const Case cases[] = {
        {{100, 80, 740, 500}, 420, 260, {210, 160}},
        {{1000, 900, 1400, 1100}, 420, 260, {860, 764}},   // off the right and bottom: pulled in
        {{-300, -200, 100, 100}, 420, 260, {0, 0}},        // off the left and top
        {{0, 0, 1280, 1024}, 1500, 1100, {0, 0}},          // larger than the area: left and top win
        {{0, 0, 1281, 1025}, 421, 261, {430, 382}},        // signed halves truncated towards zero
    };
    for (const Case& c : cases) {
        // For reference 100..740 by 80..500 the centre is (420, 290); minus half of 420 by 260
        // gives (210, 160). For 1000..1400 the centre gives x 990, but 990 + 420 passes 1280, so x
        // is pulled in to 860, and y to 1024 - 260 = 764. For 1281 by 1025, 1281 / 2 = 640 minus
        // 421 / 2 = 210 gives 430.
        const POINT at = HtmlDialogImpl::CentredOrigin(c.reference, area, c.width, c.height);
        EXPECT_EQ(c.expected.x, at.x) << c.reference.left;
        EXPECT_EQ(c.expected.y, at.y) << c.reference.top;
    }
}

TEST(DialogTemplate, TwentyFourBytesWithTheStylesAndNothingElse)
{
    // The template is built from DialogStyle with a zero extended style, and its first 24 bytes
    // are compared whole.
    const DialogTemplate t = HtmlDialogImpl(HtmlDialogImpl::DialogStyle, 0).MakeTemplate();
    unsigned char bytes[24];
    // memcpy takes the raw bytes, so layout and padding are checked as well as the values.
    std::memcpy(bytes, &t, sizeof(bytes));
    const unsigned char expected[24] = {0, 0, 0, 0x96};
    EXPECT_EQ(0, std::memcmp(expected, bytes, sizeof(bytes)));
}

TEST_F(DialogTest, ADialogShownFromAWorkerThreadBlocksOnlyThatThread)
{
    owner->Show();
    // The owner's window belongs to the test thread, which must keep pumping messages while the
    // worker's dialog runs.
    ASSERT_TRUE(owner->IsWindowThread());
    std::atomic<HWND> viewWindow{nullptr};
    POINT yes = {};   // read on the view's thread, which owns the page
    std::atomic<bool> done{false};
    std::atomic<int> result{0};
    std::atomic<DWORD> viewThread{0};
    std::thread worker([&] {
        auto view = boost::make_shared<QuestionView>(context);
        view->onDialogInit = [&](QuestionView& v) {
            yes = ElementCentre(v.GetHwnd(), "#yes");
            viewWindow = v.GetHwnd();
        };
        QuestionDialog dialog(owner, view);
        viewThread = GetWindowThreadProcessId(view->GetHwnd(), nullptr);
        ModalWatchdog watchdog;   // ends the dialog if the test's click never comes
        dialog.Show();
        result = dialog.GetPresenter()->result;
        done = true;
    });
    // The test thread pumps its own messages while it waits, since the owner's window lives on it.
    EXPECT_TRUE(PumpUntil([&] { return viewWindow.load() != nullptr; }));
    // The owner's thread goes on: its posted calls run while the owner is disabled.
    bool ranHere = false;
    // InvokeAsync is called from a third thread, and the owner's thread must run the call through
    // its pump.
    std::thread([&] { owner->InvokeAsync([&ranHere] { ranHere = true; }); }).join();
    EXPECT_TRUE(PumpUntil([&] { return ranHere; }));
    // The owner stays disabled even though its thread is free.
    EXPECT_FALSE(IsWindowEnabled(owner->GetHwnd()));
    // The view's window lives on the worker thread, not on this one.
    EXPECT_NE(GetCurrentThreadId(), viewThread.load());
    // The click reaches the view's window from this thread, using the point the view's thread
    // measured.
    PostClickAt(viewWindow, yes);
    EXPECT_TRUE(PumpUntil([&] { return done.load(); }, 60000));   // the worker needs this thread to end
    worker.join();
    // The result reaches this thread through an atomic that is stored before done.
    EXPECT_EQ(IDYES, result.load());
    EXPECT_TRUE(IsWindowEnabled(owner->GetHwnd()));
}

TEST_F(DialogTest, AHookThatThrowsWhileTheDialogIsSetUpEndsIt)
{
    auto view = boost::make_shared<QuestionView>(context);
    // A throw during dialog set-up must end the dialog with no result and enable the owner again.
    view->onDialogInit = [](QuestionView&) { throw std::runtime_error("set-up failure"); };
    QuestionDialog dialog(owner, view);
    ModalWatchdog watchdog;
    dialog.Show();
    EXPECT_FALSE(watchdog.Fired());
    EXPECT_EQ(-1, dialog.GetPresenter()->result);
    EXPECT_TRUE(IsWindowEnabled(owner->GetHwnd()));
}

// A view that is not an HtmlView cannot be hosted: Show returns at once.
class PlainView : public IView {
public:
    virtual ~PlainView() = default;
    void OnShow() override {}
    void OnHide() override {}
    // With no window there is nothing for the dialog to host.
    HWND GetHwnd() const override { return nullptr; }
};

struct PlainPresenter {
    // Ignores the view; result stays -1, so the test can see that no dialog ran.
    explicit PlainPresenter(const boost::shared_ptr<PlainView>&) {}
    int result = -1;
};

TEST_F(DialogTest, AViewThatIsNoHtmlViewIsNotShown)
{
    HtmlDialog<PlainView, PlainPresenter> dialog(owner, boost::make_shared<PlainView>());
    dialog.Show();
    EXPECT_EQ(-1, dialog.GetPresenter()->result);
    // The dialog still holds the view after Show.
    EXPECT_TRUE(dialog.GetView());
}

} // namespace

namespace {

// Sends one synthetic mouse event; moves use absolute coordinates that span 0..65535 across the
// screen.
void MouseInput(DWORD flags, POINT at = POINT{0, 0})
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    if (flags & MOUSEEVENTF_MOVE) {
        input.mi.dwFlags |= MOUSEEVENTF_ABSOLUTE;
        // Scales pixels to absolute units: on a 1920-pixel-wide screen x 959 becomes 959 * 65535 /
        // 1919, about 32750.
        input.mi.dx = at.x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
        input.mi.dy = at.y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
    }
    SendInput(1, &input, sizeof(input));
}

// Real input moves the display's one cursor: such tests run alone (RealInput*), and the
// drag happens in the screen's bottom-right corner, where no test puts a window.
struct RealInputDialog : DialogTest {
};

TEST_F(RealInputDialog, DraggingACaptionAreaMovesTheDialog)
{
    RECT before = {}, after = {};
    std::thread mouse;
    EXPECT_EQ(-1, Ask([&](QuestionView& view) {
        const HWND dialog = DialogOf(view);
        // Moves the dialog to a fixed spot before measuring, so before is known.
        SetWindowPos(dialog, nullptr, 980, 760, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        GetWindowRect(dialog, &before);
        const POINT from = ClientToScreenPoint(view.GetHwnd(), ElementCentre(view.GetHwnd(), ".logo"));
        // The mouse runs on its own thread because this one sits in the dialog's modal loop and
        // must keep handling messages.
        mouse = std::thread([dialog, from, before, &after] {
            MouseInput(MOUSEEVENTF_MOVE, from);
            Sleep(50);
            MouseInput(MOUSEEVENTF_LEFTDOWN);
            for (int step = 1; step <= 10; ++step) {
                Sleep(20);
                // Ten steps of (4, 3) pixels add up to a drag of (40, 30), the offset checked
                // below.
                MouseInput(MOUSEEVENTF_MOVE, POINT{from.x + 4 * step, from.y + 3 * step});
            }
            MouseInput(MOUSEEVENTF_LEFTUP);
            for (int wait = 0; wait < 200; ++wait) {   // until the move is done, or 10 s
                GetWindowRect(dialog, &after);
                if (after.left == before.left + 40 && after.top == before.top + 30)
                    break;
                Sleep(50);
            }
            // The dialog is closed whatever happened, so Ask returns -1 and the checks below
            // report any shortfall.
            PostMessageW(dialog, WM_CLOSE, 0, 0);
        });
    }));
    // Joined after Ask returns; the mouse thread wrote after before it posted WM_CLOSE.
    mouse.join();
    EXPECT_EQ(before.left + 40, after.left);
    EXPECT_EQ(before.top + 30, after.top);
}

} // namespace
