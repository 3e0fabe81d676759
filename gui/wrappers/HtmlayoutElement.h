#pragma once

// htmlayout::dom::element: a referenced handle of one page element, with the element
// operations the program needs; htmlayout::dom::callback: the visitor of a selection.

#include "gui/wrappers/ByteBuffer.h"
#include "gui/wrappers/HtmlayoutValue.h"
#include "gui/wrappers/SharedWstring.h"
#include "kit/Kit.h"

namespace jquery {
class element_list;
}

namespace htmlayout {
namespace dom {

class element;

class callback {
public:
    virtual bool visit(const element& e) = 0;   // true stops the walk
    virtual ~callback() = default;
    static BOOL CALLBACK visit_proc(HtmlKit::HElement handle, LPVOID self);
};

class element {
public:
    element() = default;
    element(HtmlKit::HElement handle);   // takes a reference; null when the kit refuses
    element(const element& other);
    element& operator=(const element& other);
    element& operator=(HtmlKit::HElement handle);
    ~element();

    HtmlKit::HElement handle() const { return m_handle; }
    operator HtmlKit::HElement() const { return m_handle; }
    bool is_valid() const { return m_handle != nullptr; }

    void release();
    // True when the element itself matches the printf-style selector.
    bool matches(const char* selector, ...) const;
    value get_value() const;
    void set_value(const value& v);
    void set_state(UINT bitsToSet, UINT bitsToClear, bool updateView = true);
    UINT get_state() const;
    void clear_text();
    int set_html_or_clear(const unsigned char* bytes, unsigned count, unsigned placement);
    void detach();
    shared_wstring get_text() const;
    const wchar_t* get_attribute(const char* name) const;   // null when absent
    void set_attribute(const char* name, const wchar_t* value);
    void set_style_attribute(const char* name, const wchar_t* value);
    void update(bool remeasure = false);

    // A new detached element owning the one reference the kit gives.
    static element create(const char* tag, const wchar_t* text);
    // Appends every element under root matching selector, in document order.
    static void find_all(const char* selector, element root, jquery::element_list& out);

    class find_all_callback;

private:
    HtmlKit::HElement m_handle = nullptr;
};

class element::find_all_callback : public callback {
public:
    explicit find_all_callback(jquery::element_list& out) : m_out(&out) {}
    bool visit(const element& e) override;

private:
    jquery::element_list* m_out;
};

// Applies set_state with three bound arguments to every element of a range.
template <class Iterator>
void for_each_element(Iterator first, Iterator last, UINT bitsToSet, UINT bitsToClear, bool updateView)
{
    for (; first != last; ++first)
        first->set_state(bitsToSet, bitsToClear, updateView);
}

// Applies set_html_or_clear(buffer data, length, placement) to every element of a range,
// with a 0 byte after the buffer's data before each call.
template <class Iterator>
void for_each_element_html(Iterator first, Iterator last, byte_buffer& buffer, unsigned length, unsigned placement)
{
    for (; first != last; ++first)
        first->set_html_or_clear(buffer.data(), length, placement);
}

} // namespace dom
} // namespace htmlayout
