/*
 * Wires the error popup's close signal to OnClose, which asks the view to close itself.
 */
#include "app/popups/Presenters.h"

ErrorPresenter::ErrorPresenter(const boost::shared_ptr<IErrorView>& view)
    : m_view(view)
{
    m_view->ConnectClose([this] { OnClose(); });
}

void ErrorPresenter::OnClose()
{
    m_view->Close();
}
