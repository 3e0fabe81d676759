/*
 * Runs one kit page in a real popup window for tests, hidden unless asked to be visible. A gtest
 * global environment starts the kit once and adds the in-memory box font before any test runs.
 * Each KitPage registers the window class once, creates its window, and hooks the kit's
 * notification and event callbacks with itself as context, so those callbacks record into its
 * members. Load hands the kit HTML bytes with base "/", and resource requests come back through
 * Notify, which answers them from files added beforehand. Queries lay the page out first and then
 * read the layout, and input is posted as mouse messages and pumped at once.
 */
#include "KitPage.h"

#include "TestFont.h"
#include "kit/dom/Element.h"
#include "kit/paint/MemoryFonts.h"
#include "kit/window/KitWindow.h"

#include <gtest/gtest.h>

namespace KitTest {

// Family name under which the generated box font is registered; pages select it with font-family:
// KitBox.
const wchar_t* const BoxFamily = L"KitBox";

namespace {

const wchar_t* const ClassName = L"KitTestPage";

// The kit sees each message first and reports through handled whether it took it; only messages it
// leaves go to DefWindowProcW.
LRESULT CALLBACK PageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    BOOL handled = FALSE;
    LRESULT result = HtmlKit::WindowProc(window, message, wParam, lParam, &handled);
    if (handled)
        return result;
    return DefWindowProcW(window, message, wParam, lParam);
}

// Registers the class on the first call only; later calls return at once on the static flag.
// CS_DBLCLKS lets the system turn two quick clicks into a double-click message.
void RegisterClassOnce()
{
    static bool done = false;
    if (done)
        return;
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = PageProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = ClassName;
    RegisterClassExW(&wc);
    done = true;
}

// The kit and the box font for the whole test run; fonts go in before any lookup.
class KitEnvironment : public ::testing::Environment {
public:
    // gtest runs this once before the first test; the font is added right after Startup so that no
    // page looks up KitBox before it exists.
    void SetUp() override
    {
        HtmlKit::Startup(GetModuleHandleW(nullptr), true);
        m_font = MakeBoxFont(BoxFamily);
        HtmlKit::MemoryFonts::Add(BoxFamily, m_font.data(), m_font.size());
    }
    void TearDown() override { HtmlKit::Startup(GetModuleHandleW(nullptr), false); }

private:
    // Holds the generated font bytes from SetUp until the environment is destroyed.
    std::vector<unsigned char> m_font;
};

::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new KitEnvironment);

// Writes each element it is handed into the HElement that out points to, and returns TRUE.
BOOL CALLBACK TakeFirst(HtmlKit::HElement element, LPVOID out)
{
    *static_cast<HtmlKit::HElement*>(out) = element;
    return TRUE;
}

}  // namespace

// WS_POPUP has no frame, so the client area equals width by height. Both callbacks get this as
// their context, so the page must keep one address while the window lives; the deleted copy
// operations help keep that.
KitPage::KitPage(int width, int height, bool visible)
{
    RegisterClassOnce();
    m_window = CreateWindowExW(0, ClassName, L"kit test", WS_POPUP | (visible ? WS_VISIBLE : 0), 0, 0, width, height,
                               nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    HtmlKit::SetNotificationCallback(m_window, Notify, this);
    HtmlKit::AttachEventHandler(m_window, OnEvent, this, HtmlKit::GroupAll);
}

// Pumping after DestroyWindow drains messages still queued, so they cannot reach a later page.
KitPage::~KitPage()
{
    if (m_window)
        DestroyWindow(m_window);
    Pump();
}

// A relative reference like styles/a.css is requested against the "/" base as /styles/a.css.
// UpdateWindow runs so that layout is done before callers query, and the status is returned even
// when loading failed.
HtmlKit::Status KitPage::Load(const std::string& html)
{
    const HtmlKit::Status status = HtmlKit::LoadHtml(m_window, reinterpret_cast<const BYTE*>(html.data()),
                                                     static_cast<UINT>(html.size()), L"/");
    HtmlKit::UpdateWindow(m_window);
    return status;
}

// Every code is recorded first. For a load-data request the URI is recorded too and looked up in
// m_files: a match is delivered with DataReady and 1 is returned, while an unknown URI returns 0
// with no data. Other codes go to onNotify when it is set, else 0.
LRESULT CALLBACK KitPage::Notify(UINT, WPARAM, LPARAM record, LPVOID self)
{
    KitPage* page = static_cast<KitPage*>(self);
    NMHDR* header = reinterpret_cast<NMHDR*>(record);
    page->m_notifications.push_back(header->code);
    if (header->code == HtmlKit::NotifyLoadData) {
        auto* load = reinterpret_cast<HtmlKit::LoadDataRecord*>(record);
        const std::wstring uri = load->uri;
        page->m_requests.push_back(uri);
        auto it = page->m_files.find(uri);
        if (it == page->m_files.end())
            return 0;
        HtmlKit::DataReady(page->m_window, load->uri, reinterpret_cast<const BYTE*>(it->second.data()),
                           static_cast<UINT>(it->second.size()));
        return 1;
    }
    return page->onNotify ? page->onNotify(header) : 0;
}

BOOL CALLBACK KitPage::OnEvent(LPVOID tag, HtmlKit::HElement element, UINT group, LPVOID parameters)
{
    KitPage* page = static_cast<KitPage*>(tag);
    RecordedEvent e;
    e.group = group;
    e.element = element;
    // Timer events keep command 0; for other groups the first UINT of the parameter block is taken
    // as the command, which Count matches on.
    if (parameters && group != HtmlKit::GroupTimer)
        e.command = *static_cast<UINT*>(parameters);
    // Tag and id are copied now so the record stays readable after the element is gone.
    if (HtmlKit::Element* el = HtmlKit::Element::FromHandle(element)) {
        e.tag = el->Tag();
        e.id = el->Id();
    }
    page->m_events.push_back(e);
    return FALSE;
}

int KitPage::Count(UINT group, UINT command) const
{
    int n = 0;
    for (const RecordedEvent& e : m_events)
        if (e.group == group && e.command == command)
            ++n;
    return n;
}

// Returns null when the page has no root, as after a failed load, or when nothing matches.
HtmlKit::HElement KitPage::Find(const char* selector) const
{
    HtmlKit::HElement root = nullptr;
    HtmlKit::GetRootElement(m_window, &root);
    HtmlKit::HElement found = nullptr;
    if (root)
        HtmlKit::SelectElements(root, selector, TakeFirst, &found);
    return found;
}

RECT KitPage::Rect(const char* selector) const
{
    // Callers see -1 on every side when the selector matches nothing or the window has no kit
    // state.
    RECT r{-1, -1, -1, -1};
    HtmlKit::UpdateWindow(m_window);
    HtmlKit::Element* e = HtmlKit::Element::FromHandle(Find(selector));
    auto state = HtmlKit::KitWindow::For(m_window, false);
    if (e && state)
        state->Layout().ElementRect(e, &r);
    return r;
}

// Integer midpoint: a rect from 10 to 31 across gives x = 20.
POINT KitPage::Centre(const char* selector) const
{
    const RECT r = Rect(selector);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

std::wstring KitPage::Text(const char* selector) const
{
    HtmlKit::Element* e = HtmlKit::Element::FromHandle(Find(selector));
    return e ? e->TextContent() : std::wstring();
}

HtmlKit::PixelBuffer KitPage::Render() const
{
    RECT client = {};
    GetClientRect(m_window, &client);
    return Render(client.right, client.bottom);
}

// A failed render returns a buffer with no pixels. The copy reads width times height DWORDs from
// the DIB bits, one per pixel, and then frees the bitmap.
HtmlKit::PixelBuffer KitPage::Render(int width, int height) const
{
    HtmlKit::PixelBuffer out;
    HBITMAP bitmap = nullptr;
    if (HtmlKit::RenderToBitmap(m_window, width, height, &bitmap) != HtmlKit::StatusOk)
        return out;
    DIBSECTION dib = {};
    GetObjectW(bitmap, sizeof(dib), &dib);
    out.width = width;
    out.height = height;
    const DWORD* bits = static_cast<const DWORD*>(dib.dsBm.bmBits);
    out.pixels.assign(bits, bits + static_cast<std::size_t>(width) * height);
    DeleteObject(bitmap);
    return out;
}

void KitPage::Pump()
{
    MSG msg;
    // Stops after 1000 messages so a message that keeps reposting itself cannot hang a test, or
    // sooner when the queue empties.
    for (int i = 0; i < 1000 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void KitPage::MoveTo(POINT p)
{
    PostMessageW(m_window, WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
    Pump();
}

void KitPage::Press(POINT p)
{
    // Moving first sets hover state before the button goes down.
    MoveTo(p);
    PostMessageW(m_window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    Pump();
}

void KitPage::Release(POINT p)
{
    // The move carries MK_LBUTTON, so the kit sees a drag to p before the button comes up.
    PostMessageW(m_window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    PostMessageW(m_window, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    Pump();
}

void KitPage::Click(POINT p)
{
    Press(p);
    Release(p);
}

void KitPage::Wheel(POINT client, int delta)
{
    // WM_MOUSEWHEEL carries screen coordinates, hence the conversion; the delta goes in the high
    // word of wParam.
    POINT screen = client;
    ClientToScreen(m_window, &screen);
    PostMessageW(m_window, WM_MOUSEWHEEL, MAKEWPARAM(0, delta), MAKELPARAM(screen.x, screen.y));
    Pump();
}

}  // namespace KitTest
