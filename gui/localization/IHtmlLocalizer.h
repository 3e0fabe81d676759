/*
 * Interface through which a view's page is localized; its destructor is protected and non-virtual,
 * so an implementation cannot be deleted through this interface.
 */
#pragma once

// GuiFramework::IHtmlLocalizer: applies a language to a view's page.

#include "gui/localization/ILocale.h"
#include "gui/localization/ILocalizer.h"
#include "kit/Events.h"

#include <boost/shared_ptr.hpp>

namespace GuiFramework {

class HtmlView;

class IHtmlLocalizer {
public:
    virtual void Localize(const boost::shared_ptr<ILocale>& locale, HtmlView* view) = 0;
    virtual int OnScriptCall(const boost::shared_ptr<ILocalizer>& localizer, HtmlKit::HElement element,
                             HtmlKit::ScriptCallParams* params) = 0;

protected:
    IHtmlLocalizer() = default;
    ~IHtmlLocalizer() = default;
};

} // namespace GuiFramework
