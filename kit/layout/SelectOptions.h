#pragma once

#include <string>
#include <vector>

namespace HtmlKit {

class Element;

// The options of a drop-down <select> (those inside an optgroup included), in order.
std::vector<Element*> SelectOptions(Element* select);
// An option's text with white space collapsed.
std::wstring OptionText(Element* option);
// An option's value: its "value" attribute, else its text.
std::wstring OptionValue(Element* option);
// Index of the option whose value is the select's control value; -1 when none.
int ChosenOption(Element* select);

}  // namespace HtmlKit
