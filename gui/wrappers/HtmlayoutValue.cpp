/*
 * Manages one HtmlKit::Value record. Construction initialises it, copying goes through ValueCopy,
 * destruction releases it with ValueClear, and the factories fill a fresh record. The two reads
 * fall back to an empty string or to the caller's fallback whenever the kit answers anything but
 * StatusOk.
 */
#include "gui/wrappers/HtmlayoutValue.h"

namespace htmlayout {

value::value()
{
    HtmlKit::ValueInit(&m_value);
}

value::value(const value& other)
{
    // The record is initialised first, so ValueCopy always writes into a valid destination.
    HtmlKit::ValueInit(&m_value);
    HtmlKit::ValueCopy(&m_value, &other.m_value);
}

value& value::operator=(const value& other)
{
    if (this != &other)
        HtmlKit::ValueCopy(&m_value, &other.m_value);
    return *this;
}

value::~value()
{
    HtmlKit::ValueClear(&m_value);
}

value value::from_string(const std::wstring& text)
{
    value v;
    HtmlKit::ValueSetString(&v.m_value, text.c_str(), static_cast<UINT>(text.size()), 0);
    return v;
}

value value::from_int(int number)
{
    value v;
    HtmlKit::ValueSetInt(&v.m_value, number);
    return v;
}

std::wstring value::get_string() const
{
    LPCWSTR characters = nullptr;
    UINT count = 0;
    if (HtmlKit::ValueGetString(&m_value, &characters, &count) != HtmlKit::StatusOk)
        return std::wstring();
    return std::wstring(characters, count);
}

int value::get_int(int fallback) const
{
    int number = 0;
    return HtmlKit::ValueGetInt(&m_value, &number) == HtmlKit::StatusOk ? number : fallback;
}

void value::set_item(const value& key, const value& entry)
{
    HtmlKit::ValueSetMapEntry(&m_value, &key.m_value, &entry.m_value);
}

} // namespace htmlayout
