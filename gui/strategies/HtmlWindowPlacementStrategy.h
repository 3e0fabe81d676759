#pragma once

// GuiFramework::HtmlWindowPlacementStrategy: remembers the window's normal rectangle and
// whether it was maximised in a file of its own (written at each WM_CLOSE that reaches
// it) and restores them at each Apply; a stored rectangle that does not fit the page or
// the work area is replaced by the page's minimal size centred on the work area.

#include "gui/strategies/IHtmlViewStrategy.h"
#include "gui/strategies/PlacementArchive.h"

#include <filesystem>
#include <string>

namespace GuiFramework {

class HtmlWindowPlacementStrategy : public IHtmlViewStrategy {
public:
    typedef PlacementRecord Placement;

    // Creates the parent folders of the file; std::filesystem::filesystem_error when it cannot.
    explicit HtmlWindowPlacementStrategy(const std::wstring& filePath);
    virtual ~HtmlWindowPlacementStrategy() = default;

    int GetPriority() override { return 0; }
    // Saves on WM_CLOSE; claims nothing.
    LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, int* handled) override;
    bool OnMouse(HWND window, HtmlKit::HElement element, HtmlKit::MouseParams* params) override { return false; }
    // Restores; false.
    bool Apply(HWND window) override;

    // A maximised window is restored first; a failure to write is silent.
    void Save(HWND window);
    void Restore(HWND window);
    // True when the whole record was read; otherwise the placement is left as it was.
    bool Load(Placement& placement) const;

private:
    std::filesystem::path m_path;
};

} // namespace GuiFramework
