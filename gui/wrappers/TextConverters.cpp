/*
 * Converts between the ANSI code page and UTF-16 with two calls each. The first call measures, and
 * the second writes into the inline buffer or into a heap array sized from that measure.
 */
#include "gui/wrappers/TextConverters.h"

#include <windows.h>

namespace htmlayout {

to_wide::to_wide(const char* text, std::size_t bytes)
    : m_text(m_inline)
    , m_length(0)
{
    m_inline[0] = 0;
    if (!text || bytes == 0)
        return;
    int length = MultiByteToWideChar(CP_ACP, 0, text, static_cast<int>(bytes), nullptr, 0);
    if (length <= 0)
        return;
    // Lengths up to 14 fit inline with their closing 0; 15 or more, for example 20, take a heap
    // array of 21.
    if (length >= 15)
        m_text = new wchar_t[static_cast<std::size_t>(length) + 1];
    MultiByteToWideChar(CP_ACP, 0, text, static_cast<int>(bytes), m_text, length);
    // With an explicit input length the conversion writes no closing 0, so it is added here.
    m_text[length] = 0;
    m_length = static_cast<std::size_t>(length);
}

to_wide::~to_wide()
{
    if (m_text != m_inline)
        delete[] m_text;
}

to_narrow::to_narrow(const std::wstring& text)
    : m_text(m_inline)
    , m_length(0)
{
    m_inline[0] = 0;
    if (text.empty())
        return;
    int length = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        return;
    if (length >= 15)
        m_text = new char[static_cast<std::size_t>(length) + 1];
    WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), m_text, length, nullptr, nullptr);
    m_text[length] = 0;
    m_length = static_cast<std::size_t>(length);
}

to_narrow::~to_narrow()
{
    if (m_text != m_inline)
        delete[] m_text;
}

} // namespace htmlayout
