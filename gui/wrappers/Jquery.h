#pragma once

// jquery operations over element lists: jQuery-like changes of a page's elements.

#include "gui/wrappers/ElementList.h"
#include "gui/wrappers/JqueryHost.h"

#include <string>

namespace jquery {

// Inserts every element into every parent as its last child; returns the elements.
element_list append(const element_list& elements, const element_list& parents);
// Detaches every element from its page.
element_list remove(const element_list& list);
// Empties every element.
element_list clear(const element_list& list);
element_list attr(const element_list& list, const char* name, const wchar_t* value);
// set_state(0x80, bitsToClear): 0 disables, 0x80 enables.
element_list disable(const element_list& list, UINT bitsToClear);
void show(const element_list& list);
void hide(const element_list& list);
// The UTF-8 form of text replaces (html) or follows (append_html) the content of every
// element; an empty text empties them.
element_list html(const std::wstring& text, const element_list& list);
element_list append_html(const std::wstring& text, const element_list& list);
// Text of the first element, up to its first 0; std::out_of_range on an empty list.
std::wstring text(const element_list& list);
element_list copy(const element_list& list);
element_list create(const char* tag, const wchar_t* text);

} // namespace jquery
