// jquery::host over a real kit window (the test run provides an X display).

#include "gui/wrappers/Jquery.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Registration, window creation and unregistering all name this one class.
const wchar_t* const ClassName = L"GuiTestHostWindow";

// The kit sees every message first; DefWindowProcW runs only when the kit leaves handled at FALSE.
LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    BOOL handled = FALSE;
    LRESULT result = HtmlKit::WindowProc(window, message, wParam, lParam, &handled);
    return handled ? result : DefWindowProcW(window, message, wParam, lParam);
}

// Owns a kit-backed 400 by 300 popup for one test. The constructor starts the kit before it
// registers the class and creates the window. The destructor undoes these steps in reverse order
// and shuts the kit down last.
class HostWindow {
public:
    HostWindow()
    {
        HtmlKit::Startup(GetModuleHandleW(nullptr), true);
        WNDCLASSEXW wc = {};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = HostProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = ClassName;
        RegisterClassExW(&wc);
        m_window = CreateWindowExW(0, ClassName, L"host", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    }
    ~HostWindow()
    {
        DestroyWindow(m_window);
        UnregisterClassW(ClassName, GetModuleHandleW(nullptr));
        HtmlKit::Startup(GetModuleHandleW(nullptr), false);
    }
    // Hands the page's bytes and size to the kit with base path "/"; the status tells whether the
    // window now holds a document.
    HtmlKit::Status Load(const std::string& html)
    {
        return HtmlKit::LoadHtml(m_window, reinterpret_cast<const BYTE*>(html.data()), static_cast<UINT>(html.size()), L"/");
    }
    HWND Window() const { return m_window; }

private:
    HWND m_window = nullptr;
};

const char* Page =
    "<html><head><title>Quillmere Desktop</title></head><body>"
    "<select id=\"product\" type=\"select-dropdown\"><option value=\"11\">Quillmere Desktop</option></select>"
    "<div class=\"remove-list\"><!-- empty --></div><p id=\"state\"></p></body></html>";

TEST(JqueryHost, SelectsFromTheWindowsPage)
{
    HostWindow window;
    ASSERT_NE(nullptr, window.Window());
    ASSERT_EQ(HtmlKit::StatusOk, window.Load(Page));
    jquery::host host(window.Window());
    EXPECT_EQ(L"Quillmere Desktop", jquery::text(host.select("title")));
    jquery::element_list product = host.select("#product");
    ASSERT_EQ(1u, product.size());
    // The option's value attribute "11" reads back as the integer 11.
    EXPECT_EQ(11, product[0].get_value().get_int());
    EXPECT_TRUE(host.select(".no-such-thing").empty());

    // Replaces the list's comment with two paragraphs, and the very next selection already sees
    // both.
    jquery::html(L"<p class=\"path\">C:\\a</p><p class=\"path\">C:\\b</p>", host.select(".remove-list"));
    EXPECT_EQ(2u, host.select(".remove-list p.path").size());
    host.select("#state")[0].set_value(htmlayout::value::from_string(L"Removing completed."));
    EXPECT_EQ(L"Removing completed.", jquery::text(host.select("#state")));
}

TEST(JqueryHost, AWindowWithoutAPageOrNoWindowSelectsNothing)
{
    HostWindow window;
    // A window with no page loaded and a host built with no window both select nothing instead of
    // failing.
    EXPECT_TRUE(jquery::host(window.Window()).select("*").empty());
    EXPECT_TRUE(jquery::host().select("*").empty());
}

} // namespace
