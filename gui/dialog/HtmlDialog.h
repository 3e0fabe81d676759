#pragma once

// GuiFramework::HtmlDialog: shows a view modally over an owner view, with a presenter built
// from the view. The view (held through its interface ViewInterface) must be an HtmlView
// whose window belongs to the thread that calls Show; Presenter is constructible from a
// boost::shared_ptr<ViewInterface>. Show returns when the view's window is destroyed (the
// view posts WM_CLOSE to itself, or the dialog gets WM_CLOSE); then read the presenter.
// A dialog is shown once.
//
//   boost::shared_ptr<ConfirmExitView> view(new ConfirmExitView(L"popup-exit.htm", context));
//   HtmlDialog<IConfirmExitView, ConfirmExitPresenter> dialog(owner, view);
//   dialog.Show();
//   int result = dialog.GetPresenter()->GetResult();

#include "gui/dialog/HtmlDialogImpl.h"
#include "gui/view/HtmlView.h"

#include <boost/noncopyable.hpp>
#include <boost/shared_ptr.hpp>

#include <memory>

namespace GuiFramework {

template <class ViewInterface, class Presenter>
class HtmlDialog : private boost::noncopyable {
public:
    // owner may be empty (or not an HtmlView): the dialog then has no owner window.
    HtmlDialog(const boost::shared_ptr<IView>& owner, const boost::shared_ptr<ViewInterface>& view)
        : m_impl(new HtmlDialogImpl(HtmlDialogImpl::DialogStyle, 0))
    {
        m_view = view;
        m_impl->SetView(boost::dynamic_pointer_cast<HtmlView>(view));
        if (owner)
            m_impl->SetOwner(boost::dynamic_pointer_cast<HtmlView>(owner));
        m_presenter.reset(new Presenter(view));
    }
    virtual ~HtmlDialog() = default;

    boost::shared_ptr<ViewInterface> GetView() const { return m_view; }
    boost::shared_ptr<Presenter> GetPresenter() const { return m_presenter; }

    virtual void Show() { m_impl->RunModal(); }

private:
    // Released in the order view, presenter, machinery (which holds the view's last reference).
    std::unique_ptr<HtmlDialogImpl> m_impl;
    boost::shared_ptr<Presenter> m_presenter;
    boost::shared_ptr<ViewInterface> m_view;
};

} // namespace GuiFramework
