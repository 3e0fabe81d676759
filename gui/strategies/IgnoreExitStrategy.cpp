/*
 * Claims a WM_CLOSE whose wParam is 0, so the view never destroys the window for it.
 */
#include "gui/strategies/IgnoreExitStrategy.h"

namespace GuiFramework {

LRESULT IgnoreExitStrategy::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, int* handled)
{
    if (message == WM_CLOSE && wParam == 0)
        *handled = 1;
    return 0;
}

} // namespace GuiFramework
