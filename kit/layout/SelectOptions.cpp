/*
 * Wraps the control helpers for drop-down lists: SelectOptions gives an empty list for a null
 * select, OptionText collapses runs of white space in an option's text to single spaces and trims
 * both ends, and ChosenOption finds where the SelectedOption result sits in the SelectOptions
 * list.
 */
#include "kit/layout/SelectOptions.h"

#include "kit/dom/Controls.h"
#include "kit/dom/Element.h"

namespace HtmlKit {

namespace {
bool IsSpace(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\f';
}
}  // namespace

std::vector<Element*> SelectOptions(Element* select)
{
    return select ? Options(select) : std::vector<Element*>();
}

std::wstring OptionText(Element* option)
{
    const std::wstring text = option->TextContent();
    std::wstring out;
    bool space = false;
    for (wchar_t c : text) {
        if (IsSpace(c)) {
            // A space is only remembered after some text, and only written before the next visible
            // character, so "  a \n b " becomes "a b".
            space = !out.empty();
            continue;
        }
        if (space)
            out += L' ';
        space = false;
        out += c;
    }
    return out;
}

std::wstring OptionValue(Element* option)
{
    return HtmlKit::OptionValue(static_cast<const Element*>(option));
}

int ChosenOption(Element* select)
{
    const std::vector<Element*> options = SelectOptions(select);
    // A null select, or a chosen element missing from the list, ends the loop at -1.
    Element* chosen = select ? SelectedOption(select) : nullptr;
    for (std::size_t i = 0; i < options.size(); ++i)
        if (options[i] == chosen)
            return static_cast<int>(i);
    return -1;
}

}  // namespace HtmlKit
