/*
 * Saves the window's placement to a file on WM_CLOSE and restores it on Apply, checking it against
 * the page's minimal size and the work area. The stored record is only read and written through
 * ReadPlacementArchive and WritePlacementArchive.
 */
#include "gui/strategies/HtmlWindowPlacementStrategy.h"

#include "gui/view/WorkAreaCentring.h"
#include "kit/Kit.h"

namespace GuiFramework {

HtmlWindowPlacementStrategy::HtmlWindowPlacementStrategy(const std::wstring& filePath)
    : m_path(filePath)
{
    // A bare file name has no parent path, so nothing is created for it.
    if (m_path.has_parent_path())
        std::filesystem::create_directories(m_path.parent_path());
}

LRESULT HtmlWindowPlacementStrategy::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, int* handled)
{
    // Saves at each WM_CLOSE and never sets handled, so the close still goes on to the other
    // handlers.
    if (message == WM_CLOSE)
        Save(window);
    return 0;
}

bool HtmlWindowPlacementStrategy::Apply(HWND window)
{
    Restore(window);
    return false;
}

bool HtmlWindowPlacementStrategy::Load(Placement& placement) const
{
    return ReadPlacementArchive(m_path, placement);
}

void HtmlWindowPlacementStrategy::Save(HWND window)
{
    Placement placement;
    // Only the flag is kept for a maximised window; the window is restored on screen before its
    // normal rectangle is read.
    if (IsZoomed(window)) {
        ShowWindow(window, SW_RESTORE);
        placement.maximized = true;
    }
    WINDOWPLACEMENT current = {};
    current.length = sizeof(current);
    GetWindowPlacement(window, &current);
    placement.rect = current.rcNormalPosition;
    WritePlacementArchive(m_path, placement);
}

void HtmlWindowPlacementStrategy::Restore(HWND window)
{
    Placement placement;
    // The result is ignored: after a failed read the placement keeps its initial values and goes
    // through the checks below.
    Load(placement);
    const int width = static_cast<int>(HtmlKit::GetMinWidth(window));
    const int height = static_cast<int>(HtmlKit::GetMinHeight(window, static_cast<UINT>(width)));
    const RECT area = GetWorkArea();
    // The overlap test uses a rectangle of the work area's size placed at the origin, not the work
    // area's own position.
    const RECT screen{0, 0, area.right - area.left, area.bottom - area.top};

    RECT& stored = placement.rect;
    // A rectangle whose right edge is left of its left edge turns into a huge unsigned width,
    // which fails the screen-width check and is centred.
    const unsigned storedWidth = static_cast<unsigned>(stored.right - stored.left);
    RECT overlap;
    if (storedWidth < static_cast<unsigned>(width) || storedWidth > static_cast<unsigned>(screen.right) ||
        !IntersectRect(&overlap, &stored, &screen)) {
        const POINT at = CentreInWorkArea(area, width, height);
        stored = RECT{at.x, at.y, at.x + width, at.y + height};
    }
    WINDOWPLACEMENT restored = {};
    restored.length = sizeof(restored);
    restored.rcNormalPosition = stored;
    // Only a maximised record is shown by this call; otherwise the window gets its rectangle while
    // staying hidden.
    restored.showCmd = placement.maximized ? SW_MAXIMIZE : SW_HIDE;
    SetWindowPlacement(window, &restored);
    SetForegroundWindow(window);
}

} // namespace GuiFramework
