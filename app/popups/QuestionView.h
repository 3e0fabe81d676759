/*
 * Implements a yes/no popup view as a template over the interface it fulfils. The exit and restart
 * questions therefore share one HTML view, while their presenters see distinct types.
 * OnBehaviorEvent turns button clicks into the close, yes or no signal. Presenters subscribe
 * through the Connect methods and call Close, which only posts WM_CLOSE, so the window is
 * destroyed after the signal handlers have returned.
 */
#pragma once

#include "app/popups/IQuestionView.h"
#include "gui/view/HtmlView.h"

// A yes/no popup: ".close-btn", "#yes" and "#no" fire their signals.
template <class Interface>
class QuestionView : public Interface, public GuiFramework::HtmlView {
public:
    typedef typename Interface::Slot Slot;

    QuestionView(const std::wstring& page, GuiFramework::ViewContext context)
        : GuiFramework::HtmlView(page, context)
    {
    }

    BOOL OnBehaviorEvent(HtmlKit::HElement handle, HtmlKit::BehaviorEventParams* params) override
    {
        if (!params || params->cmd != HtmlKit::ButtonClick)
            return FALSE;
        const htmlayout::dom::element element(handle);
        // The three selectors are tested separately, so an element that matched more than one
        // would fire each matching signal, in this order.
        if (element.matches(".close-btn"))
            m_close();
        if (element.matches("#yes"))
            m_yes();
        if (element.matches("#no"))
            m_no();
        return FALSE;
    }

    boost::signals2::connection ConnectClose(Slot slot) override { return m_close.connect(slot); }
    boost::signals2::connection ConnectYes(Slot slot) override { return m_yes.connect(slot); }
    boost::signals2::connection ConnectNo(Slot slot) override { return m_no.connect(slot); }
    // Posts WM_CLOSE to the view's window; its destruction ends the dialog.
    void Close() override { PostMessageW(GetHwnd(), WM_CLOSE, 0, 0); }

private:
    boost::signals2::signal<void()> m_close;
    boost::signals2::signal<void()> m_yes;
    boost::signals2::signal<void()> m_no;
};

// "popup-exit.htm"
class ConfirmExitView : public QuestionView<IConfirmExitView> {
public:
    using QuestionView<IConfirmExitView>::QuestionView;
};

// "popup-restart.htm"
class RestartView : public QuestionView<IRestartView> {
public:
    using QuestionView<IRestartView>::QuestionView;
};
