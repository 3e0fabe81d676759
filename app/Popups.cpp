/*
 * Shows the modal popups over the main window. Each one builds its page view with the holder's
 * view context, wraps it in an HtmlDialog owned by the main frame and shows it. For the questions,
 * it then returns the presenter's result.
 */
#include "app/Popups.h"

#include "app/ViewHolderImpl.h"
#include "app/popups/ErrorView.h"
#include "app/popups/Presenters.h"
#include "app/popups/QuestionView.h"
#include "gui/dialog/HtmlDialog.h"

#include <boost/make_shared.hpp>

namespace {

// The main window, which owns every popup.
boost::shared_ptr<GuiFramework::IView> Owner()
{
    // Empty when the main frame has not been created yet or is not an IView.
    return boost::dynamic_pointer_cast<GuiFramework::IView>(ViewHolderSingleton::Instance().GetMainFrame());
}

template <class View, class Interface, class Presenter>
int AskQuestion(const wchar_t* page)
{
    const boost::shared_ptr<View> view =
        boost::make_shared<View>(page, ViewHolderSingleton::Instance().GetViewContext());
    const boost::shared_ptr<GuiFramework::HtmlDialog<Interface, Presenter>> dialog =
        boost::make_shared<GuiFramework::HtmlDialog<Interface, Presenter>>(Owner(), view);
    dialog->Show();
    // Show returns only once the popup has closed, so the result read here is final.
    return dialog->GetPresenter()->GetResult();
}

}  // namespace

int ShowErrorPopup(unsigned int code)
{
    const boost::shared_ptr<ErrorView> view =
        boost::make_shared<ErrorView>(L"popup-common-error.htm", ViewHolderSingleton::Instance().GetViewContext());
    const boost::shared_ptr<GuiFramework::HtmlDialog<IErrorView, ErrorPresenter>> dialog =
        boost::make_shared<GuiFramework::HtmlDialog<IErrorView, ErrorPresenter>>(Owner(), view);
    // The code goes onto the page before Show, because Show does not return until the popup
    // closes.
    dialog->GetView()->ShowErrorCode(static_cast<int>(code));
    dialog->Show();
    return 0;
}

int ConfirmExit()
{
    return AskQuestion<ConfirmExitView, IConfirmExitView, ConfirmExitPresenter>(L"popup-exit.htm");
}

int ConfirmRestart()
{
    return AskQuestion<RestartView, IRestartView, RestartPresenter>(L"popup-restart.htm");
}
