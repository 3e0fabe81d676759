#pragma once

// jquery::host: the window whose page the jquery operations query.

#include "gui/wrappers/ElementList.h"

#include <windows.h>

namespace jquery {

class host {
public:
    host() = default;
    explicit host(HWND window) : m_window(window) {}

    void set_hwnd(HWND window) { m_window = window; }
    HWND get_hwnd() const { return m_window; }

    // Every element of the window's page matching selector, in document order;
    // empty when nothing matches or the window has no page.
    element_list select(const char* selector) const;

private:
    HWND m_window = nullptr;
};

} // namespace jquery
