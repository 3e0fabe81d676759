#pragma once

// GuiFramework::HtmlMoveWindowStrategy2: the page's elements with the caption-area
// attribute drag the window (HTCAPTION), or, for a view hosted in a modal dialog, let the
// dialog answer (HTTRANSPARENT). A right click there opens the window's system menu.

#include "gui/strategies/HtmlViewStrategyDummy.h"

namespace GuiFramework {

class HtmlMoveWindowStrategy2 : public HtmlViewStrategyDummy {
public:
    explicit HtmlMoveWindowStrategy2(bool dialogHosted);

    LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, int* handled) override;
    // Claims the hit test only over an element that itself carries the caption-area attribute.
    LRESULT HitTest(POINT screenPoint, HWND window, int* handled);

private:
    bool m_dialogHosted;
};

} // namespace GuiFramework
