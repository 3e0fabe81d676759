/*
 * Hosts other views' windows inside this view's page. AddView reparents a view's window and
 * records a unique widget selector for it. When the kit later asks for a widget's control,
 * OnCreateControl hands back the window whose selector matches. ShowView and HideView call the
 * view's hooks and switch the widget's visibility style. RemoveView hides and detaches the widget
 * and parks the view in m_removing until OnDestroyControl sees its window go, then drops both
 * entries.
 */
#include "gui/view/HtmlCompositeView.h"

#include "gui/wrappers/Jquery.h"

#include <boost/bind/bind.hpp>
#include <boost/format.hpp>
#include <boost/random/mersenne_twister.hpp>
#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid_io.hpp>

#include <algorithm>

namespace GuiFramework {

namespace {

const LONG HostedStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

std::wstring Widen(const std::string& ascii)
{
    return std::wstring(ascii.begin(), ascii.end());
}

} // namespace

HtmlCompositeView::HtmlCompositeView(const std::wstring& page, const ViewContext& context)
    : HtmlView(page, context)
{
}

// Both containers are emptied here, before HtmlView's destructor destroys the window, so any
// control destruction during that step finds no view to forget.
HtmlCompositeView::~HtmlCompositeView()
{
    m_removing.clear();
    m_widgets.clear();
}

void HtmlCompositeView::AddView(int frameHolder, const boost::shared_ptr<IView>& view)
{
    const HWND child = view->GetHwnd();
    SetParent(child, GetHwnd());
    // This replaces the view's previous window style with a visible child style.
    SetWindowLongW(child, GWL_STYLE, HostedStyle);

    boost::uuids::basic_random_generator<boost::mt19937> generate;
    const std::string uuid = boost::uuids::to_string(generate());
    // The map is keyed by weak_ptr under owner_less, so the entry can still be found after the
    // view itself has expired.
    m_widgets[view] = (boost::format("widget[guid='uuid-%1%']") % uuid).str();

    const jquery::element_list holders = select((boost::format("#frame-holder-%1%") % frameHolder).str().c_str());
    jquery::element_list widget = jquery::create("widget", L"");
    widget[0].set_attribute("guid", Widen("uuid-" + uuid).c_str());
    jquery::append(widget, holders);
    widget[0].set_style_attribute("visibility", L"collapse");
}

LRESULT HtmlCompositeView::OnCreateControl(HtmlKit::CreateControlRecord* record)
{
    const htmlayout::dom::element element(record->element);
    for (const WidgetMap::value_type& widget : m_widgets) {
        if (!element.matches("%s", widget.second.c_str()))
            continue;
        // The first matching selector ends the search; if the view has expired, controlWindow is
        // left as it was.
        if (const boost::shared_ptr<IView> view = widget.first.lock())
            record->controlWindow = view->GetHwnd();
        break;
    }
    return 0;
}

void HtmlCompositeView::ShowView(const boost::shared_ptr<IView>& view)
{
    if (!IsWindowThread()) {
        // boost::bind holds a copy of the shared_ptr, so the view stays alive until the queued
        // call runs on the window's thread.
        InvokeAsync(boost::bind(&HtmlCompositeView::ShowView, this, view));
        return;
    }
    view->OnShow();
    SetWidgetVisibility(view, L"visible");
}

void HtmlCompositeView::HideView(const boost::shared_ptr<IView>& view)
{
    if (!IsWindowThread()) {
        InvokeAsync(boost::bind(&HtmlCompositeView::HideView, this, view));
        return;
    }
    view->OnHide();
    SetWidgetVisibility(view, L"collapse");
}

void HtmlCompositeView::SetWidgetVisibility(const boost::shared_ptr<IView>& view, const wchar_t* visibility)
{
    // A view never added gets an empty selector, which selects nothing.
    jquery::element_list widgets = select(m_widgets[view].c_str());
    for (htmlayout::dom::element& widget : widgets)
        widget.set_style_attribute("visibility", visibility);
}

void HtmlCompositeView::RemoveView(const boost::shared_ptr<IView>& view)
{
    static_cast<ICompositeView*>(this)->HideView(view);
    jquery::remove(select(m_widgets[view].c_str()));
    m_removing.push_back(view);
}

LRESULT HtmlCompositeView::OnDestroyControl(HtmlKit::DestroyControlRecord* record)
{
    const auto removed = std::find_if(m_removing.begin(), m_removing.end(), [record](const boost::shared_ptr<IView>& view) {
        return view->GetHwnd() == record->controlWindow;
    });
    if (removed == m_removing.end())
        return 0;
    // The copy keeps the view alive until both entries are gone.
    const boost::shared_ptr<IView> view = *removed;
    m_widgets.erase(boost::weak_ptr<IView>(view));
    m_removing.erase(removed);
    return 0;
}

} // namespace GuiFramework
