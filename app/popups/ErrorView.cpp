/*
 * Implements the installer error popup's view. A click on a close control raises a close signal,
 * which the presenter subscribes to through ConnectClose. Close asks the window to shut by posting
 * WM_CLOSE, and ShowErrorCode fills the message element with the error's HTML.
 */
#include "app/popups/ErrorView.h"

#include "app/InstallerErrorText.h"
#include "gui/wrappers/Jquery.h"

ErrorView::ErrorView(const std::wstring& page, GuiFramework::ViewContext context)
    : GuiFramework::HtmlView(page, context)
{
}

BOOL ErrorView::OnBehaviorEvent(HtmlKit::HElement handle, HtmlKit::BehaviorEventParams* params)
{
    if (!params || params->cmd != HtmlKit::ButtonClick)
        return FALSE;
    const htmlayout::dom::element element(handle);
    if (element.matches(".close-btn") || element.matches("#close"))
        m_close();
    return FALSE;
}

boost::signals2::connection ErrorView::ConnectClose(Slot slot)
{
    return m_close.connect(slot);
}

void ErrorView::Close()
{
    PostMessageW(GetHwnd(), WM_CLOSE, 0, 0);
}

void ErrorView::ShowErrorCode(int code)
{
    // The int is converted to unsigned before the lookup, so a negative code reaches
    // InstallerErrorHtml as its modular value: -1 arrives as 4294967295.
    jquery::html(InstallerErrorHtml(static_cast<unsigned int>(code)), select("#message"));
}
