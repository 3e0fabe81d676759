#pragma once

// GuiFramework::HtmlLocalizer: applies a language to a view's page: the page variable
// "locale" becomes the language's string-id, and every element with the attribute
// "localize" gets the translation of its token as its content. The token is the element's
// attribute "token" or, the first time, its text, which is then kept as that attribute.
// Without a language nothing on the page changes.

#include "gui/localization/IHtmlLocalizer.h"
#include "gui/wrappers/HtmlayoutElement.h"

namespace GuiFramework {

class HtmlLocalizer : public IHtmlLocalizer {
public:
    virtual ~HtmlLocalizer() = default;

    void Localize(const boost::shared_ptr<ILocale>& locale, HtmlView* view) override;
    // Not handled: 0.
    int OnScriptCall(const boost::shared_ptr<ILocalizer>& localizer, HtmlKit::HElement element,
                     HtmlKit::ScriptCallParams* params) override;

    static void LocalizeElement(ILocalizer& localizer, htmlayout::dom::element& element);
};

} // namespace GuiFramework
