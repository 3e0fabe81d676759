#pragma once

// GuiFramework::HtmlViewHolder: the framework's view holder. Init starts the kit and
// creates the GUI loop; destruction stops the kit and releases the loop. The factories
// return a new object on every call and keep none. An application derives its holder
// from it and overrides Init (calling this Init first).

#include "gui/localization/IHtmlLocalizer.h"
#include "gui/localization/ILocalizer.h"
#include "gui/loop/BaseViewHolder.h"
#include "gui/loop/HtmlGuiLoop.h"
#include "gui/strategies/IHtmlViewStrategy.h"

#include <boost/noncopyable.hpp>
#include <boost/shared_ptr.hpp>

#include <string>

namespace GuiFramework {

class HtmlViewHolder : public BaseViewHolder, private boost::noncopyable {
public:
    HtmlViewHolder() = default;
    virtual ~HtmlViewHolder();

    // A new reference to the loop; empty before Init.
    boost::shared_ptr<IGuiLoop> GetGuiLoop() override;
    void Init() override;

    // Dragging by the page's caption-area elements (top-level window).
    virtual boost::shared_ptr<IHtmlViewStrategy> CreateMoveWindowStrategy();
    // An empty pointer.
    virtual boost::shared_ptr<IHtmlViewStrategy> CreateEmptyStrategy();
    // Remembers the window's placement in that file; creates the file's parent folders
    // (std::filesystem::filesystem_error when it cannot).
    virtual boost::shared_ptr<IHtmlViewStrategy> CreateWindowPlacementStrategy(const std::wstring& filePath);
    virtual boost::shared_ptr<IHtmlViewStrategy> CreateResizeWindowStrategy();
    // Top corners rounded by an ellipse of that size.
    virtual boost::shared_ptr<IHtmlViewStrategy> CreateRoundRectStrategy(int cornerWidth, int cornerHeight);
    // Swallows WM_CLOSE with wParam 0 (Alt+F4, the system menu's Close).
    virtual boost::shared_ptr<IHtmlViewStrategy> CreateIgnoreExitStrategy();
    virtual boost::shared_ptr<IHtmlLocalizer> CreateHtmlLocalizer();
    // A localizer without storage or locales.
    virtual boost::shared_ptr<ILocalizer> CreateLocalizer();

private:
    boost::shared_ptr<HtmlGuiLoop> m_loop;
};

} // namespace GuiFramework
