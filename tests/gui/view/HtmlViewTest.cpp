// GuiFramework::HtmlView on real windows of the test display.

#include "gui/view/HtmlView.h"
#include "gui/view/WorkAreaCentring.h"
#include "gui/wrappers/Jquery.h"

#include "fixtures/gui/FixtureContext.h"
#include "fixtures/gui/MemoryStorage.h"
#include "fixtures/gui/MessagePump.h"
#include "fixtures/gui/PageGeometry.h"
#include "fixtures/gui/RecordingStrategy.h"
#include "fixtures/gui/ThreadWindows.h"
#include "TempFolder.h"
#include "TestName.h"

#include <boost/make_shared.hpp>
#include <boost/signals2/signal.hpp>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace GuiFramework;
using namespace GuiFixtures;

namespace {

// Every ViewTest view of page.htm loads this page; its fixed 300 by 200 box is the lower bound the
// size test checks and the element the mouse tests aim at.
const char* const BoxPage =
    "<html><head><title>Box Page</title></head>"
    "<body><div id=\"box\" style=\"width: 300px; height: 200px;\">box</div></body></html>";

// Each test gets its own kit session, an in-memory storage and a context built on that storage;
// the storage is shared, so items a test adds after construction are still seen by views it builds
// later.
struct ViewTest : ::testing::Test {
    KitSession kit;
    boost::shared_ptr<MemoryStorage> storage = boost::make_shared<MemoryStorage>();
    ViewContext context;

    ViewTest()
    {
        // The page must be in the storage before MakeContext runs, so that every view built from
        // the context can find page.htm.
        storage->Add(L"page.htm", BoxPage);
        context = MakeContext(storage);
    }
    // Counts the views the context's loop holds; tests use it to check that building, closing,
    // failing and destroying keep the count in step with the live windows.
    int Views() const { return LoopOf(context)->Views(); }
};

// Reads at most 255 characters of the window's title; the zeroed buffer makes a failed read come
// back as an empty string.
std::wstring WindowText(HWND window)
{
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

// A view that notes the kit's data-loaded notifications and can fail on WM_SIZE.
class ProbeView : public HtmlView {
public:
    using HtmlView::HtmlView;
    // Each data-loaded notification adds the requested URI and the byte count the kit reported, in
    // the order they arrive.
    std::vector<std::pair<std::wstring, UINT>> loaded;
    // When set, the WM_SIZE handler throws, so a test can check that the view survives a throwing
    // handler.
    bool throwOnSize = false;

    // Replaces the base handling without calling it: notes the record and answers 0.
    LRESULT OnDataLoaded(HtmlKit::DataLoadedRecord* record) override
    {
        loaded.emplace_back(record->uri, record->dataSize);
        return 0;
    }
    void OnWindowSize(WPARAM) override
    {
        if (throwOnSize)
            throw std::runtime_error("size failure");
    }
};

// The class is unregistered first so that the first view here registers it afresh with this
// context's icon and cursor; the second view, with a warning icon, must find the class already
// there and leave its icon untouched.
TEST_F(ViewTest, RegistersItsWindowClassOnceWithTheFirstContextsIcons)
{
    UnregisterClassW(HtmlView::ClassName, context.instance);
    context.icon = LoadIconW(nullptr, IDI_APPLICATION);
    context.cursor = LoadCursorW(nullptr, IDC_ARROW);
    HtmlView first(L"page.htm", context);
    ViewContext other = context;
    other.icon = LoadIconW(nullptr, IDI_WARNING);
    HtmlView second(L"page.htm", other);

    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    ASSERT_TRUE(GetClassInfoExW(context.instance, HtmlView::ClassName, &wc));
    // The class style is only CS_DBLCLKS, so double-clicks arrive as messages.
    EXPECT_EQ(static_cast<UINT>(CS_DBLCLKS), wc.style);
    EXPECT_EQ(context.icon, wc.hIcon);
    EXPECT_EQ(context.cursor, wc.hCursor);
    // Both windows share the class and the fixed window style, and neither is visible before Show
    // is called.
    for (HWND window : {first.GetHwnd(), second.GetHwnd()}) {
        wchar_t name[64] = {};
        GetClassNameW(window, name, 64);
        EXPECT_STREQ(HtmlView::ClassName, name);
        EXPECT_EQ(HtmlView::WindowStyle, static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)));
        EXPECT_FALSE(IsWindowVisible(window));
    }
    // Both views are counted while they live.
    EXPECT_EQ(2, Views());
}

// Each case sets the head of the page: an empty head or an empty title element falls back to the
// default title, and with two titles the first one wins.
TEST_F(ViewTest, TitleComesFromTheFirstNonEmptyTitleElement)
{
    struct Case {
        const char* head;
        const wchar_t* title;
    };
    const Case cases[] = {
        {"<title>Fixture Title</title>", L"Fixture Title"},
        {"", L"HtmlViewTitle"},
        {"<title></title>", L"HtmlViewTitle"},
        {"<title>First</title><title>Second</title>", L"First"},
    };
    for (const Case& c : cases) {
        // The same item name is added again each round, and each view must show that round's
        // title, so the newest content is what the view reads.
        storage->Add(L"titled.htm", std::string("<html><head>") + c.head + "</head><body><p>text</p></body></html>");
        HtmlView view(L"titled.htm", context);
        EXPECT_EQ(c.title, WindowText(view.GetHwnd())) << c.head;
    }
}

// The view asks the kit for the page's minimal width, then for the minimal height at that width,
// and sizes and places the window from those two numbers.
TEST_F(ViewTest, WindowTakesThePagesMinimalSizeCentredOnTheWorkArea)
{
    HtmlView view(L"page.htm", context);
    const int width = static_cast<int>(HtmlKit::GetMinWidth(view.GetHwnd()));
    const int height = static_cast<int>(HtmlKit::GetMinHeight(view.GetHwnd(), static_cast<UINT>(width)));
    // The page's box is 300 by 200, so the minimal size can be no smaller.
    EXPECT_GE(width, 300);
    EXPECT_GE(height, 200);
    RECT r = {};
    GetWindowRect(view.GetHwnd(), &r);
    // The expected place comes from the same centring helper over the current work area, so the
    // test holds on any screen size.
    const POINT at = CentreInWorkArea(GetWorkArea(), width, height);
    EXPECT_EQ(at.x, r.left);
    EXPECT_EQ(at.y, r.top);
    EXPECT_EQ(width, r.right - r.left);
    EXPECT_EQ(height, r.bottom - r.top);
    // No non-client area: the page fills the window.
    RECT client = {};
    GetClientRect(view.GetHwnd(), &client);
    EXPECT_EQ(width, client.right);
    EXPECT_EQ(height, client.bottom);
}

// The helper centres on the work area's width and height only and ignores its left and top: the
// first case gives x = (1920 - 600) / 2 = 660 and y = (1040 - 400) / 2 = 320, not 360.
TEST(WorkAreaCentring, OnlyTheWorkAreasSizeCounts)
{
    struct Case {
        RECT area;
        int width, height;
        POINT expected;
    };
    // Second case: (1280 - 601) / 2 = 339.5 gives 339; the third shows the offset of 100 is not
    // added, (800 - 200) / 2 = 300; the last gives (1280 - 1301) / 2 = -10.5, so -10, placing a
    // window larger than the area off its edge.
    const Case cases[] = {
        {{0, 40, 1920, 1080}, 600, 400, {660, 320}},
        {{0, 0, 1280, 1024}, 601, 401, {339, 311}},
        {{100, 100, 900, 700}, 200, 100, {300, 250}},
        {{0, 0, 1280, 1024}, 1301, 1045, {-10, -10}},   // truncated towards zero
    };
    for (const Case& c : cases) {
        const POINT at = CentreInWorkArea(c.area, c.width, c.height);
        EXPECT_EQ(c.expected.x, at.x) << c.width;
        EXPECT_EQ(c.expected.y, at.y) << c.height;
    }
}

// The storage item named.htm holds only a path to a file in a temporary folder named after the
// test; the view must load that file, which its title proves.
TEST_F(ViewTest, AnItemOfSizeZeroNamesAFileThatIsLoaded)
{
    Fixtures::TempFolder folder(Fixtures::TestName());
    ASSERT_TRUE(folder.AddFile(L"from-file.htm", "<html><head><title>From A File</title></head><body><p>x</p></body></html>"));
    // The wide folder path is turned into a narrow string element by element before the file name
    // is appended.
    storage->AddFileName(L"named.htm", std::string(folder.Path().begin(), folder.Path().end()) + "from-file.htm");
    HtmlView view(L"named.htm", context);
    EXPECT_EQ(L"From A File", WindowText(view.GetHwnd()));
}

// A page the storage lacks still yields a window, with the default title and no content elements.
TEST_F(ViewTest, AMissingPageGivesAnEmptyPage)
{
    HtmlView view(L"no-such-page.htm", context);
    ASSERT_NE(nullptr, view.GetHwnd());
    EXPECT_EQ(L"HtmlViewTitle", WindowText(view.GetHwnd()));
    EXPECT_TRUE(view.select("p").empty());
}

// Four strategies share one log; -1 read as unsigned outranks 100, and the two of priority 0 keep
// the order they were added in, giving d, b, a, c.
TEST_F(ViewTest, StrategiesSeeMessagesByUnsignedPriorityThenInTheOrderAdded)
{
    auto log = std::make_shared<StrategyLog>();
    HtmlView view(L"page.htm", context);
    auto a = boost::make_shared<RecordingStrategy>("a", 0, log);
    auto b = boost::make_shared<RecordingStrategy>("b", 100, log);
    auto c = boost::make_shared<RecordingStrategy>("c", 0, log);
    auto d = boost::make_shared<RecordingStrategy>("d", -1, log);   // 0xFFFFFFFF unsigned: first
    for (auto s : {a, b, c, d}) {
        view.AddStrategy(s);
        // Adding a strategy applies it to the view once at once; Show applies every strategy a
        // second time, as the check after Show confirms.
        EXPECT_EQ(1, s->Applied());
    }
    SendMessageW(view.GetHwnd(), WM_USER + 1, 0, 0);
    EXPECT_EQ((std::vector<std::string>{"d", "b", "a", "c"}), WhoSaw(*log, WM_USER + 1));

    // The first that claims a message decides the answer; the later ones do not see it.
    b->Claim(WM_USER + 2, 42);
    // d sees the message first and passes it on; b claims it, so SendMessageW returns b's 42 and a
    // and c are never asked.
    EXPECT_EQ(42, SendMessageW(view.GetHwnd(), WM_USER + 2, 0, 0));
    EXPECT_EQ((std::vector<std::string>{"d", "b"}), WhoSaw(*log, WM_USER + 2));

    view.Show();
    EXPECT_TRUE(IsWindowVisible(view.GetHwnd()));
    for (auto s : {a, b, c, d})
        EXPECT_EQ(2, s->Applied());
}

// Adding an empty pointer is ignored: the view still answers its own messages and still shows.
TEST_F(ViewTest, AnEmptyStrategyIsRefused)
{
    HtmlView view(L"page.htm", context);
    view.AddStrategy(boost::shared_ptr<IHtmlViewStrategy>());
    // WM_ERASEBKGND is answered 1 by the view itself, so this shows the message path still works.
    EXPECT_EQ(1, SendMessageW(view.GetHwnd(), WM_ERASEBKGND, 0, 0));
    view.Show();
    EXPECT_TRUE(IsWindowVisible(view.GetHwnd()));
}

// Messages the view answers itself: background erasing answers 1, the non-client size calculation
// answers 0, non-client painting answers 0, and non-client activation answers 1 when wParam is 0
// and 0 when it is 1.
TEST_F(ViewTest, OwnAnswersToWindowMessages)
{
    HtmlView view(L"page.htm", context);
    // Only the first rectangle is filled; with wParam FALSE the message passes a single RECT,
    // which the checks after the loop read back.
    RECT rects[3] = {{10, 10, 110, 60}, {}, {}};
    struct Case {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT expected;
    };
    const Case cases[] = {
        {WM_ERASEBKGND, 0, 0, 1},
        {WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(rects), 0},
        {WM_NCPAINT, 1, 0, 0},
        {WM_NCACTIVATE, 0, 0, 1},
        {WM_NCACTIVATE, 1, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, SendMessageW(view.GetHwnd(), c.message, c.wParam, c.lParam)) << c.message << " " << c.wParam;
    // No non-client area is taken from the rectangle.
    EXPECT_EQ(110, rects[0].right);
    EXPECT_EQ(60, rects[0].bottom);
}

// Both WM_CLOSE wParam values take the same path: WM_CLOSE answers 0, the window is destroyed,
// GetHwnd goes to null and the view leaves the loop's count.
TEST_F(ViewTest, CloseDestroysTheWindowWhateverItsWParam)
{
    for (WPARAM wParam : {WPARAM(0), WPARAM(1)}) {
        HtmlView view(L"page.htm", context);
        const HWND window = view.GetHwnd();
        EXPECT_EQ(1, Views());
        EXPECT_EQ(0, SendMessageW(window, WM_CLOSE, wParam, 0));
        EXPECT_FALSE(IsWindow(window));
        EXPECT_EQ(nullptr, view.GetHwnd());
        EXPECT_EQ(window, view.get_hwnd());   // the jquery host keeps the old handle
        EXPECT_EQ(0, Views());
    }
}

// A child window that, while its parent is being destroyed, asks the parent two things.
struct LateQuestions {
    // The fields start at values the view never answers (-1, a handle of 1), so a reading of 0 or
    // null proves the child's questions were answered during destruction.
    LRESULT textLength = -1;
    LRESULT hitTest = -1;
    HWND viewWindow = reinterpret_cast<HWND>(1);
    HtmlView* view = nullptr;
};
// Global because the window procedure has no other way to reach the test's record; it is set only
// while the view is being destroyed, so other windows of the class write nothing.
LateQuestions* g_late = nullptr;

// Windows sends WM_DESTROY to a parent before its children, so when this child hears it the view
// has already handled its own WM_DESTROY, and the answers show the view's state after destroy.
LRESULT CALLBACK LateChildProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY && g_late) {
        const HWND parent = GetParent(window);
        g_late->textLength = SendMessageW(parent, WM_GETTEXTLENGTH, 0, 0);
        g_late->hitTest = SendMessageW(parent, WM_NCHITTEST, 0, 0);
        // GetHwnd must already be null at this point.
        g_late->viewWindow = g_late->view->GetHwnd();
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// A child of a private class is put under the view; destroying the view makes that child ask the
// view for its text length and a hit test, and both must be answered 0.
TEST_F(ViewTest, AfterDestroyEveryMessageIsAnsweredZero)
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = LateChildProc;
    wc.hInstance = context.instance;
    wc.lpszClassName = L"GuiTestLateChild";
    RegisterClassW(&wc);
    HtmlView view(L"page.htm", context);
    LateQuestions late;
    late.view = &view;
    g_late = &late;
    CreateWindowExW(0, wc.lpszClassName, L"", WS_CHILD, 0, 0, 10, 10, view.GetHwnd(), nullptr, context.instance, nullptr);
    DestroyWindow(view.GetHwnd());
    g_late = nullptr;
    EXPECT_EQ(0, late.textLength);   // DefWindowProcW would give the title's length
    EXPECT_EQ(0, late.hitTest);
    EXPECT_EQ(nullptr, late.viewWindow);
}

// A top-level view first: after the kit paints WM_PRINTCLIENT the strategy still sees it. Then the
// view is made a child of another view: the kit's handled answer now ends the message, so the log
// gains no second entry.
TEST_F(ViewTest, TheKitsHandledAnswerCountsOnlyForAChildWindow)
{
    auto log = std::make_shared<StrategyLog>();
    HtmlView parent(L"page.htm", context);
    HtmlView view(L"page.htm", context);
    auto strategy = boost::make_shared<RecordingStrategy>("s", 0, log);
    view.AddStrategy(strategy);
    HDC screen = GetDC(nullptr);
    // A memory DC compatible with the screen gives the kit something to print into; both DCs are
    // released at the end in reverse order of creation.
    HDC dc = CreateCompatibleDC(screen);
    SendMessageW(view.GetHwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    EXPECT_EQ(1u, WhoSaw(*log, WM_PRINTCLIENT).size());   // the kit painted, and it went on

    SetParent(view.GetHwnd(), parent.GetHwnd());
    // Changing the parent alone leaves the window's style as it was; the style must also say
    // WS_CHILD for the view to count as a child.
    SetWindowLongW(view.GetHwnd(), GWL_STYLE, WS_CHILD | WS_VISIBLE);
    SendMessageW(view.GetHwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    EXPECT_EQ(1u, WhoSaw(*log, WM_PRINTCLIENT).size());   // the kit's answer ended it
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
}

// Both invoker messages, the async one posted by InvokeAsync and the sync one sent here, are
// consumed before the strategies, so the log holds neither.
TEST_F(ViewTest, InvokerMessagesNeverReachTheStrategies)
{
    auto log = std::make_shared<StrategyLog>();
    HtmlView view(L"page.htm", context);
    view.AddStrategy(boost::make_shared<RecordingStrategy>("s", 0, log));
    bool ran = false;
    ASSERT_TRUE(view.IsWindowThread());
    // PumpUntil dispatches messages on this thread until the posted call has set ran.
    view.InvokeAsync([&ran] { ran = true; });
    EXPECT_TRUE(PumpUntil([&ran] { return ran; }));
    // A synchronous message without a stored call is dealt with quietly.
    EXPECT_EQ(0, SendMessageW(view.GetHwnd(), view.GetSyncMessage(), 0, 0));
    EXPECT_TRUE(WhoSaw(*log, view.GetAsyncMessage()).empty());
    EXPECT_TRUE(WhoSaw(*log, view.GetSyncMessage()).empty());
}

// The page and the files it links are all read from the storage: the page is opened by its bare
// name, linked files by a path with a leading slash, and a missing style sheet is still asked for.
TEST_F(ViewTest, PageFilesComeFromTheStorageAndEveryRequestIsAnswered)
{
    storage->Add(L"styles/present.css", "#box { width: 123px; }");
    storage->Add(L"images/present.png", "not really a picture");
    storage->Add(L"linked.htm",
                 "<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"styles/present.css\"/>"
                 "<link rel=\"stylesheet\" type=\"text/css\" href=\"styles/missing.css\"/></head>"
                 "<body><div id=\"box\">box</div><div id=\"pictures\"></div></body></html>");
    ProbeView view(L"linked.htm", context);
    const std::vector<std::wstring> opened = storage->Opened();
    EXPECT_EQ((std::vector<std::wstring>{L"linked.htm", L"/styles/present.css", L"/styles/missing.css"}), opened);
    // present.css sets the box to 123 pixels wide, which shows its content was applied.
    const RECT box = ElementRect(view.GetHwnd(), "#box");
    EXPECT_EQ(123, box.right - box.left);

    // Files asked for once the view is built reach the derived view's notification too:
    // a missing one is answered as well, with no data.
    jquery::html(L"<img src=\"images/present.png\"/><img src=\"images/missing.png\"/>", view.select("#pictures"));
    // Makes the kit update the window now, which is when it requests the two new images checked
    // below.
    HtmlKit::UpdateWindow(view.GetHwnd());
    ASSERT_EQ(2u, view.loaded.size());
    EXPECT_EQ(L"/images/present.png", view.loaded[0].first);
    // "not really a picture" is 20 bytes, the size reported for the found image; the missing image
    // is reported with size 0.
    EXPECT_EQ(20u, view.loaded[0].second);
    EXPECT_EQ(L"/images/missing.png", view.loaded[1].first);
    EXPECT_EQ(0u, view.loaded[1].second);

    // Asked directly, a URI the storage holds is answered 1 and one it lacks 0.
    HtmlKit::LoadDataRecord present = {};
    present.uri = L"/styles/present.css";
    EXPECT_EQ(1, view.OnLoadData(&present));
    HtmlKit::LoadDataRecord missing = {};
    missing.uri = L"/styles/missing.css";
    EXPECT_EQ(0, view.OnLoadData(&missing));
}

// Strategies see the page's mouse events in order until one consumes them: first and taker count
// the same events, and last sees none.
TEST_F(ViewTest, MouseEventsOfThePageGoToTheStrategiesUntilOneTakesThem)
{
    auto log = std::make_shared<StrategyLog>();
    HtmlView view(L"page.htm", context);
    auto first = boost::make_shared<RecordingStrategy>("first", 0, log);
    auto taker = boost::make_shared<RecordingStrategy>("taker", 0, log);
    auto last = boost::make_shared<RecordingStrategy>("last", 0, log);
    taker->ConsumeMouse(true);
    for (auto s : {first, taker, last})
        view.AddStrategy(s);
    // The centre of the 300 by 200 box, so the move lands on page content.
    const POINT at = ElementCentre(view.GetHwnd(), "#box");
    SendMessageW(view.GetHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    EXPECT_GT(first->MouseEvents(), 0);
    EXPECT_EQ(first->MouseEvents(), taker->MouseEvents());
    EXPECT_EQ(0, last->MouseEvents());
}

// A strategy that throws on a user message and on WM_DESTROY, and a view that throws on WM_SIZE:
// each such message is answered 0, the window still goes away, and the count is 1 while the view
// lives and 0 once the scope ends.
TEST_F(ViewTest, WhatAHandlerThrowsCostsOnlyItsMessageAndTheCountStaysRight)
{
    auto log = std::make_shared<StrategyLog>();
    {
        ProbeView view(L"page.htm", context);
        auto strategy = boost::make_shared<RecordingStrategy>("s", 0, log);
        strategy->ThrowOn(WM_USER + 7);
        strategy->ThrowOn(WM_DESTROY);
        view.AddStrategy(strategy);
        EXPECT_EQ(0, SendMessageW(view.GetHwnd(), WM_USER + 7, 0, 0));
        view.throwOnSize = true;
        EXPECT_EQ(0, SendMessageW(view.GetHwnd(), WM_SIZE, SIZE_RESTORED, MAKELPARAM(10, 10)));
        // The throws did not end the view: it is still counted.
        EXPECT_EQ(1, Views());
        const HWND window = view.GetHwnd();
        // WM_DESTROY throws in the strategy, yet the window is destroyed and the view lets go of
        // its handle.
        DestroyWindow(window);
        EXPECT_FALSE(IsWindow(window));
        EXPECT_EQ(nullptr, view.GetHwnd());
    }
    EXPECT_EQ(0, Views());
}

// A localizer that records what the views do with it.
class FakeLocale : public ILocale {
public:
    virtual ~FakeLocale() = default;
    // Fixed answers: id 5, string id fx, one plural form, the classic locale, never disabled.
    int GetId() const override { return 5; }
    std::wstring GetStringId() const override { return L"fx"; }
    std::wstring GetName() const override { return L"Fixture"; }
    std::locale GetStdLocale() const override { return std::locale::classic(); }
    int GetPluralCount() const override { return 1; }
    int GetPluralIndex(std::int64_t) const override { return 0; }
    bool IsDisabled() const override { return false; }
};

class FakeLocalizer : public ILocalizer {
public:
    virtual ~FakeLocalizer() = default;
    // Every view that connects through ConnectLocaleChanged becomes a slot here, so num_slots
    // counts the views still listening.
    boost::signals2::signal<void(boost::shared_ptr<ILocale>)> changed;
    // The one locale handed out; SetLocale ignores its argument and announces this locale to every
    // slot.
    boost::shared_ptr<ILocale> locale = boost::make_shared<FakeLocale>();
    // Each storage given through SetStorage, in order; HasStorage is true once it holds one.
    std::vector<boost::shared_ptr<IStorage>> storagesGiven;
    // When set, SetStorage throws, so a view built with this localizer must fail.
    bool failOnStorage = false;

    void SetLocale(int) override { changed(locale); }
    int GetLocaleId() override { return locale->GetId(); }
    boost::shared_ptr<ILocale> GetLocale() override { return locale; }
    void SetStorage(const boost::shared_ptr<IStorage>& storage) override
    {
        if (failOnStorage)
            throw std::runtime_error("no localization files");
        storagesGiven.push_back(storage);
    }
    bool HasStorage() override { return !storagesGiven.empty(); }
    std::vector<boost::shared_ptr<ILocale>> GetEnabledLocales() override { return {locale}; }
    std::wstring Translate(const std::wstring& token, std::int64_t) override { return token; }
    std::wstring Translate(const std::wstring& token) override { return token; }
    boost::signals2::connection ConnectLocaleChanged(const LocaleChangedSlot& slot) override { return changed.connect(slot); }
};

class FakePageLocalizer : public IHtmlLocalizer {
public:
    virtual ~FakePageLocalizer() = default;
    // One (locale, view) pair per Localize call, so a test can count which views were localized
    // for which locale.
    std::vector<std::pair<ILocale*, HtmlView*>> calls;
    void Localize(const boost::shared_ptr<ILocale>& locale, HtmlView* view) override { calls.emplace_back(locale.get(), view); }
    // Answers 7 so a test can tell that a view's script call was routed here.
    int OnScriptCall(const boost::shared_ptr<ILocalizer>&, HtmlKit::HElement, HtmlKit::ScriptCallParams*) override { return 7; }
};

// A view gives the context's storage to a localizer that has none, localizes its page once loaded,
// and stays connected to locale changes until it is destroyed.
TEST_F(ViewTest, ViewsFollowTheLocalizerWhileTheyLive)
{
    auto localizer = boost::make_shared<FakeLocalizer>();
    auto pages = boost::make_shared<FakePageLocalizer>();
    context.localizer = localizer;
    context.pageLocalizer = pages;

    HtmlView first(L"page.htm", context);
    ASSERT_EQ(1u, localizer->storagesGiven.size());   // it had none: it gets the context's
    EXPECT_EQ(storage, localizer->storagesGiven[0]);
    ASSERT_EQ(1u, pages->calls.size());   // localized once the page is loaded
    EXPECT_EQ(localizer->locale.get(), pages->calls[0].first);
    EXPECT_EQ(&first, pages->calls[0].second);
    EXPECT_EQ(1u, localizer->changed.num_slots());
    // The 7 comes from the page localizer, so the view forwarded the call.
    EXPECT_EQ(7, first.OnScriptCall(nullptr, nullptr));
    {
        HtmlView second(L"page.htm", context);
        EXPECT_EQ(1u, localizer->storagesGiven.size());   // it has one now
        pages->calls.clear();
        // With two views alive, one locale change localizes both pages.
        localizer->SetLocale(5);
        EXPECT_EQ(2u, pages->calls.size());
    }
    // The second view disconnected when it was destroyed, so afterwards only first is localized.
    EXPECT_EQ(1u, localizer->changed.num_slots());
    pages->calls.clear();
    localizer->SetLocale(5);
    ASSERT_EQ(1u, pages->calls.size());
    EXPECT_EQ(&first, pages->calls[0].second);

    // Script calls go to the page localizer only when both localizers are there.
    ViewContext noPages = context;
    noPages.pageLocalizer.reset();
    HtmlView plain(L"page.htm", noPages);
    // Without a page localizer the view answers script calls 0 itself.
    EXPECT_EQ(0, plain.OnScriptCall(nullptr, nullptr));
}

// A throwing storage read makes the constructor throw; afterwards no view is counted, no locale
// slot remains and no window of the view class is left on this thread.
TEST_F(ViewTest, AViewThatFailsToBuildLeavesNoWindowCountOrSlotBehind)
{
    auto localizer = boost::make_shared<FakeLocalizer>();
    context.localizer = localizer;
    storage->ThrowOn(L"page.htm");
    EXPECT_THROW(HtmlView(L"page.htm", context), std::runtime_error);
    EXPECT_EQ(0, Views());
    EXPECT_EQ(0u, localizer->changed.num_slots());
    EXPECT_TRUE(ThreadWindowsOfClass(HtmlView::ClassName).empty());

    // A localizer that fails to read its files: no window was made, no slot is left.
    auto failing = boost::make_shared<FakeLocalizer>();
    failing->failOnStorage = true;
    context.localizer = failing;
    // The throw here comes from SetStorage, before the page is read, so the storage's throw on
    // page.htm plays no part.
    EXPECT_THROW(HtmlView(L"other.htm", context), std::runtime_error);
    EXPECT_EQ(0u, failing->changed.num_slots());
    EXPECT_EQ(0, Views());
}

// The style sheet's media rule tests a page variable named locale; setting it to ja must re-apply
// the styles, taking the box from 100 to 333 pixels.
TEST_F(ViewTest, PageVariablesReachTheStyleSheet)
{
    storage->Add(L"media.htm",
                 "<html><head><style>#box { width: 100px; height: 50px; } "
                 "@media locale == \"ja\" { #box { width: 333px; } }</style></head>"
                 "<body><div id=\"box\">x</div></body></html>");
    HtmlView view(L"media.htm", context);
    // The window is made 600 by 300, wider than either box width.
    SetWindowPos(view.GetHwnd(), nullptr, 0, 0, 600, 300, SWP_NOZORDER | SWP_NOMOVE);
    const RECT before = ElementRect(view.GetHwnd(), "#box");
    EXPECT_EQ(100, before.right - before.left);
    view.SetPageVariable(L"locale", L"ja");
    const RECT after = ElementRect(view.GetHwnd(), "#box");
    EXPECT_EQ(333, after.right - after.left);
}

} // namespace
