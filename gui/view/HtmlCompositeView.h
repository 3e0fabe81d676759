#pragma once

// GuiFramework::HtmlCompositeView: a view whose page hosts other views' windows. AddView
// makes a view's window a child shown as the control of a new "widget" element (guid
// "uuid-<UUID>") under "#frame-holder-N", collapsed until ShowView. AddView and RemoveView
// run on the window's thread; ShowView and HideView may be called from any thread.

#include "gui/view/HtmlView.h"
#include "gui/view/ICompositeView.h"

#include <boost/smart_ptr/owner_less.hpp>
#include <boost/weak_ptr.hpp>

#include <list>
#include <map>
#include <string>

namespace GuiFramework {

class HtmlCompositeView : public HtmlView, public ICompositeView {
public:
    HtmlCompositeView(const std::wstring& page, const ViewContext& context);
    virtual ~HtmlCompositeView();

    void AddView(int frameHolder, const boost::shared_ptr<IView>& view) override;
    void ShowView(const boost::shared_ptr<IView>& view) override;
    void HideView(const boost::shared_ptr<IView>& view) override;
    // Hides and detaches the view's widget; the view is kept until the kit destroys its control.
    virtual void RemoveView(const boost::shared_ptr<IView>& view);

    // The kit asks for a widget's control: the window of the view it belongs to.
    LRESULT OnCreateControl(HtmlKit::CreateControlRecord* record) override;
    // A removed view's control is gone: the view is forgotten.
    LRESULT OnDestroyControl(HtmlKit::DestroyControlRecord* record) override;

private:
    void SetWidgetVisibility(const boost::shared_ptr<IView>& view, const wchar_t* visibility);

    typedef std::map<boost::weak_ptr<IView>, std::string, boost::owner_less<boost::weak_ptr<IView>>> WidgetMap;
    WidgetMap m_widgets;                             // view -> CSS selector of its widget
    std::list<boost::shared_ptr<IView>> m_removing;  // removed, control not destroyed yet
};

} // namespace GuiFramework
