/*
 * Runs an HtmlView as a modal dialog. RunModal builds a control-less dialog template in memory and
 * passes itself to DialogProc as the WM_INITDIALOG lParam, where the pointer is kept in the
 * dialog's user data. OnInitDialog then moves the view's window into the dialog as a child, sizes
 * both to the page's minimal size and centres the dialog. The dialog ends when that child window
 * is destroyed and reports WM_PARENTNOTIFY.
 */
#include "gui/dialog/HtmlDialogImpl.h"

#include "gui/strategies/HtmlMoveWindowStrategy2.h"

#include <boost/make_shared.hpp>

namespace GuiFramework {

namespace {

// Replaces the view's own style so that it becomes a visible child of the dialog; as a child, its
// destruction reaches the dialog as WM_PARENTNOTIFY.
const LONG HostedStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

} // namespace

HtmlDialogImpl::HtmlDialogImpl(DWORD style, DWORD extendedStyle)
    : m_style(style)
    , m_extendedStyle(extendedStyle)
{
}

DialogTemplate HtmlDialogImpl::MakeTemplate() const
{
    // Zeroed, so the template has no controls, position or size (OnInitDialog sizes the window),
    // no menu, the default dialog class and an empty title.
    DialogTemplate dialog = {};
    dialog.style = m_style;
    dialog.extendedStyle = m_extendedStyle;
    return dialog;
}

void HtmlDialogImpl::RunModal()
{
    if (!m_view)
        return;
    m_view->AddStrategy(boost::make_shared<HtmlMoveWindowStrategy2>(true));
    // Windows requires a dialog template to start on a DWORD boundary; the 2-byte packing of the
    // struct alone does not give that.
    alignas(4) const DialogTemplate dialog = MakeTemplate();
    const HWND owner = m_owner ? m_owner->GetHwnd() : nullptr;
    // Blocks in the dialog's message loop until EndDialog; this pointer reaches DialogProc as the
    // WM_INITDIALOG lParam.
    DialogBoxIndirectParamW(m_view->GetViewContext().instance, reinterpret_cast<const DLGTEMPLATE*>(&dialog), owner,
                            &HtmlDialogImpl::DialogProc, reinterpret_cast<LPARAM>(this));
}

INT_PTR CALLBACK HtmlDialogImpl::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    HtmlDialogImpl* impl = nullptr;
    if (message == WM_INITDIALOG) {
        impl = reinterpret_cast<HtmlDialogImpl*>(lParam);
        SetWindowLongPtrW(dialog, GWLP_USERDATA, lParam);
        impl->m_dialog = dialog;
    } else {
        // Messages sent before WM_INITDIALOG find no pointer stored yet and get default handling.
        impl = reinterpret_cast<HtmlDialogImpl*>(GetWindowLongPtrW(dialog, GWLP_USERDATA));
        if (!impl)
            return FALSE;
    }
    try {
        return impl->HandleDialogMessage(message, wParam);
    } catch (...) {
        // A dialog that could not be set up would wait for ever: it ends instead.
        if (message == WM_INITDIALOG)
            EndDialog(dialog, 0);
        return FALSE;
    }
}

BOOL HtmlDialogImpl::HandleDialogMessage(UINT message, WPARAM wParam)
{
    switch (message) {
    case WM_CLOSE:
        // The view destroys its window, which ends the dialog (WM_PARENTNOTIFY).
        SendMessageW(m_view->GetHwnd(), WM_CLOSE, 0, 0);
        return TRUE;
    case WM_ERASEBKGND:
        return TRUE;
    case WM_NCHITTEST:
        // Any point of the dialog itself reports as caption, so dragging there moves the
        // borderless window.
        SetWindowLongPtrW(m_dialog, DWLP_MSGRESULT, HTCAPTION);
        return TRUE;
    case WM_INITDIALOG:
        OnInitDialog();
        return TRUE;
    case WM_PARENTNOTIFY:
        // The hosted view's window (child id 0) is gone.
        if (wParam == WM_DESTROY) {
            EndDialog(m_dialog, 0);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

void HtmlDialogImpl::OnInitDialog()
{
    const HWND view = m_view->GetHwnd();
    SetParent(view, m_dialog);
    SetWindowLongW(view, GWL_STYLE, HostedStyle);
    const UINT width = HtmlKit::GetMinWidth(view);
    // The height is measured at that width; the dialog and the view get the same size because the
    // dialog style has no border or caption.
    const UINT height = HtmlKit::GetMinHeight(view, width);
    SetWindowPos(m_dialog, nullptr, 0, 0, static_cast<int>(width), static_cast<int>(height), SWP_NOZORDER);
    SetWindowPos(view, nullptr, 0, 0, static_cast<int>(width), static_cast<int>(height), SWP_NOZORDER);
    // Centred only after sizing, since CenterWindow reads the dialog's current rectangle.
    CenterWindow();
    HtmlKit::UpdateWindow(view);
    ShowWindow(view, SW_SHOW);
    ::UpdateWindow(view);
    m_view->OnShow();
    m_view->OnDialogInit();
}

POINT HtmlDialogImpl::CentredOrigin(const RECT& reference, const RECT& area, int width, int height)
{
    // Example: reference x 0..1000 and width 300 give x 350; an area 0..800 with width 1000 gives
    // -200 from the right clamp, then 0 from the left clamp.
    POINT at{(reference.left + reference.right) / 2 - width / 2, (reference.top + reference.bottom) / 2 - height / 2};
    if (at.x + width > area.right)
        at.x = area.right - width;
    if (at.x < area.left)
        at.x = area.left;
    if (at.y + height > area.bottom)
        at.y = area.bottom - height;
    if (at.y < area.top)
        at.y = area.top;
    return at;
}

void HtmlDialogImpl::CenterWindow()
{
    HWND center = GetWindow(m_dialog, GW_OWNER);
    RECT dialog = {};
    GetWindowRect(m_dialog, &dialog);
    if (center) {
        const LONG style = GetWindowLongW(center, GWL_STYLE);
        // A hidden or minimised owner is not centred on: the work area of the dialog's own monitor
        // is used instead.
        if (!(style & WS_VISIBLE) || (style & WS_MINIMIZE))
            center = nullptr;
    }
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(center ? center : m_dialog, MONITOR_DEFAULTTONEAREST), &monitor);
    RECT reference = monitor.rcWork;
    if (center)
        GetWindowRect(center, &reference);
    const POINT at = CentredOrigin(reference, monitor.rcWork, dialog.right - dialog.left, dialog.bottom - dialog.top);
    SetWindowPos(m_dialog, nullptr, at.x, at.y, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace GuiFramework
