#pragma once

// GuiFramework::HtmlWindowRoundRectStrategy: gives the window a region with its two top
// corners rounded by an ellipse of the corner size and its bottom corners square. The
// region follows the window's size at each Apply, not later size changes.

#include "gui/strategies/IHtmlViewStrategy.h"

namespace GuiFramework {

class HtmlWindowRoundRectStrategy : public IHtmlViewStrategy {
public:
    HtmlWindowRoundRectStrategy(int cornerWidth, int cornerHeight);
    virtual ~HtmlWindowRoundRectStrategy() = default;

    int GetPriority() override { return 0; }
    LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, int* handled) override { return 0; }
    bool OnMouse(HWND window, HtmlKit::HElement element, HtmlKit::MouseParams* params) override { return false; }
    // Whether the window region was set.
    bool Apply(HWND window) override;

private:
    int m_cornerWidth;
    int m_cornerHeight;
};

} // namespace GuiFramework
