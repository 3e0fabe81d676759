/*
 * Both converters own their result until destruction. c_str never returns null, and an empty or
 * failed conversion gives an empty text.
 */
#pragma once

// htmlayout::to_wide and htmlayout::to_narrow: ANSI code page conversions that keep
// short texts (under 15 characters) in an inline buffer.

#include <boost/noncopyable.hpp>

#include <cstddef>
#include <string>

namespace htmlayout {

// Copying is barred because a copy would point into the source's inline buffer or free its heap
// array a second time.
class to_wide : boost::noncopyable {
public:
    to_wide(const char* text, std::size_t bytes);
    explicit to_wide(const std::string& text) : to_wide(text.c_str(), text.size()) {}
    ~to_wide();
    const wchar_t* c_str() const { return m_text; }
    std::size_t length() const { return m_length; }
    operator const wchar_t*() const { return m_text; }
    // True for lengths under 15, whose text and closing 0 fit the 16-slot buffer.
    bool uses_inline_buffer() const { return m_text == m_inline; }

private:
    wchar_t m_inline[16];
    wchar_t* m_text;
    std::size_t m_length;
};

class to_narrow : boost::noncopyable {
public:
    explicit to_narrow(const std::wstring& text);
    ~to_narrow();
    const char* c_str() const { return m_text; }
    std::size_t length() const { return m_length; }
    operator const char*() const { return m_text; }
    bool uses_inline_buffer() const { return m_text == m_inline; }

private:
    char m_inline[16];
    char* m_text;
    std::size_t m_length;
};

} // namespace htmlayout
