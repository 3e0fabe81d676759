/*
 * Fills a view's page with the current language's text: Localize sets the page variable, then
 * hands each element marked for translation to LocalizeElement with the view's localizer.
 */
#include "gui/localization/HtmlLocalizer.h"

#include "gui/view/HtmlView.h"
#include "gui/wrappers/ByteBuffer.h"

namespace GuiFramework {

void HtmlLocalizer::Localize(const boost::shared_ptr<ILocale>& locale, HtmlView* view)
{
    if (!locale || !view)
        return;
    // Set even when the view has no localizer, because this comes before that check.
    view->SetPageVariable(L"locale", locale->GetStringId());
    const boost::shared_ptr<ILocalizer> localizer = view->GetViewContext().localizer;
    if (!localizer)
        return;
    jquery::element_list elements = view->select("[localize]");
    for (htmlayout::dom::element& element : elements)
        LocalizeElement(*localizer, element);
}

void HtmlLocalizer::LocalizeElement(ILocalizer& localizer, htmlayout::dom::element& element)
{
    std::wstring token;
    if (const wchar_t* stored = element.get_attribute("token")) {
        token = stored;
    } else {
        token = element.get_text().str();
        // Kept so that later calls translate the original token, not the text that replaced it.
        element.set_attribute("token", token.c_str());
    }
    const std::wstring text = localizer.Translate(token);
    htmlayout::byte_buffer utf8;
    htmlayout::to_utf8(text.data(), text.size(), utf8);
    // The translation goes in as UTF-8 HTML, so markup in it is rendered; update(true) redraws the
    // element.
    element.set_html_or_clear(utf8.data(), utf8.length(), HtmlKit::HtmlReplaceContent);
    element.update(true);
}

int HtmlLocalizer::OnScriptCall(const boost::shared_ptr<ILocalizer>& localizer, HtmlKit::HElement element,
                                HtmlKit::ScriptCallParams* params)
{
    return 0;
}

} // namespace GuiFramework
