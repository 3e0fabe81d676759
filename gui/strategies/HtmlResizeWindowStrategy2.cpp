/*
 * Gives a window resize borders, a minimum tracking size and a maximised size. Apply caches the
 * page's minimal size, and WM_GETMINMAXINFO and WM_NCHITTEST go through WindowProc to the two
 * handlers. Until Apply runs, the minimum tracking size is 0 by 0.
 */
#include "gui/strategies/HtmlResizeWindowStrategy2.h"

#include "gui/strategies/ScreenPoint.h"
#include "kit/Kit.h"

namespace GuiFramework {

namespace {

const int BorderWidth = 3;

} // namespace

bool HtmlResizeWindowStrategy2::Apply(HWND window)
{
    // The minimal height is asked for at the minimal width, because the page's height depends on
    // the width it is laid out in.
    const UINT width = HtmlKit::GetMinWidth(window);
    m_minWidth = static_cast<int>(width);
    m_minHeight = static_cast<int>(HtmlKit::GetMinHeight(window, width));
    return false;
}

LRESULT HtmlResizeWindowStrategy2::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, int* handled)
{
    if (message == WM_GETMINMAXINFO) {
        *handled = 1;
        OnGetMinMaxInfo(window, reinterpret_cast<MINMAXINFO*>(lParam));
        return 0;
    }
    if (message == WM_NCHITTEST)
        return HitTest(ScreenPointFromLParam(lParam), window, handled);
    return 0;
}

void HtmlResizeWindowStrategy2::OnGetMinMaxInfo(HWND window, MINMAXINFO* info)
{
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    if (!GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor))
        return;
    // The maximised size is the work area of the nearest monitor, so the taskbar stays uncovered.
    info->ptMaxSize.x = monitor.rcWork.right - monitor.rcWork.left;
    info->ptMaxSize.y = monitor.rcWork.bottom - monitor.rcWork.top;
    info->ptMinTrackSize.x = m_minWidth;
    info->ptMinTrackSize.y = m_minHeight;
    // The maximised position is set only for the primary monitor; on other monitors the system's
    // value stays.
    if (monitor.dwFlags & MONITORINFOF_PRIMARY) {
        info->ptMaxPosition.x = monitor.rcWork.left;
        info->ptMaxPosition.y = monitor.rcWork.top;
    }
}

LRESULT HtmlResizeWindowStrategy2::HitTest(POINT screenPoint, HWND window, int* handled)
{
    RECT client = {};
    GetClientRect(window, &client);
    RECT inner = client;
    // Example: a 200 by 100 client area gives inner {3,3,197,97}. Point (1,50) is left only, so
    // HTLEFT. Point (198,99) is bottom and right, so HTBOTTOMRIGHT.
    InflateRect(&inner, -BorderWidth, -BorderWidth);
    POINT p = screenPoint;
    ScreenToClient(window, &p);
    // Points outside the client area are left to other handlers as HTCLIENT.
    if (!PtInRect(&client, p))
        return HTCLIENT;

    const bool top = p.y < inner.top;
    const bool bottom = p.y > inner.bottom;
    const bool left = p.x < inner.left;
    const bool right = p.x > inner.right;
    LRESULT code = HTCLIENT;
    // Corners are tested first, so a point in two borders at once gets the diagonal code.
    if (top && left)
        code = HTTOPLEFT;
    else if (top && right)
        code = HTTOPRIGHT;
    else if (bottom && left)
        code = HTBOTTOMLEFT;
    else if (bottom && right)
        code = HTBOTTOMRIGHT;
    else if (left)
        code = HTLEFT;
    else if (right)
        code = HTRIGHT;
    else if (top)
        code = HTTOP;
    else if (bottom)
        code = HTBOTTOM;
    // Handled is set only for a border, so inner points stay open to lower-priority strategies.
    if (code != HTCLIENT)
        *handled = 1;
    return code;
}

} // namespace GuiFramework
