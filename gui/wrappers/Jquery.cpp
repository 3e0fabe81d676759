/*
 * Implements the jquery list operations by walking each element_list and calling one element or
 * kit operation per entry. Most of them work on a copy of the list, because the element calls they
 * make are not const. They return the original list, so calls can be chained.
 */
#include "gui/wrappers/Jquery.h"

#include <stdexcept>

namespace jquery {
namespace {

element_list set_content(const std::wstring& text, const element_list& list, unsigned placement)
{
    htmlayout::byte_buffer buffer;
    // The text is converted to UTF-8 once, and the same bytes and length go to every target with
    // the given placement.
    htmlayout::to_utf8(text.data(), text.size(), buffer);
    unsigned length = buffer.length();
    element_list targets(list);
    htmlayout::dom::for_each_element_html(targets.begin(), targets.end(), buffer, length, placement);
    return list;
}

} // namespace

element_list append(const element_list& elements, const element_list& parents)
{
    // Parents form the outer loop, so each parent receives the whole list in order, each element
    // placed after that parent's current last child.
    for (const htmlayout::dom::element& parent : parents)
        for (const htmlayout::dom::element& e : elements)
            HtmlKit::InsertElement(e.handle(), parent.handle(), HtmlKit::AppendIndex);
    return elements;
}

element_list remove(const element_list& list)
{
    element_list targets(list);
    for (htmlayout::dom::element& e : targets)
        e.detach();
    return list;
}

element_list clear(const element_list& list)
{
    element_list targets(list);
    for (htmlayout::dom::element& e : targets)
        e.clear_text();
    return list;
}

element_list attr(const element_list& list, const char* name, const wchar_t* value)
{
    element_list targets(list);
    for (htmlayout::dom::element& e : targets)
        e.set_attribute(name, value);
    return list;
}

element_list disable(const element_list& list, UINT bitsToClear)
{
    element_list targets(list);
    // StateDisabled is always set and bitsToClear is cleared in the same call, with the view
    // updated.
    htmlayout::dom::for_each_element(targets.begin(), targets.end(), HtmlKit::StateDisabled, bitsToClear, true);
    return list;
}

void show(const element_list& list)
{
    element_list targets(list);
    for (htmlayout::dom::element& e : targets)
        e.set_style_attribute("visibility", L"visible");
}

void hide(const element_list& list)
{
    element_list targets(list);
    for (htmlayout::dom::element& e : targets)
        e.set_style_attribute("visibility", L"collapse");
}

element_list html(const std::wstring& text, const element_list& list)
{
    return set_content(text, list, HtmlKit::HtmlReplaceContent);
}

element_list append_html(const std::wstring& text, const element_list& list)
{
    return set_content(text, list, HtmlKit::HtmlAppend);
}

std::wstring text(const element_list& list)
{
    if (list.empty())
        throw std::out_of_range("invalid vector<T> subscript");
    htmlayout::shared_wstring content = list[0].get_text();
    return std::wstring(content.c_str());   // up to the first 0
}

element_list copy(const element_list& list)
{
    element_list result;
    for (const htmlayout::dom::element& e : list)
        result.push_back(htmlayout::dom::element(e.handle()));
    return result;
}

element_list create(const char* tag, const wchar_t* text)
{
    element_list result;
    result.push_back(htmlayout::dom::element::create(tag, text));
    return result;
}

} // namespace jquery
