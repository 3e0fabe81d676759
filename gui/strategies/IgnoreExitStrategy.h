#pragma once

// GuiFramework::IgnoreExitStrategy: swallows WM_CLOSE with wParam 0 (Alt+F4, the system
// menu's Close, every close from outside); the program closes its window with wParam 1.

#include "gui/strategies/HtmlViewStrategyDummy.h"

namespace GuiFramework {

class IgnoreExitStrategy : public HtmlViewStrategyDummy {
public:
    LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, int* handled) override;
};

} // namespace GuiFramework
