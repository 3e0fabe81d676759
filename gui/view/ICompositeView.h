#pragma once

// GuiFramework::ICompositeView: a view that hosts other views' windows in its page.

#include "gui/view/IView.h"

#include <boost/shared_ptr.hpp>

namespace GuiFramework {

class ICompositeView {
public:
    // Makes the view's window a child shown in the frame-holder element "#frame-holder-N".
    virtual void AddView(int frameHolder, const boost::shared_ptr<IView>& view) = 0;
    // Any thread.
    virtual void ShowView(const boost::shared_ptr<IView>& view) = 0;
    virtual void HideView(const boost::shared_ptr<IView>& view) = 0;

protected:
    ICompositeView() = default;
    ~ICompositeView() = default;
};

} // namespace GuiFramework
