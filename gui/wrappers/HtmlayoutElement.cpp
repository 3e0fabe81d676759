/*
 * Wraps a kit element handle, owning one kit reference for as long as the handle is held.
 * Construction, copy and assignment take a reference with UseElement; release and the destructor
 * give it back with UnuseElement. The other operations pass the held handle straight to the kit.
 * find_all collects matching elements into an element_list through visit_proc, each element
 * carrying its own reference.
 */
#include "gui/wrappers/HtmlayoutElement.h"

#include "gui/wrappers/ElementList.h"

#include <cstdarg>
#include <cstdio>

namespace htmlayout {
namespace dom {

BOOL CALLBACK callback::visit_proc(HtmlKit::HElement handle, LPVOID self)
{
    // The temporary holds its own reference during visit and releases it on return; a list that
    // keeps the element copies it and so takes another.
    element e(handle);
    return static_cast<callback*>(self)->visit(e) ? TRUE : FALSE;
}

element::element(HtmlKit::HElement handle)
{
    // The handle is kept only when the kit accepts the reference; otherwise the element stays
    // null.
    if (handle && HtmlKit::UseElement(handle) == HtmlKit::StatusOk)
        m_handle = handle;
}

element::element(const element& other)
    : element(other.m_handle)
{
}

element& element::operator=(const element& other)
{
    return *this = other.m_handle;
}

element& element::operator=(HtmlKit::HElement handle)
{
    if (handle != m_handle) {
        // The new reference is taken before the old one is released. The inequality test stops an
        // element assigned its own handle from releasing it.
        HtmlKit::HElement taken = handle && HtmlKit::UseElement(handle) == HtmlKit::StatusOk ? handle : nullptr;
        release();
        m_handle = taken;
    }
    return *this;
}

element::~element()
{
    release();
}

void element::release()
{
    if (m_handle)
        HtmlKit::UnuseElement(m_handle);
    m_handle = nullptr;
}

bool element::matches(const char* selector, ...) const
{
    char formatted[2048];
    va_list arguments;
    va_start(arguments, selector);
    // A formatted selector longer than 2047 characters is cut short.
    std::vsnprintf(formatted, sizeof formatted, selector, arguments);
    va_end(arguments);
    HtmlKit::HElement found = nullptr;
    HtmlKit::SelectParent(m_handle, formatted, 1, &found);
    return found != nullptr;
}

value element::get_value() const
{
    value v;
    HtmlKit::GetControlValue(m_handle, v.raw());
    return v;
}

void element::set_value(const value& v)
{
    HtmlKit::SetControlValue(m_handle, v.raw());
}

void element::set_state(UINT bitsToSet, UINT bitsToClear, bool updateView)
{
    HtmlKit::SetElementState(m_handle, bitsToSet, bitsToClear, updateView ? TRUE : FALSE);
}

UINT element::get_state() const
{
    UINT state = 0;
    HtmlKit::GetElementState(m_handle, &state);
    return state;
}

void element::clear_text()
{
    HtmlKit::SetElementText(m_handle, L"", 0);
}

int element::set_html_or_clear(const unsigned char* bytes, unsigned count, unsigned placement)
{
    // Null or empty bytes clear the element's text instead, and the call reports success.
    if (bytes && count)
        return HtmlKit::SetElementHtml(m_handle, bytes, count, placement);
    clear_text();
    return HtmlKit::StatusOk;
}

void element::detach()
{
    HtmlKit::DetachElement(m_handle);
}

shared_wstring element::get_text() const
{
    shared_wstring text;
    HtmlKit::GetElementText(m_handle, &shared_wstring::receiver, &text);
    return text;
}

const wchar_t* element::get_attribute(const char* name) const
{
    LPCWSTR v = nullptr;
    HtmlKit::GetAttribute(m_handle, name, &v);
    return v;
}

void element::set_attribute(const char* name, const wchar_t* v)
{
    HtmlKit::SetAttribute(m_handle, name, v);
}

void element::set_style_attribute(const char* name, const wchar_t* v)
{
    HtmlKit::SetStyleAttribute(m_handle, name, v);
}

void element::update(bool remeasure)
{
    HtmlKit::UpdateElement(m_handle, remeasure ? TRUE : FALSE);
}

element element::create(const char* tag, const wchar_t* text)
{
    HtmlKit::HElement handle = nullptr;
    HtmlKit::CreateElement(tag, text, &handle);
    element e(handle);           // takes a second reference...
    if (handle)
        HtmlKit::UnuseElement(handle);   // ...and gives back the kit's, so e owns exactly one
    return e;
}

void element::find_all(const char* selector, element root, jquery::element_list& out)
{
    // Formatted without arguments: "%%" gives "%"; any other '%' is kept as it is, since
    // a conversion without its argument would read garbage. Cut at 4095 characters.
    char formatted[4096] = {};
    size_t length = 0;
    // Example: "a%%b" becomes "a%b", while "50%" stays "50%".
    for (const char* at = selector ? selector : ""; *at && length < 4095; ++at) {
        if (at[0] == '%' && at[1] == '%')
            ++at;
        formatted[length++] = *at;
    }
    find_all_callback visitor(out);
    HtmlKit::SelectElements(root.handle(), formatted, &callback::visit_proc, static_cast<callback*>(&visitor));
    // root is a by-value copy; releasing it here gives back its reference now, and its destructor
    // then does nothing.
    root.release();
}

bool element::find_all_callback::visit(const element& e)
{
    m_out->push_back(e);
    return false;
}

} // namespace dom
} // namespace htmlayout
