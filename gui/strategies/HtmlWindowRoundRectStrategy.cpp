/*
 * Clips a window to a region whose top corners are rounded and whose bottom corners stay square.
 */
#include "gui/strategies/HtmlWindowRoundRectStrategy.h"

#include "system/UniqueHandle.h"

namespace GuiFramework {

HtmlWindowRoundRectStrategy::HtmlWindowRoundRectStrategy(int cornerWidth, int cornerHeight)
    : m_cornerWidth(cornerWidth)
    , m_cornerHeight(cornerHeight)
{
}

bool HtmlWindowRoundRectStrategy::Apply(HWND window)
{
    RECT bounds = {};
    // The region uses window coordinates, so it is built from the window rectangle's size with its
    // origin at 0,0.
    GetWindowRect(window, &bounds);
    const int width = bounds.right - bounds.left;
    const int height = bounds.bottom - bounds.top;

    // Rounded top strip, then the square bottom part below the corners.
    Common::RegionHandle top(CreateRectRgn(0, 0, 0, 0));
    Common::RegionHandle rounded(CreateRoundRectRgn(0, 0, width, height, m_cornerWidth, m_cornerHeight));
    {
        Common::RegionHandle strip(CreateRectRgn(0, 0, width, m_cornerHeight));
        // Example: a 300 by 200 window with 20 by 20 corners keeps rows 0 to 20 of the rounded
        // rectangle here. The plain rectangle below then covers rows 20 to 200.
        CombineRgn(top.Get(), rounded.Get(), strip.Get(), RGN_AND);
    }
    Common::RegionHandle bottom(CreateRectRgn(0, m_cornerHeight, width, height));
    CombineRgn(rounded.Get(), top.Get(), bottom.Get(), RGN_OR);
    // On failure the handle still owns the region and frees it; the window's old region stays.
    if (!SetWindowRgn(window, rounded.Get(), TRUE))
        return false;
    rounded.Release();   // the system owns the region now
    return true;
}

} // namespace GuiFramework
