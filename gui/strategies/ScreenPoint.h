#pragma once

// The screen point of a mouse message's lParam: signed 16-bit x (low word) and y (high
// word), negative on a monitor left of or above the primary one.

#include <windows.h>

namespace GuiFramework {

inline POINT ScreenPointFromLParam(LPARAM lParam)
{
    return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

} // namespace GuiFramework
