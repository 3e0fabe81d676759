// Benchmark of the found list at scale on the program's own main page: the page and its
// files come from this program's RT_HTML resources through the framework's storage, in
// a view of the main window's class, style, size and strategies. Each run opens the page
// afresh (untimed), then does what MainFrame::ShowFoundItems does with 20,000 paths and
// 5,000 registry keys: builds the escaped fragment, empties ".remove-list" and appends
// the fragment as HTML; then the layout and the first WM_PAINT; then wheel notches over
// the list, each with its repaint. Prints the median times next to their targets and
// exits with 2 when one is missed.
//   list_bench.exe [runs] [files] [keys]

#include "app/ResultHtml.h"
#include "bench/list/FoundList.h"
#include "gui/loop/HtmlViewHolder.h"
#include "gui/storage/SelfStorage.h"
#include "gui/view/HtmlCompositeView.h"
#include "gui/wrappers/Jquery.h"
#include "kit/Kit.h"

#include <boost/make_shared.hpp>

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const double ShownTargetMs = 300;
const double ScrollTargetMs = 16;
const int NotchesPerRun = 5;

double Ms(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The main window's page as MainFrame shows it: same base class, page, style and strategies.
class MainPage : public GuiFramework::HtmlCompositeView {
public:
    MainPage(GuiFramework::HtmlViewHolder& holder, const GuiFramework::ViewContext& context)
        : GuiFramework::HtmlCompositeView(L"removal-tool-dialog.htm", context)
    {
        SetWindowLongW(GetHwnd(), GWL_STYLE, GetWindowLongW(GetHwnd(), GWL_STYLE) ^ 0xF0000);
        AddStrategy(holder.CreateMoveWindowStrategy());
        AddStrategy(holder.CreateIgnoreExitStrategy());
    }
};

void Pump()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// The list element under a client point, or null.
HtmlKit::HElement ListAt(HWND window, POINT point)
{
    HtmlKit::HElement hit = nullptr, list = nullptr;
    if (HtmlKit::FindElementAt(window, point, &hit) != HtmlKit::StatusOk || !hit)
        return nullptr;
    HtmlKit::SelectParent(hit, ".remove-list", 4, &list);
    return list;
}

// A point in the middle of the list's rows, found by walking down the window's centre line.
bool ListPoint(HWND window, POINT& point)
{
    RECT client;
    GetClientRect(window, &client);
    int top = -1, bottom = -1;
    for (int y = 0; y < client.bottom; y += 4) {
        if (ListAt(window, POINT{client.right / 2, y})) {
            if (top < 0)
                top = y;
            bottom = y;
        } else if (top >= 0) {
            break;
        }
    }
    point = POINT{client.right / 2, (top + bottom) / 2};
    return top >= 0;
}

HtmlKit::HElement ElementAt(HWND window, POINT point)
{
    HtmlKit::HElement hit = nullptr;
    HtmlKit::FindElementAt(window, point, &hit);
    return hit;
}

int Fail(const char* what)
{
    std::fprintf(stderr, "list benchmark: %s\n", what);
    return 1;
}

void Row(const char* title, double ms, double target = 0)
{
    if (target <= 0) {
        std::printf("  %-44s %9.2f\n", title, ms);
        return;
    }
    std::printf("  %-44s %9.2f   (target < %g)%s\n", title, ms, target, ms < target ? "" : "  over target");
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    const int runs = argc > 1 ? std::max(1, _wtoi(argv[1])) : 7;
    const int fileCount = argc > 2 ? std::max(0, _wtoi(argv[2])) : 20000;
    const int keyCount = argc > 3 ? std::max(0, _wtoi(argv[3])) : 5000;
    const HINSTANCE instance = GetModuleHandleW(nullptr);

    GuiFramework::HtmlViewHolder holder;
    holder.SetInstance(instance);
    holder.Init();
    GuiFramework::ViewContext context;
    context.instance = instance;
    context.loop = holder.GetGuiLoop();
    context.storage.reset(new GuiFramework::SelfStorage(instance, L"Quillmere"));

    const ListBench::FoundList found = ListBench::MakeFoundList(fileCount, keyCount);
    const std::size_t lines = found.products.size() + (found.files.empty() ? 0 : 1 + found.files.size()) +
                              (found.keys.empty() ? 0 : 1 + found.keys.size());
    std::size_t fragmentSize = 0;
    SIZE windowSize{};

    std::vector<double> build, append, layout, paint, shown, wheel, repaint, scroll;
    for (int run = 0; run < runs + 1; ++run) {
        const boost::shared_ptr<MainPage> page = boost::make_shared<MainPage>(holder, context);
        const HWND window = page->GetHwnd();
        page->Show();
        Pump();
        RECT client;
        GetClientRect(window, &client);
        windowSize = SIZE{client.right, client.bottom};

        // MainFrame::ShowFoundItems.
        const auto t0 = Clock::now();
        const std::wstring html = FoundItemsHtml(found.products, found.files, found.keys);
        const auto t1 = Clock::now();
        const jquery::element_list lists = page->select(".remove-list");
        jquery::clear(lists);
        jquery::append_html(html, lists);
        jquery::disable(page->select("#remove-all"), HtmlKit::StateDisabled);
        const auto t2 = Clock::now();
        HtmlKit::GetMinHeight(window, static_cast<UINT>(client.right));  // the layout WM_PAINT would do
        const auto t3 = Clock::now();
        HtmlKit::UpdateWindow(window);  // the first WM_PAINT, onto the display
        GdiFlush();
        const auto t4 = Clock::now();

        UINT children = 0;
        if (lists.empty() || HtmlKit::GetChildCount(lists[0].handle(), &children) != HtmlKit::StatusOk ||
            children != lines)
            return Fail("the list does not hold every line");
        fragmentSize = html.size();

        // Wheel notches over the list, one notch down each, as the display would send them.
        POINT at;
        if (!ListPoint(window, at))
            return Fail("no point of the window lies in the list");
        POINT screen = at;
        ClientToScreen(window, &screen);
        for (int notch = 0; notch < NotchesPerRun; ++notch) {
            const HtmlKit::HElement before = ElementAt(window, at);
            const auto s0 = Clock::now();
            SendMessageW(window, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), MAKELPARAM(screen.x, screen.y));
            const auto s1 = Clock::now();
            HtmlKit::UpdateWindow(window);  // the WM_PAINT of the scrolled window
            GdiFlush();
            const auto s2 = Clock::now();
            if (ElementAt(window, at) == before)
                return Fail("a wheel notch did not scroll the list");
            if (run > 0) {
                wheel.push_back(Ms(s0, s1));
                repaint.push_back(Ms(s1, s2));
                scroll.push_back(Ms(s0, s2));
            }
        }
        Pump();
        if (run == 0)
            continue;  // the first run warms caches (fonts, code)
        build.push_back(Ms(t0, t1));
        append.push_back(Ms(t1, t2));
        layout.push_back(Ms(t2, t3));
        paint.push_back(Ms(t3, t4));
        shown.push_back(Ms(t0, t4));
    }

    std::printf("found-list benchmark: removal-tool-dialog.htm in its %ldx%ld window; %zu product rows, %d paths, "
                "%d registry keys (%zu lines, fragment of %zu characters); %d runs, median ms\n",
                windowSize.cx, windowSize.cy, found.products.size(), fileCount, keyCount, lines, fragmentSize, runs);
    Row("fragment built (FoundItemsHtml)", Median(build));
    Row("list emptied, fragment appended (append_html)", Median(append));
    Row("layout", Median(layout));
    Row("first paint (WM_PAINT)", Median(paint));
    Row("whole list shown", Median(shown), ShownTargetMs);
    Row("wheel notch over the list (WM_MOUSEWHEEL)", Median(wheel));
    Row("its repaint (WM_PAINT)", Median(repaint));
    Row("wheel notch and repaint", Median(scroll), ScrollTargetMs);
    const bool within = Median(shown) < ShownTargetMs && Median(scroll) < ScrollTargetMs;
    std::printf("Every figure within its target: %s\n", within ? "yes" : "no");
    return within ? 0 : 2;
}
