/*
 * Turns caption-area elements into a window caption for hit testing and shows the system menu on a
 * right click there. Only WM_NCHITTEST may set handled; the right-click branch handles the menu
 * itself and still returns 0 unclaimed.
 */
#include "gui/strategies/HtmlMoveWindowStrategy2.h"

#include "gui/strategies/ScreenPoint.h"
#include "gui/wrappers/HtmlayoutElement.h"

namespace GuiFramework {

namespace {

// TPM_RETURNCMD makes TrackPopupMenu return the chosen command, and TPM_NONOTIFY stops it posting
// WM_COMMAND, so the command is sent on below.
const UINT SystemMenuFlags = TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON;

} // namespace

HtmlMoveWindowStrategy2::HtmlMoveWindowStrategy2(bool dialogHosted)
    : m_dialogHosted(dialogHosted)
{
}

LRESULT HtmlMoveWindowStrategy2::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, int* handled)
{
    if (message == WM_NCHITTEST)
        return HitTest(ScreenPointFromLParam(lParam), window, handled);
    if (message == WM_NCRBUTTONUP && wParam == HTCAPTION) {
        const POINT at = ScreenPointFromLParam(lParam);
        const UINT command = static_cast<UINT>(
            TrackPopupMenu(GetSystemMenu(window, FALSE), SystemMenuFlags, at.x, at.y, 0, window, nullptr));
        // 0 means the menu was dismissed without a choice.
        if (command != 0)
            SendMessageW(window, WM_SYSCOMMAND, command, 0);
    }
    return 0;
}

LRESULT HtmlMoveWindowStrategy2::HitTest(POINT screenPoint, HWND window, int* handled)
{
    POINT client = screenPoint;
    // The kit looks elements up in client coordinates, while the message carries screen
    // coordinates.
    ScreenToClient(window, &client);
    HtmlKit::HElement found = nullptr;
    HtmlKit::FindElementAt(window, client, &found);
    const htmlayout::dom::element element(found);
    // Hits outside the window's elements and elements without the attribute return HTCLIENT with
    // handled left unset.
    if (!element.is_valid() || !element.matches("[caption-area]"))
        return HTCLIENT;
    *handled = 1;
    return m_dialogHosted ? HTTRANSPARENT : HTCAPTION;
}

} // namespace GuiFramework
