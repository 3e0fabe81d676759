#pragma once

#include "app/popups/IErrorView.h"
#include "app/popups/IQuestionView.h"

#include <boost/shared_ptr.hpp>

// Popup results: 6 yes, 7 no, 8 the close button, -1 nothing chosen.
enum PopupResult { PopupYes = 6, PopupNo = 7, PopupClosed = 8, PopupNothing = -1 };

// Closes the error popup on either of its buttons.
class ErrorPresenter {
public:
    explicit ErrorPresenter(const boost::shared_ptr<IErrorView>& view);
    void OnClose();

private:
    boost::shared_ptr<IErrorView> m_view;
};

// A yes/no popup's answer: each button closes the view, then records its result
// (in place before the dialog ends, as Close only posts).
template <class View>
class QuestionPresenter {
public:
    explicit QuestionPresenter(const boost::shared_ptr<View>& view)
        : m_view(view)
    {
        m_view->ConnectClose([this] { OnClose(); });
        m_view->ConnectYes([this] { OnYes(); });
        m_view->ConnectNo([this] { OnNo(); });
    }

    void OnClose() { Answer(PopupClosed); }
    void OnYes() { Answer(PopupYes); }
    void OnNo() { Answer(PopupNo); }
    int GetResult() const { return m_result; }

private:
    void Answer(int result)
    {
        m_view->Close();
        m_result = result;
    }

    boost::shared_ptr<View> m_view;
    int m_result = PopupNothing;
};

typedef QuestionPresenter<IConfirmExitView> ConfirmExitPresenter;
typedef QuestionPresenter<IRestartView> RestartPresenter;
