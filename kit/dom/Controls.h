#pragma once

// Helpers for form controls: the options of a <select> and the chosen one.

#include "kit/dom/Element.h"

#include <string>
#include <vector>

namespace HtmlKit {

// Every <option> below the select, in document order.
std::vector<Element*> Options(const Element* select);
// The option carrying "selected", else the first option; null without options.
Element* SelectedOption(const Element* select);
// Marks option as the only selected one (no event is raised here).
void ChooseOption(Element* select, Element* option);
// An option's "value" attribute, or its text when it has none.
std::wstring OptionValue(const Element* option);

} // namespace HtmlKit
