#include "kit/layout/SelectOptions.h"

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
    std::vector<Element*> out;
    if (!select)
        return out;
    for (Element* child : select->ChildElements()) {
        if (child->Tag() == "option")
            out.push_back(child);
        else if (child->Tag() == "optgroup")
            for (Element* inner : child->ChildElements())
                if (inner->Tag() == "option")
                    out.push_back(inner);
    }
    return out;
}

std::wstring OptionText(Element* option)
{
    const std::wstring text = option->TextContent();
    std::wstring out;
    bool space = false;
    for (wchar_t c : text) {
        if (IsSpace(c)) {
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
    if (const std::wstring* v = option->GetAttribute("value"))
        return *v;
    return OptionText(option);
}

int ChosenOption(Element* select)
{
    const std::vector<Element*> options = SelectOptions(select);
    if (options.empty())
        return -1;
    const std::wstring value = select->ControlValue();
    for (std::size_t i = 0; i < options.size(); ++i)
        if (OptionValue(options[i]) == value)
            return static_cast<int>(i);
    return -1;
}

}  // namespace HtmlKit
