#pragma once

// htmlayout::value: owner of one kit value record.

#include "kit/Kit.h"

#include <string>

namespace htmlayout {

class value {
public:
    value();
    value(const value& other);
    value& operator=(const value& other);
    ~value();

    static value from_string(const std::wstring& text);
    static value from_int(int number);

    bool is_string() const { return m_value.type == HtmlKit::ValueString; }
    bool is_undefined() const { return m_value.type == HtmlKit::ValueUndefined; }
    std::wstring get_string() const;          // empty unless a string
    int get_int(int fallback = 0) const;      // a string is read as a decimal number

    // Map values: key and entry are copied in.
    void set_item(const value& key, const value& entry);

    HtmlKit::Value* raw() { return &m_value; }
    const HtmlKit::Value* raw() const { return &m_value; }

private:
    HtmlKit::Value m_value;
};

} // namespace htmlayout
