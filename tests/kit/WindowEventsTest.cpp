/*
 * Drives a KitPage through simulated mouse, wheel and keyboard input, window messages and host
 * notifications. It checks what the kit exposes: recorded events, element state bits, control
 * values, scroll positions, requested files, the order of notifications, invalid rectangles and
 * placed child windows. Pages come from Page, which fixes a 10 px font on a 10 px line with no
 * margins, so element positions can be worked out by hand. Helpers count recorded events by group,
 * command and element id, and read states and values through the public element calls.
 */
#include "KitPage.h"

#include "kit/dom/Document.h"
#include "kit/dom/Element.h"
#include "kit/window/KitWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using KitTest::KitPage;

namespace {

// Uses the same page frame as the painting tests: no margin or padding and a 10 px line, so rows
// of content start at the sum of the heights above them.
std::string Page(const std::string& css, const std::string& body)
{
    return "<html><head><style>html, body { margin: 0; padding: 0; font-family: KitBox; font-size: 10px; "
           "line-height: 10px; } " +
           css + "</style></head><body>" + body + "</body></html>";
}

// Two buttons sit on one line, separated by a space, with a plain div on the line below. #ok sits
// at the left edge.
const char* const Buttons =
    "<div><button id='ok'>OK</button> <button id='other'>Other</button></div><div id='below'>below</div>";
// Each button is 60 x 20 with no margin or padding, so its centre is easy to hit.
const char* const ButtonCss = "button { width: 60px; height: 20px; margin: 0; padding: 0; }";

// Counts only ButtonClick behaviour events raised on the element with the given id; mouse and key
// events are ignored.
int ClicksOn(KitPage& page, const wchar_t* id)
{
    int n = 0;
    for (const KitTest::RecordedEvent& e : page.Events())
        if (e.group == HtmlKit::GroupBehaviorEvent && e.command == HtmlKit::ButtonClick && e.id == id)
            ++n;
    return n;
}

int EventsOn(KitPage& page, const wchar_t* id)
{
    return static_cast<int>(std::count_if(page.Events().begin(), page.Events().end(),
                                          [&](const KitTest::RecordedEvent& e) { return e.id == id; }));
}

// Reads the element's state bits. If the call fails, state stays 0, so the element reads as having
// no flags set.
UINT State(KitPage& page, const char* selector)
{
    UINT state = 0;
    HtmlKit::GetElementState(page.Find(selector), &state);
    return state;
}

TEST(ButtonBehaviour, ClickOnAnEnabledButtonRaisesOneClick)
{
    KitPage page(300, 100, true);
    ASSERT_EQ(HtmlKit::StatusOk, page.Load(Page(ButtonCss, Buttons)));
    // Sends one press and one release at the button's centre.
    page.Click(page.Centre("#ok"));
    EXPECT_EQ(1, ClicksOn(page, L"ok"));
    EXPECT_EQ(0, ClicksOn(page, L"other"));
    // The mouse group sees exactly one down and one up for the click.
    EXPECT_EQ(1, page.Count(HtmlKit::GroupMouse, HtmlKit::MouseDown));
    EXPECT_EQ(1, page.Count(HtmlKit::GroupMouse, HtmlKit::MouseUp));
    // Pressed no more once released.
    EXPECT_EQ(0u, State(page, "#ok") & HtmlKit::StateActive);
    EXPECT_NE(0u, State(page, "#ok") & HtmlKit::StateFocus);
}

TEST(ButtonBehaviour, ClickOnADisabledButtonRaisesNothing)
{
    KitPage page(300, 100, true);
    ASSERT_EQ(HtmlKit::StatusOk, page.Load(Page(ButtonCss, Buttons)));
    // The second and third arguments are the bits to set and the bits to clear, so here Disabled
    // is set.
    ASSERT_EQ(HtmlKit::StatusOk, HtmlKit::SetElementState(page.Find("#ok"), HtmlKit::StateDisabled, 0, TRUE));
    page.Click(page.Centre("#ok"));
    // A disabled button gets no event with its id at all, mouse events included, and it takes
    // neither hover nor active.
    EXPECT_EQ(0, EventsOn(page, L"ok"));
    EXPECT_EQ(0, page.Count(HtmlKit::GroupBehaviorEvent, HtmlKit::ButtonClick));
    EXPECT_EQ(0u, State(page, "#ok") & (HtmlKit::StateHover | HtmlKit::StateActive));

    // Enabled again, the same click counts.
    HtmlKit::SetElementState(page.Find("#ok"), 0, HtmlKit::StateDisabled, TRUE);
    page.Click(page.Centre("#ok"));
    // The earlier click recorded nothing, so this one is the first ButtonClick.
    EXPECT_EQ(1, ClicksOn(page, L"ok"));
}

TEST(ButtonBehaviour, PressOnOneButtonAndReleaseOnAnotherIsNoClick)
{
    KitPage page(300, 100, true);
    ASSERT_EQ(HtmlKit::StatusOk, page.Load(Page(ButtonCss, Buttons)));
    page.Press(page.Centre("#ok"));
    // Pressing alone makes the button active. Releasing over another button must clear that state
    // without a click.
    EXPECT_NE(0u, State(page, "#ok") & HtmlKit::StateActive);
    page.Release(page.Centre("#other"));
    EXPECT_EQ(0, page.Count(HtmlKit::GroupBehaviorEvent, HtmlKit::ButtonClick));
    EXPECT_EQ(0u, State(page, "#ok") & HtmlKit::StateActive);
}

TEST(ButtonBehaviour, ClickOnTextInsideAButtonClicksTheButton)
{
    KitPage page(300, 100, true);
    ASSERT_EQ(HtmlKit::StatusOk,
              page.Load(Page(ButtonCss, "<button id='ok'><span id='label'>OK</span></button>")));
    page.Click(page.Centre("#label"));
    // The click is reported on the button's id, not on the span that the point hit.
    EXPECT_EQ(1, ClicksOn(page, L"ok"));
}

TEST(MouseEvents, HoverSetsTheStateAndEnterAndLeaveAreRaised)
{
    KitPage page(300, 100, true);
    ASSERT_EQ(HtmlKit::StatusOk, page.Load(Page(ButtonCss, Buttons)));
    page.MoveTo(page.Centre("#ok"));
    EXPECT_NE(0u, State(page, "#ok") & HtmlKit::StateHover);
    page.MoveTo(page.Centre("#below"));
    EXPECT_EQ(0u, State(page, "#ok") & HtmlKit::StateHover);
    int enter = 0, leave = 0;
    for (const KitTest::RecordedEvent& e : page.Events()) {
        if (e.id != L"ok" || e.group != HtmlKit::GroupMouse)
            continue;
        // Only mouse events on #ok are counted. There is one enter when the mouse arrives and one
        // leave when it moves to #below.
        enter += e.command == HtmlKit::MouseEnter;
        leave += e.command == HtmlKit::MouseLeave;
    }
    EXPECT_EQ(1, enter);
    EXPECT_EQ(1, leave);
}

TEST(MouseEvents, HoverRestylesTheSprite)
{
    KitPage page(100, 50, true);
    ASSERT_EQ(HtmlKit::StatusOk,
              page.Load(Page("#x { display: block; width: 20px; height: 10px; background-color: #0000ff; border: 0; } "
                             "#x:hover { background-color: #ff0000; }",
                             "<button id='x'></button>")));
    // Before the mouse moves, the :hover rule does not apply. After the move to (5, 5), inside the
    // button, the next render uses the red background.
    EXPECT_EQ(0x0000FFu, page.Render().At(5, 5));
    page.MoveTo(POINT{5, 5});
    EXPECT_EQ(0xFF0000u, page.Render().At(5, 5));
}

BOOL CALLBACK RecordGroup(LPVOID groups, HtmlKit::HElement, UINT group, LPVOID)
{
    // Records the group of every call it receives. The tag is the vector that was passed at attach
    // time.
    static_cast<std::vector<UINT>*>(groups)->push_back(group);
    return FALSE;
}

TEST(MouseEvents, HandlerMaskLeavesOutOtherGroups)
{
    KitPage page(300, 100, true);
    ASSERT_EQ(HtmlKit::StatusOk, page.Load(Page(ButtonCss, Buttons)));
    std::vector<UINT> groups;
    // The handler is attached to the window with a mask of the behaviour group only, so the
    // click's mouse down and up must not reach it.
    HtmlKit::AttachEventHandler(page.Window(), &RecordGroup, &groups, HtmlKit::GroupBehaviorEvent);
    page.Click(page.Centre("#ok"));
    ASSERT_FALSE(groups.empty());
    for (UINT g : groups)
        EXPECT_EQ(static_cast<UINT>(HtmlKit::GroupBehaviorEvent), g);
}

TEST(MouseEvents, ElementAtAPointIsTheDeepest)
{
    KitPage page(300, 100);
    ASSERT_EQ(HtmlKit::StatusOk, page.Load(Page(ButtonCss, Buttons)));
    HtmlKit::HElement at = nullptr;
    // The centre of #other lies inside the button, which is deeper than its div, so the button is
    // returned.
    ASSERT_EQ(HtmlKit::StatusOk, HtmlKit::FindElementAt(page.Window(), page.Centre("#other"), &at));
    EXPECT_EQ(page.Find("#other"), at);
    // (250, 90) lies below the content, so no deeper element covers it and html is the answer.
    ASSERT_EQ(HtmlKit::StatusOk, HtmlKit::FindElementAt(page.Window(), POINT{250, 90}, &at));
    EXPECT_EQ(page.Find("html"), at);
}

const char* const SelectPage =
    "<div><select id='product' type='select-dropdown'><option value='11'>Eleven</option>"
    "<option value='12'>Twelve</option></select></div><div id='below' style='height: 100px'>below</div>";
const char* const SelectCss = "select { width: 120px; height: 14px; }";

// Returns the control's value as text. The result is empty when the control has no value or the
// value is not a string, and the Value is cleared in every case.
std::wstring ValueOf(KitPage& page, const char* selector)
{
    HtmlKit::Value v;
    HtmlKit::ValueInit(&v);
    HtmlKit::GetControlValue(page.Find(selector), &v);
    LPCWSTR chars = nullptr;
    UINT count = 0;
    std::wstring out;
    if (HtmlKit::ValueGetString(&v, &chars, &count) == HtmlKit::StatusOk && chars)
        out.assign(chars, count);
    HtmlKit::ValueClear(&v);
    return out;
}

TEST(DropDownSelect, ChoosingWithTheMouseChangesTheValueAndRaisesTheEvent)
{
    KitPage page(300, 200, true);
    ASSERT_EQ(HtmlKit::StatusOk, page.Load(Page(SelectCss, SelectPage)));
    EXPECT_EQ(L"11", ValueOf(page, "#product"));
    // The rect is taken before the list opens, so its rows can be placed from the select's bottom
    // edge.
    const RECT select = page.Rect("#product");
    page.Click(page.Centre("#product"));
    auto state = HtmlKit::KitWindow::For(page.Window(), false);
    ASSERT_TRUE(state->DropDownOpen());

    // The list opens under the select, one row per option.
    const int rowHeight = 10 + 6;
    // Each option row is 16 px. Starting 1 px below the select, the middle of the second row is at
    // bottom + 1 + 16 + 8 = bottom + 25.
    const POINT second{select.left + 10, select.bottom + 1 + rowHeight + rowHeight / 2};
    page.Click(second);
    EXPECT_FALSE(state->DropDownOpen());
    // The click on the second row closes the list, sets the value to that option's value attribute
    // and raises one change event.
    EXPECT_EQ(L"12", ValueOf(page, "#product"));
    EXPECT_EQ(1, page.Count(HtmlKit::GroupBehaviorEvent, HtmlKit::SelectSelectionChanged));
    for (const KitTest::RecordedEvent& e : page.Events()) {
        if (e.group == HtmlKit::GroupBehaviorEvent && e.command == HtmlKit::SelectSelectionChanged) {
            EXPECT_EQ(L"product", e.id);
        }
    }

    // The select shows the chosen option.
    auto* box = state->Layout().BoxOf(HtmlKit::Element::FromHandle(page.Find("#product")));
    ASSERT_TRUE(box);
    // The text shown in the select's box follows the label of the chosen option.
    EXPECT_EQ(L"Twelve", box->selectText);

    // Choosing the same option again changes nothing.
    page.Click(page.Centre("#product"));
    page.Click(second);
    // Reopening the list and choosing the option that is already chosen raises no second change
    // event.
    EXPECT_EQ(1, page.Count(HtmlKit::GroupBehaviorEvent, HtmlKit::SelectSelectionChanged));
}

TEST(DropDownSelect, AClickOutsideClosesTheListWithoutAChoice)
{
    KitPage page(300, 200, true);
    ASSERT_EQ(HtmlKit::StatusOk, page.Load(Page(SelectCss, SelectPage)));
    page.Click(page.Centre("#product"));
    auto state = HtmlKit::KitWindow::For(page.Window(), false);
    ASSERT_TRUE(state->DropDownOpen());
    // (280, 150) lies outside both the select and its open list.
    page.Click(POINT{280, 150});
    EXPECT_FALSE(state->DropDownOpen());
    EXPECT_EQ(L"11", ValueOf(page, "#product"));
    EXPECT_EQ(0, page.Count(HtmlKit::GroupBehaviorEvent, HtmlKit::SelectSelectionChanged));
}

TEST(DropDownSelect, ADisabledSelectDoesNotOpen)
{
    KitPage page(300, 200, true);
    ASSERT_EQ(HtmlKit::StatusOk, page.Load(Page(SelectCss, SelectPage)));
    HtmlKit::SetElementState(page.Find("#product"), HtmlKit::StateDisabled, 0, TRUE);
    page.Click(page.Centre("#product"));
    EXPECT_FALSE(HtmlKit::KitWindow::For(page.Window(), false)->DropDownOpen());
    // Not even mouse events are reported for the disabled select.
    EXPECT_EQ(0, EventsOn(page, L"product"));
}

TEST(Scrolling, TheWheelScrollsTheListUnderTheMouse)
{
    KitPage page(200, 200, true);
    std::string rows;
    for (int i = 0; i < 10; ++i)
        rows += "<div class='row' id='r" + std::to_string(i) + "'>row</div>";
    ASSERT_EQ(HtmlKit::StatusOk,
              page.Load(Page("#list { height: 50px; overflow-y: auto; } .row { height: 20px; }",
                             "<div id='list'>" + rows + "</div>")));
    // The list is 50 px high over ten 20 px rows, 200 px of content, so it can scroll by at most
    // 150 px.
    EXPECT_EQ(0, page.Rect("#r0").top);
    page.Wheel(POINT{20, 20}, -WHEEL_DELTA);
    // One notch down moves the content by 48 px.
    EXPECT_EQ(-48, page.Rect("#r0").top);
    for (int i = 0; i < 10; ++i)
        page.Wheel(POINT{20, 20}, -WHEEL_DELTA);
    EXPECT_EQ(-150, page.Rect("#r0").top);  // no further than the end
    // Twenty notches up would go past the top, so the content stops at 0.
    page.Wheel(POINT{20, 20}, 20 * WHEEL_DELTA);
    EXPECT_EQ(0, page.Rect("#r0").top);
    // The wheel's own event went to the row under the mouse first.
    EXPECT_LT(0, page.Count(HtmlKit::GroupMouse, HtmlKit::MouseWheel));
}

TEST(Scrolling, AClickOnTheTrackPagesDownAndContentMoves)
{
    KitPage page(200, 200, true);
    std::string rows;
    for (int i = 0; i < 10; ++i)
        rows += "<div class='row' id='r" + std::to_string(i) + "'>row</div>";
    ASSERT_EQ(HtmlKit::StatusOk,
              page.Load(Page("#list { height: 50px; overflow-y: auto; } .row { height: 20px; background-color: #ff0000; } "
                             "#r0 { background-color: #0000ff; }",
                             "<div id='list'>" + rows + "</div>")));
    EXPECT_EQ(0x0000FFu, page.Render().At(40, 15));
    // The point is in the bar's middle column near the bottom of the 50 px list, on the track
    // below the thumb. A click there pages the list down by its own height.
    page.Click(POINT{200 - HtmlKit::ScrollBarWidth / 2, 45});
    EXPECT_EQ(-50, page.Rect("#r0").top);
    // Scrolled by 50 px, r0 is at -50 and r2 at -10, so y 15 falls in r3 (10 to 30), which is red.
    EXPECT_EQ(0xFF0000u, page.Render().At(40, 15));
}

TEST(Loading, EveryFileIsAskedForWithItsResolvedUri)
{
    KitPage page(200, 100);
    // The stylesheet's own urls resolve against its path, /styles/a.css. The font's extra .. steps
    // stop at the root.
    page.AddFile(L"/styles/a.css",
                 "#d { background-image: url(../images/x.png); } @font-face { font-family: F; src: url(../../../../fonts/f.ttf); } "
                 "body { font-family: F; }");
    ASSERT_EQ(HtmlKit::StatusOk,
              page.Load("<html><head><link rel='stylesheet' href='styles/a.css'/></head><body><div id='d'>x</div>"
                        "<img src='./images/../images/y.png'/><img src='http://example.com/z.png'/></body></html>"));
    std::vector<std::wstring> asked = page.Requests();
    // The requests are sorted because only the set of requests is checked, not their order. The
    // http image is never asked for.
    std::sort(asked.begin(), asked.end());
    const std::vector<std::wstring> expected = {L"/fonts/f.ttf", L"/images/x.png", L"/images/y.png", L"/styles/a.css"};
    EXPECT_EQ(expected, asked);
}

struct UrlCase {
    const wchar_t* base;
    const wchar_t* reference;
    const wchar_t* expected;
};

TEST(Loading, UrlsResolveInsideThePageRoot)
{
    // Each reference resolves against its base to a path under the root. Dot segments are folded,
    // backslashes become slashes, a fragment is dropped, and climbing above the root stops there.
    // Absolute URLs and drive paths give an empty string.
    const UrlCase cases[] = {
        {L"/", L"styles/popup.css", L"/styles/popup.css"},
        {L"/styles/popup.css", L"../images/close-btn.png", L"/images/close-btn.png"},
        {L"/styles/popup.css", L"../../../../fonts/segoeui.ttf", L"/fonts/segoeui.ttf"},
        {L"/styles/popup.css", L"/images/a.png", L"/images/a.png"},
        {L"/a/b/c.css", L"./d/../e.png", L"/a/b/e.png"},
        {L"/", L"images\\logo.png", L"/images/logo.png"},
        {L"/", L"x.png#frag", L"/x.png"},
        {L"/", L"http://example.com/x.png", L""},
        {L"/", L"file:///c:/x.png", L""},
        {L"/", L"c:\\windows\\win.ini", L""},
    };
    for (const UrlCase& c : cases)
        EXPECT_EQ(std::wstring(c.expected), HtmlKit::Document::ResolveUrl(c.base, c.reference))
            << "base " << std::string(c.base, c.base + wcslen(c.base));
}

TEST(Loading, DataGivenLaterIsShown)
{
    KitPage page(50, 50);
    ASSERT_EQ(HtmlKit::StatusOk,
              page.Load(Page("#d { width: 20px; height: 20px; background-color: #0000ff; }",
                             "<link rel='stylesheet' href='late.css'/><div id='d'></div>")));
    // late.css was never added, so the first render shows only the page's own blue.
    EXPECT_EQ(0x0000FFu, page.Render().At(5, 5));
    const std::string css = "#d { background-color: #ff0000 !important; }";
    // Giving the file's bytes afterwards restyles the page without a new Load.
    HtmlKit::DataReady(page.Window(), L"/late.css", reinterpret_cast<const BYTE*>(css.data()), static_cast<UINT>(css.size()));
    EXPECT_EQ(0xFF0000u, page.Render().At(5, 5));
}

TEST(Loading, DocumentNotificationsFollowTheFiles)
{
    KitPage page(50, 50);
    ASSERT_EQ(HtmlKit::StatusOk,
              page.Load("<html><head><link rel='stylesheet' href='a.css'/></head><body>x</body></html>"));
    // No file answers a.css, so no NotifyDataLoaded comes between the load request and the
    // document notifications.
    const std::vector<UINT> expected = {HtmlKit::NotifyLoadData, HtmlKit::NotifyDocumentLoaded, HtmlKit::NotifyDocumentComplete};
    EXPECT_EQ(expected, page.Notifications());
}

TEST(Loading, MediaVariablesSwitchMediaRules)
{
    KitPage page(200, 50);
    ASSERT_EQ(HtmlKit::StatusOk,
              page.Load(Page("#m { width: 50px; height: 5px; } @media locale == \"ja\" { #m { width: 30px; } }",
                             "<div id='m'></div>")));
    EXPECT_EQ(50, page.Rect("#m").right);
    HtmlKit::Value map, key, value;
    HtmlKit::ValueInit(&map);
    HtmlKit::ValueInit(&key);
    HtmlKit::ValueInit(&value);
    HtmlKit::ValueSetString(&key, L"locale", 6, 0);
    HtmlKit::ValueSetString(&value, L"ja", 2, 0);
    HtmlKit::ValueSetMapEntry(&map, &key, &value);
    // Setting locale to "ja" makes the media rule match, which narrows #m to 30 px.
    EXPECT_EQ(HtmlKit::StatusOk, HtmlKit::SetMediaVars(page.Window(), &map));
    HtmlKit::ValueClear(&key);
    HtmlKit::ValueClear(&value);
    HtmlKit::ValueClear(&map);
    // The map and its parts are cleared before this check, so the window must not need the
    // caller's map after SetMediaVars returns.
    EXPECT_EQ(30, page.Rect("#m").right);
}

TEST(WindowProcedure, LeavesTheFrameworksMessagesUnhandled)
{
    KitPage page(100, 100);
    ASSERT_EQ(HtmlKit::StatusOk, page.Load(Page(ButtonCss, Buttons)));
    MINMAXINFO info = {};
    const UINT messages[] = {WM_SIZE, WM_CLOSE, WM_NCHITTEST, WM_NCRBUTTONUP, WM_GETMINMAXINFO, WM_ERASEBKGND,
                             WM_NCCALCSIZE, WM_NCPAINT, WM_NCACTIVATE, WM_PARENTNOTIFY, WM_MOUSEMOVE, WM_LBUTTONDOWN,
                             WM_LBUTTONUP, WM_MOUSEWHEEL, WM_SYSCOMMAND, WM_SETFOCUS, WM_KILLFOCUS, WM_DESTROY};
    const UINT invoker = RegisterWindowMessageW(L"KitTest::Registered");
    for (UINT message : messages) {
        // handled starts as TRUE, so a procedure that never writes it fails the check.
        BOOL handled = TRUE;
        // WM_GETMINMAXINFO needs a real MINMAXINFO, and WM_NCCALCSIZE is given lParam 0. The other
        // messages get the point (5, 5).
        LPARAM lParam = message == WM_GETMINMAXINFO ? reinterpret_cast<LPARAM>(&info) : MAKELPARAM(5, 5);
        if (message == WM_NCCALCSIZE)
            lParam = 0;
        HtmlKit::WindowProc(page.Window(), message, 0, lParam, &handled);
        EXPECT_FALSE(handled) << "message 0x" << std::hex << message;
    }
    BOOL handled = TRUE;
    // A registered message that the kit does not know is also left unhandled.
    HtmlKit::WindowProc(page.Window(), invoker, 1, 2, &handled);
    EXPECT_FALSE(handled);
    ReleaseCapture();
}

TEST(WindowProcedure, ADestroyedWindowHasNoPage)
{
    KitPage page(100, 100);
    ASSERT_EQ(HtmlKit::StatusOk, page.Load(Page("", "<div>x</div>")));
    HWND window = page.Window();
    DestroyWindow(window);
    HtmlKit::HElement root = nullptr;
    // After DestroyWindow the handle has no page. The element and data calls report an invalid
    // handle, and the size query gives 0.
    EXPECT_EQ(HtmlKit::StatusInvalidHandle, HtmlKit::GetRootElement(window, &root));
    EXPECT_EQ(0u, HtmlKit::GetMinWidth(window));
    EXPECT_EQ(HtmlKit::StatusInvalidHandle, HtmlKit::DataReady(window, L"/x", nullptr, 0));
}

}  // namespace

namespace {

RECT Dirty(HWND window)
{
    RECT r = {};
    // GetUpdateRect with FALSE does not erase. When nothing is invalid, the rect comes back empty.
    GetUpdateRect(window, &r, FALSE);
    return r;
}

TEST(Repainting, ATextChangeThatMovesNothingRepaintsOnlyItsElement)
{
    KitPage page(300, 100, true);
    ASSERT_EQ(HtmlKit::StatusOk,
              page.Load(Page("#state { width: 100px; height: 10px; margin-top: 20px; }", "<div>head</div><p id='state'>one</p>")));
    // UpdateWindow paints at once, so the window starts with no invalid region.
    UpdateWindow(page.Window());
    ASSERT_EQ((RECT{0, 0, 0, 0}), Dirty(page.Window()));
    const std::wstring text = L"two";
    HtmlKit::SetElementText(page.Find("#state"), text.c_str(), static_cast<UINT>(text.size()));
    HtmlKit::GetMinHeight(page.Window(), 300);
    // #state follows the 10 px head div and its own 20 px top margin, so it spans y 30-40 and x
    // 0-100. Text of the same width leaves only that box to repaint.
    EXPECT_EQ((RECT{0, 30, 100, 40}), Dirty(page.Window()));
}

TEST(Repainting, AChangeThatMovesOtherBoxesRepaintsTheWindow)
{
    KitPage page(300, 100, true);
    ASSERT_EQ(HtmlKit::StatusOk, page.Load(Page("#grow { width: 60px; }", "<div id='grow'>one</div><div>below</div>")));
    UpdateWindow(page.Window());
    const std::wstring text = L"many words that wrap onto more lines";
    HtmlKit::SetElementText(page.Find("#grow"), text.c_str(), static_cast<UINT>(text.size()));
    HtmlKit::GetMinHeight(page.Window(), 300);
    // Wrapping onto more lines pushes "below" down, so the whole 300 x 100 client area is invalid.
    EXPECT_EQ((RECT{0, 0, 300, 100}), Dirty(page.Window()));
}

}  // namespace

namespace {

TEST(HostedControls, AWidgetGetsItsControlWindowPlacedOverItsBox)
{
    KitPage page(300, 200, true);
    // A 1 x 1 child STATIC window is handed to the kit in the create notification. Its final place
    // and size come from the widget's box.
    HWND child = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 1, 1, page.Window(), nullptr, nullptr, nullptr);
    std::vector<HtmlKit::HElement> created;
    std::vector<HWND> destroyed;
    page.onNotify = [&](NMHDR* header) -> LRESULT {
        if (header->code == HtmlKit::NotifyCreateControl) {
            auto* record = reinterpret_cast<HtmlKit::CreateControlRecord*>(header);
            created.push_back(record->element);
            // Filling controlWindow in the record is how the host gives the kit a window for the
            // element.
            record->controlWindow = child;
        } else if (header->code == HtmlKit::NotifyDestroyControl) {
            destroyed.push_back(reinterpret_cast<HtmlKit::DestroyControlRecord*>(header)->controlWindow);
        }
        return 0;
    };
    ASSERT_EQ(HtmlKit::StatusOk,
              page.Load(Page("#holder { margin: 10px; } widget { width: 50px; height: 20px; }",
                             "<div id='holder'><widget id='w'></widget></div>")));
    ASSERT_EQ(1u, created.size());
    EXPECT_EQ(page.Find("#w"), created[0]);
    RECT placed = {};
    GetWindowRect(child, &placed);
    MapWindowPoints(nullptr, page.Window(), reinterpret_cast<POINT*>(&placed), 2);
    // #holder's 10 px margin puts the 50 x 20 widget at (10, 10). The child's screen rect is
    // mapped back into the page window's client coordinates.
    EXPECT_EQ((RECT{10, 10, 60, 30}), placed);
    EXPECT_TRUE(IsWindowVisible(child));

    // Collapsed, the control hides; detached, it is given back.
    HtmlKit::SetStyleAttribute(page.Find("#w"), "visibility", L"collapse");
    HtmlKit::UpdateWindow(page.Window());
    EXPECT_FALSE(IsWindowVisible(child));
    // Detaching the element sends NotifyDestroyControl with the same window, and no second create
    // follows.
    HtmlKit::DetachElement(page.Find("#w"));
    HtmlKit::UpdateWindow(page.Window());
    ASSERT_EQ(1u, destroyed.size());
    EXPECT_EQ(child, destroyed[0]);
    EXPECT_EQ(1u, created.size());
    // The test created the child window, so it destroys it itself.
    DestroyWindow(child);
}

}  // namespace

namespace {

struct BehaviorLog {
    std::vector<UINT> groups;
    std::vector<UINT> commands;
};

BOOL CALLBACK BehaviorProc(LPVOID tag, HtmlKit::HElement, UINT group, LPVOID parameters)
{
    auto* log = static_cast<BehaviorLog*>(tag);
    log->groups.push_back(group);
    // The first UINT that the parameters point to is logged as the command. A null parameter logs
    // 0.
    log->commands.push_back(parameters ? *static_cast<UINT*>(parameters) : 0u);
    return FALSE;
}

TEST(Behaviors, AnUnknownBehaviorIsOfferedToTheHostAndGetsItsEvents)
{
    KitPage page(300, 100, true);
    BehaviorLog log;
    std::vector<std::string> names;
    page.onNotify = [&](NMHDR* header) -> LRESULT {
        if (header->code == HtmlKit::NotifyAttachBehavior) {
            auto* record = reinterpret_cast<HtmlKit::AttachBehaviorRecord*>(header);
            // Only names the kit does not know reach the host. The proc, tag and mask set in the
            // record bind the host's handler to that element.
            names.push_back(record->behaviorName);
            record->elementProc = BehaviorProc;
            record->elementTag = &log;
            record->elementEvents = HtmlKit::GroupBehaviorEvent;
        }
        return 0;
    };
    ASSERT_EQ(HtmlKit::StatusOk,
              page.Load(Page("#own { behavior: sparkle; } button { behavior: button; width: 60px; height: 20px; }",
                             "<div id='own'><button id='ok'>OK</button></div>")));
    ASSERT_EQ(std::vector<std::string>{"sparkle"}, names);  // "button" is the kit's own
    ASSERT_FALSE(log.groups.empty());
    // The first call is the initialization that attaches the behaviour, even though the mask names
    // only the behaviour group.
    EXPECT_EQ(static_cast<UINT>(HtmlKit::GroupInitialization), log.groups[0]);
    EXPECT_EQ(static_cast<UINT>(HtmlKit::InitAttached), log.commands[0]);
    page.Click(page.Centre("#ok"));
    // The click inside the element reaches its behaviour; mouse events do not (mask).
    EXPECT_NE(log.commands.end(), std::find(log.commands.begin(), log.commands.end(), static_cast<UINT>(HtmlKit::ButtonClick)));
    // Every later call belongs to the masked group.
    for (std::size_t i = 1; i < log.groups.size(); ++i)
        EXPECT_EQ(static_cast<UINT>(HtmlKit::GroupBehaviorEvent), log.groups[i]);
}

TEST(Loading, AnAnsweredFileIsReportedAsLoaded)
{
    KitPage page(50, 50);
    page.AddFile(L"/a.css", "body { color: red; }");
    ASSERT_EQ(HtmlKit::StatusOk,
              page.Load("<html><head><link rel='stylesheet' href='a.css'/></head><body>x</body></html>"));
    const std::vector<UINT> expected = {HtmlKit::NotifyLoadData, HtmlKit::NotifyDataLoaded, HtmlKit::NotifyDocumentLoaded,
                                        HtmlKit::NotifyDocumentComplete};
    // With a.css answered, NotifyDataLoaded comes between the load request and the document
    // notifications.
    EXPECT_EQ(expected, page.Notifications());
}

}  // namespace

namespace {

TEST(WindowProcedure, ThePageGoesWithWmDestroyAndANewWindowStartsEmpty)
{
    KitPage page(100, 100);
    ASSERT_EQ(HtmlKit::StatusOk, page.Load(Page("", "<div>x</div>")));
    BOOL handled = FALSE;
    // A host that passes nothing after WM_DESTROY (its own window field is gone by then).
    HtmlKit::WindowProc(page.Window(), WM_DESTROY, 0, 0, &handled);
    // The page is dropped even though the message is left unhandled for the host.
    EXPECT_FALSE(handled);
    HtmlKit::HElement root = nullptr;
    EXPECT_EQ(HtmlKit::StatusInvalidHandle, HtmlKit::GetRootElement(page.Window(), &root));
    // The same handle created again has a fresh state without the old page.
    CREATESTRUCTW create = {};
    // WM_CREATE on the same handle gives fresh state, so the root is now "not found" rather than
    // an invalid handle.
    HtmlKit::WindowProc(page.Window(), WM_CREATE, 0x8000, reinterpret_cast<LPARAM>(&create), &handled);
    EXPECT_FALSE(handled);
    EXPECT_EQ(HtmlKit::StatusNotFound, HtmlKit::GetRootElement(page.Window(), &root));
}

}  // namespace

namespace {

TEST(Repainting, ReplacingInlineContentAgainAndAgainKeepsThePageSound)
{
    KitPage page(300, 100, true);
    ASSERT_EQ(HtmlKit::StatusOk, page.Load(Page("", "<p id='p'>head <b id='b'><i>x</i> y</b> tail</p><div id='d'>d</div>")));
    for (int i = 0; i < 50; ++i) {
        const std::string html = "<i>n" + std::to_string(i) + "</i> <u>m</u>";
        // Each round replaces #b's contents and sets StateCurrent on odd rounds, clearing it on
        // even ones. It also moves the mouse across the text and repaints, so inline boxes are
        // replaced while hover and restyling run.
        ASSERT_EQ(HtmlKit::StatusOk, HtmlKit::SetElementHtml(page.Find("#b"), reinterpret_cast<const BYTE*>(html.data()),
                                                             static_cast<UINT>(html.size()), HtmlKit::HtmlReplaceContent));
        HtmlKit::SetElementState(page.Find("#b"), i % 2 ? UINT(HtmlKit::StateCurrent) : 0u, i % 2 ? 0u : UINT(HtmlKit::StateCurrent), TRUE);
        page.MoveTo(POINT{5 + i, 5});
        UpdateWindow(page.Window());
    }
    // The last round, 49, leaves "<i>n49</i> <u>m</u>", whose text is "n49 m".
    EXPECT_EQ(L"n49 m", page.Text("#b"));
}

}  // namespace

namespace {

TEST(KeyboardBehaviour, KeysGoToTheFocusedElementAndSpacePressesAButton)
{
    KitPage page(300, 100, true);
    ASSERT_EQ(HtmlKit::StatusOk, page.Load(Page(ButtonCss, Buttons)));
    // Messages are posted and then pumped, so they pass through the window's own procedure.
    PostMessageW(page.Window(), WM_KEYUP, VK_SPACE, 0);
    KitPage::Pump();
    EXPECT_EQ(0, page.Count(HtmlKit::GroupKey, HtmlKit::KeyUp));  // nothing has the focus yet
    // Clicking #other focuses it and counts its first click.
    page.Click(page.Centre("#other"));
    PostMessageW(page.Window(), WM_KEYDOWN, VK_SPACE, 0);
    PostMessageW(page.Window(), WM_KEYUP, VK_SPACE, 0);
    KitPage::Pump();
    EXPECT_EQ(1, page.Count(HtmlKit::GroupKey, HtmlKit::KeyDown));
    // Space down and then up presses the focused button. This gives a second click and exactly one
    // KeyDown.
    EXPECT_EQ(2, ClicksOn(page, L"other"));
    // A disabled focused button takes no keys.
    HtmlKit::SetElementState(page.Find("#other"), HtmlKit::StateDisabled, 0, TRUE);
    // Return on the disabled, focused button adds no click.
    PostMessageW(page.Window(), WM_KEYUP, VK_RETURN, 0);
    KitPage::Pump();
    EXPECT_EQ(2, ClicksOn(page, L"other"));
}

}  // namespace

namespace {

TEST(DropDownSelect, WithoutRoomBelowTheListOpensAbove)
{
    KitPage page(300, 100, true);
    ASSERT_EQ(HtmlKit::StatusOk,
              page.Load(Page(SelectCss + std::string(" #gap { height: 70px; }"),
                             "<div id='gap'></div><select id='product'><option value='11'>Eleven</option>"
                             "<option value='12'>Twelve</option></select>")));
    // The select sits at y 70-84 in a 100 px window, and two 16 px rows below it would end at 116.
    // So the list opens above, with rows from top - 32 to top, and top - 8 is the middle of the
    // second row.
    const RECT select = page.Rect("#product");
    page.Click(page.Centre("#product"));
    ASSERT_TRUE(HtmlKit::KitWindow::For(page.Window(), false)->DropDownOpen());
    // Two rows of 16 px end at the select's top: the second row is just above it.
    page.Click(POINT{select.left + 10, select.top - 8});
    EXPECT_EQ(L"12", ValueOf(page, "#product"));
    EXPECT_EQ(1, page.Count(HtmlKit::GroupBehaviorEvent, HtmlKit::SelectSelectionChanged));
}

TEST(Scrolling, DraggingTheThumbScrollsInProportion)
{
    KitPage page(200, 200, true);
    std::string rows;
    for (int i = 0; i < 10; ++i)
        rows += "<div class='row' id='r" + std::to_string(i) + "'>row</div>";
    ASSERT_EQ(HtmlKit::StatusOk,
              page.Load(Page("#list { height: 100px; overflow-y: auto; } .row { height: 20px; }",
                             "<div id='list'>" + rows + "</div>")));
    // Track 100 px, content 200 px: the thumb is 50 px high and travels 50 px for 100 px of content.
    const int x = 200 - HtmlKit::ScrollBarWidth / 2;
    // The press at y 10 lands on the thumb and the release is at y 35. A drag of 25 px scrolls 50
    // px of content, so r0 moves to -50.
    page.Press(POINT{x, 10});
    page.Release(POINT{x, 35});
    EXPECT_EQ(-50, page.Rect("#r0").top);
    EXPECT_EQ(0, page.Count(HtmlKit::GroupMouse, HtmlKit::MouseDown));  // the bar is the kit's own
}

}  // namespace
