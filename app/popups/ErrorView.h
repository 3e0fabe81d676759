#pragma once

#include "app/popups/IErrorView.h"
#include "gui/view/HtmlView.h"

// "popup-common-error.htm": the installer error's text and code; ".close-btn" and
// "#close" fire the close signal.
class ErrorView : public IErrorView, public GuiFramework::HtmlView {
public:
    ErrorView(const std::wstring& page, GuiFramework::ViewContext context);

    BOOL OnBehaviorEvent(HtmlKit::HElement element, HtmlKit::BehaviorEventParams* params) override;

    boost::signals2::connection ConnectClose(Slot slot) override;
    // Posts WM_CLOSE to the view's window; its destruction ends the dialog.
    void Close() override;
    // "#message" gets the code's text (or "Installation error.") and the code as a
    // signed 32-bit number.
    void ShowErrorCode(int code) override;

private:
    boost::signals2::signal<void()> m_close;
};
