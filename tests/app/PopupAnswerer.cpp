/*
 * Answers a popup for a test from the thread that owns it. The constructor publishes the answerer
 * in `current` and starts a watcher thread. The watcher searches this process for visible HtmlView
 * windows other than the main window. It hooks message retrieval on the first such window's thread
 * and posts WM_NULL so that thread runs the hook. The hook hands each view on its own thread to
 * Answer, which reads the popup's text, posts a click on the selector and marks the answer done,
 * after which the watcher unhooks and ends.
 */
#include "PopupAnswerer.h"

#include "fixtures/gui/PageGeometry.h"
#include "gui/wrappers/Jquery.h"
#include "kit/Kit.h"

#include <vector>

namespace AppFixtures {
namespace {

// Read by the hook on other threads. A second answerer's constructor would overwrite it.
std::atomic<PopupAnswerer*> current{nullptr};

struct Search {
    HWND mainWindow;
    std::vector<HWND> views;
};

BOOL CALLBACK VisitChild(HWND window, LPARAM parameter);

void Consider(HWND window, Search& search)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    // Class names longer than the 63 characters the buffer holds are cut short, so they can never
    // equal the view class name.
    if (std::wstring(name) == L"GuiFramework::HtmlView" && window != search.mainWindow && IsWindowVisible(window))
        search.views.push_back(window);
}

BOOL CALLBACK VisitChild(HWND window, LPARAM parameter)
{
    Consider(window, *reinterpret_cast<Search*>(parameter));
    return TRUE;
}

BOOL CALLBACK VisitTop(HWND window, LPARAM parameter)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != GetCurrentProcessId())
        return TRUE;
    Consider(window, *reinterpret_cast<Search*>(parameter));
    EnumChildWindows(window, &VisitChild, parameter);
    return TRUE;
}

void CALLBACK AppendText(LPCWSTR characters, UINT count, LPVOID parameter)
{
    static_cast<std::wstring*>(parameter)->append(characters, count);
}

LRESULT CALLBACK MessageHook(int code, WPARAM wParam, LPARAM lParam)
{
    PopupAnswerer* answerer = current.load();
    if (code >= 0 && answerer && !answerer->Answered()) {
        // The popup view this thread shows, once it is up.
        Search search{nullptr, {}};
        // This search has no main window, so the main view may be listed here; Answer rejects it
        // itself.
        EnumThreadWindows(GetCurrentThreadId(), &VisitTop, reinterpret_cast<LPARAM>(&search));
        for (HWND view : search.views)
            answerer->Answer(view);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

PopupAnswerer::PopupAnswerer(HWND mainWindow, const char* selector)
    : m_mainWindow(mainWindow)
    , m_selector(selector)
{
    // Set before the watcher starts, so the hook it installs finds this answerer.
    current = this;
    m_watcher = std::thread([this] { Watch(); });
}

PopupAnswerer::~PopupAnswerer()
{
    m_stopping = true;
    m_watcher.join();
    current = nullptr;
}

std::wstring PopupAnswerer::Text() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_text;
}

void PopupAnswerer::Answer(HWND view)
{
    if (m_answered || view == m_mainWindow)
        return;
    const jquery::host page(view);
    std::wstring text;
    for (const char* selector : {"#message", "#question"})
        for (const htmlayout::dom::element& element : page.select(selector))
            HtmlKit::GetElementText(element, &AppendText, &text);
    // The text is read before this check but kept only when the selector exists, so a popup that
    // lacks it is left for a later message.
    if (page.select(m_selector.c_str()).empty())
        return;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_text = text;
    }
    m_thread = GetCurrentThreadId();
    GuiFixtures::PostClick(view, m_selector.c_str());
    m_answered = true;
}

// Finds the popup's thread, hooks its message retrieval and wakes it until the hook
// has answered.
void PopupAnswerer::Watch()
{
    HHOOK hook = nullptr;
    DWORD hooked = 0;
    while (!m_stopping && !m_answered) {
        Search search{m_mainWindow, {}};
        EnumWindows(&VisitTop, reinterpret_cast<LPARAM>(&search));
        if (!search.views.empty()) {
            // Only the first view's thread is hooked. When that thread changes, the old hook is
            // removed first.
            const DWORD thread = GetWindowThreadProcessId(search.views.front(), nullptr);
            if (thread != hooked) {
                if (hook)
                    UnhookWindowsHookEx(hook);
                hook = SetWindowsHookExW(WH_GETMESSAGE, &MessageHook, nullptr, thread);
                hooked = thread;
            }
            // WM_NULL does nothing itself but makes the thread retrieve a message, which runs the
            // hook even while the popup is idle.
            PostMessageW(search.views.front(), WM_NULL, 0, 0);
        }
        Sleep(30);
    }
    // Give the hook's click time to be retrieved before the hook goes.
    Sleep(100);
    if (hook)
        UnhookWindowsHookEx(hook);
}

}  // namespace AppFixtures
