#pragma once

// GuiFramework::HtmlViewStrategyDummy: a strategy of priority 0 that takes no mouse event
// and changes nothing when applied; subclasses supply WindowProc.

#include "gui/strategies/IHtmlViewStrategy.h"

namespace GuiFramework {

class HtmlViewStrategyDummy : public IHtmlViewStrategy {
public:
    virtual ~HtmlViewStrategyDummy() = default;
    int GetPriority() override { return 0; }
    bool OnMouse(HWND window, HtmlKit::HElement element, HtmlKit::MouseParams* params) override { return false; }
    bool Apply(HWND window) override { return false; }
};

} // namespace GuiFramework
