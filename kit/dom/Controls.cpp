/*
 * Finds the <option> elements under a select and keeps each option's "selected" attribute and
 * StateCurrent flag in step when one is chosen.
 */
#include "kit/dom/Controls.h"

namespace HtmlKit {
namespace {

// Recursion stops at an option, so anything nested inside an option is not collected; other
// wrappers are searched through.
void CollectOptions(const Element* element, std::vector<Element*>& options)
{
    for (Element* child : element->Nodes()) {
        if (child->IsText())
            continue;
        if (child->Tag() == "option")
            options.push_back(child);
        else
            CollectOptions(child, options);
    }
}

} // namespace

std::vector<Element*> Options(const Element* select)
{
    std::vector<Element*> options;
    if (select)
        CollectOptions(select, options);
    return options;
}

Element* SelectedOption(const Element* select)
{
    std::vector<Element*> options = Options(select);
    for (Element* option : options)
        if (option->GetAttribute("selected"))
            return option;
    return options.empty() ? nullptr : options.front();
}

// If option is not among the select's options, every option loses "selected" and StateCurrent. An
// existing "selected" value is left as it is.
void ChooseOption(Element* select, Element* option)
{
    for (Element* other : Options(select)) {
        if (other == option) {
            if (!other->GetAttribute("selected"))
                other->SetAttribute("selected", L"selected");
            other->SetState(StateCurrent, 0);
        } else {
            other->RemoveAttribute("selected");
            other->SetState(0, StateCurrent);
        }
    }
}

// An empty value attribute still wins over the text.
std::wstring OptionValue(const Element* option)
{
    const std::wstring* value = option->GetAttribute("value");
    return value ? *value : option->TextContent();
}

} // namespace HtmlKit
