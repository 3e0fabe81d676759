#pragma once

// GuiFramework::HtmlResizeWindowStrategy2: resize borders three pixels wide on the left
// and top and two on the right and bottom, a minimal tracking size of the page's minimal
// size, and maximising over the monitor's work area. Priority 100: a border is a border
// even inside a caption area.

#include "gui/strategies/IHtmlViewStrategy.h"

#include <boost/noncopyable.hpp>

namespace GuiFramework {

class HtmlResizeWindowStrategy2 : public IHtmlViewStrategy, private boost::noncopyable {
public:
    static constexpr int Priority = 100;

    HtmlResizeWindowStrategy2() = default;
    virtual ~HtmlResizeWindowStrategy2() = default;

    int GetPriority() override { return Priority; }
    LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, int* handled) override;
    bool OnMouse(HWND window, HtmlKit::HElement element, HtmlKit::MouseParams* params) override { return false; }
    // Takes the page's minimal size afresh.
    bool Apply(HWND window) override;

    LRESULT HitTest(POINT screenPoint, HWND window, int* handled);
    void OnGetMinMaxInfo(HWND window, MINMAXINFO* info);

private:
    int m_minWidth = 0;
    int m_minHeight = 0;
};

} // namespace GuiFramework
