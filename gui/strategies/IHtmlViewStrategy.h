#pragma once

// GuiFramework::IHtmlViewStrategy: a pluggable behaviour of a view window. The view keeps
// its strategies sorted by priority (highest first, compared as unsigned numbers), offers
// every window message to each WindowProc in that order (setting *handled claims the
// message and makes the result the window procedure's), each mouse event of the page to
// each OnMouse until one returns true, and calls Apply when the strategy is added and at
// every Show.

#include "kit/Events.h"

#include <windows.h>

namespace GuiFramework {

class IHtmlViewStrategy {
public:
    virtual int GetPriority() = 0;
    virtual LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, int* handled) = 0;
    virtual bool OnMouse(HWND window, HtmlKit::HElement element, HtmlKit::MouseParams* params) = 0;
    virtual bool Apply(HWND window) = 0;

protected:
    IHtmlViewStrategy() = default;
    ~IHtmlViewStrategy() = default;
};

} // namespace GuiFramework
