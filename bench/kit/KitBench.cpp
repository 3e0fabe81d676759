// Benchmark of the HTML kit on a page shaped like the program's main window:
// load (parse and page files), layout, paint, then one text change and its repaint.
// Prints the median of each step in milliseconds.

#include "bench/kit/PageHost.h"
#include "bench/kit/SamplePage.h"
#include "kit/Kit.h"
#include "system/UniqueHandle.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds between two clock readings as a fraction, so sub-millisecond steps still show.
double Ms(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Takes the samples by value and sorts that copy; with an even count it returns the upper of the
// two middle values (four samples give the third smallest), and 0 when there are none.
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Stores each element it is handed into the HElement that out points to, so if the kit hands over
// more than one, out keeps the last before the walk ends.
BOOL CALLBACK TakeFirst(HtmlKit::HElement element, LPVOID out)
{
    *static_cast<HtmlKit::HElement*>(out) = element;
    return TRUE;
}

// Paints the window's page into the memory DC, as the window's WM_PAINT would.
void Paint(HWND window, HDC dc)
{
    // PRF_CLIENT asks the window to draw only its client area into dc; GdiFlush then makes queued
    // GDI drawing finish before the caller reads the clock.
    SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    GdiFlush();
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    // _wtoi gives 0 for text that is not a number, which the max turns into one run; without an
    // argument 30 runs are timed.
    const int runs = argc > 1 ? std::max(1, _wtoi(argv[1])) : 30;
    const int width = 900, height = 600;
    // Startup with true comes before any other kit call here and is paired with the call with
    // false at the end.
    HtmlKit::Startup(GetModuleHandleW(nullptr), true);
    const KitSample::SamplePage page = KitSample::MakeSamplePage(200);

    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // A negative height makes the bitmap top-down, with its first row at the top.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    Common::BitmapHandle dib(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    Common::MemoryDc dc(CreateCompatibleDC(nullptr));
    // The DIB is selected into the memory DC so that Paint draws into it; the old object is put
    // back after the loop.
    HGDIOBJ old = SelectObject(dc.Get(), dib.Get());

    std::vector<double> load, layout, paint, full, updateText, updateLayout, updatePaint, update, windowPaint;
    // One run more than asked: run 0 does all the work but records nothing.
    for (int run = 0; run < runs + 1; ++run) {
        // A new host and window each run, so every load starts from an empty window; it is
        // destroyed at the end of the iteration.
        KitSample::PageHost host(width, height);
        host.SetFiles(page.files);
        ShowWindow(host.Window(), SW_SHOWNOACTIVATE);
        const auto t0 = Clock::now();
        if (host.Load(page.html) != HtmlKit::StatusOk) {
            std::fprintf(stderr, "the sample page did not load\n");
            return 1;
        }
        const auto t1 = Clock::now();
        HtmlKit::GetMinHeight(host.Window(), width);  // lays the page out at the window's width
        const auto t2 = Clock::now();
        Paint(host.Window(), dc.Get());  // the whole page into a bitmap in process
        const auto t3 = Clock::now();
        HtmlKit::UpdateWindow(host.Window());  // first WM_PAINT: the whole window on the display
        GdiFlush();
        const auto t4 = Clock::now();

        // If no element matches #state, state stays null and is passed on as is.
        HtmlKit::HElement root = nullptr, state = nullptr;
        HtmlKit::GetRootElement(host.Window(), &root);
        HtmlKit::SelectElements(root, "#state", TakeFirst, &state);
        // The run number makes the text differ from the previous run's.
        const std::wstring text = L"Searching in registry... " + std::to_wstring(run);
        const auto u0 = Clock::now();
        HtmlKit::SetElementText(state, text.c_str(), static_cast<UINT>(text.size()));
        const auto u1 = Clock::now();
        HtmlKit::GetMinHeight(host.Window(), width);
        const auto u2 = Clock::now();
        HtmlKit::UpdateWindow(host.Window());  // WM_PAINT of what changed
        GdiFlush();
        const auto u3 = Clock::now();
        if (run == 0)
            continue;  // the first run warms caches (fonts, code)
        load.push_back(Ms(t0, t1));
        layout.push_back(Ms(t1, t2));
        paint.push_back(Ms(t2, t3));
        // This total spans load, layout and in-process paint only; the display paint between t3
        // and t4 is kept apart in windowPaint.
        full.push_back(Ms(t0, t3));
        updateText.push_back(Ms(u0, u1));
        updateLayout.push_back(Ms(u1, u2));
        updatePaint.push_back(Ms(u2, u3));
        update.push_back(Ms(u0, u3));
        windowPaint.push_back(Ms(t3, t4));
    }
    // The old object goes back into the DC before the handle wrappers release the DC and the
    // bitmap at the end of wmain.
    SelectObject(dc.Get(), old);

    // The 200 printed here is the count passed to MakeSamplePage above.
    std::printf("kit benchmark: page %dx%d with 200 found paths, %d runs, median ms\n", width, height, runs);
    std::printf("  load (parse + page files)     %8.3f\n", Median(load));
    std::printf("  layout                        %8.3f\n", Median(layout));
    std::printf("  paint (whole page, in process) %7.3f\n", Median(paint));
    std::printf("  load + layout + paint         %8.3f   (target < 16)\n", Median(full));
    std::printf("  update: set text              %8.3f\n", Median(updateText));
    std::printf("  update: layout                %8.3f\n", Median(updateLayout));
    std::printf("  update: paint (WM_PAINT)      %8.3f\n", Median(updatePaint));
    std::printf("  update total                  %8.3f   (target < 4)\n", Median(update));
    std::printf("  first paint of the shown window (with the display's share) %8.3f\n", Median(windowPaint));
    HtmlKit::Startup(GetModuleHandleW(nullptr), false);
    return 0;
}
