/*
 * Runs the kit's start-up and shutdown around the lifetime of one GUI loop and builds the stock
 * strategies and localizers. The kit is started before the loop exists and stopped before the loop
 * is released, so the loop never outlives a running kit. Every factory is virtual, so a derived
 * holder can swap any one of them.
 */
#include "gui/loop/HtmlViewHolder.h"

#include "gui/localization/HtmlLocalizer.h"
#include "gui/localization/Localizer.h"
#include "gui/strategies/HtmlMoveWindowStrategy2.h"
#include "gui/strategies/HtmlResizeWindowStrategy2.h"
#include "gui/strategies/HtmlWindowPlacementStrategy.h"
#include "gui/strategies/HtmlWindowRoundRectStrategy.h"
#include "gui/strategies/IgnoreExitStrategy.h"
#include "kit/Kit.h"

#include <boost/make_shared.hpp>

namespace GuiFramework {

HtmlViewHolder::~HtmlViewHolder()
{
    // Shuts the kit down first; only then is the holder's reference to the loop dropped.
    HtmlKit::Startup(GetInstance(), false);
    m_loop.reset();
}

boost::shared_ptr<IGuiLoop> HtmlViewHolder::GetGuiLoop()
{
    return m_loop;
}

void HtmlViewHolder::Init()
{
    // The kit is started before the loop is created, and the order is reversed in the destructor.
    HtmlKit::Startup(GetInstance(), true);
    m_loop = boost::make_shared<HtmlGuiLoop>();
}

boost::shared_ptr<IHtmlViewStrategy> HtmlViewHolder::CreateMoveWindowStrategy()
{
    // False: the strategy answers HTCAPTION, for a top-level window rather than one hosted in a
    // dialog.
    return boost::make_shared<HtmlMoveWindowStrategy2>(false);
}

boost::shared_ptr<IHtmlViewStrategy> HtmlViewHolder::CreateEmptyStrategy()
{
    // Callers must accept a null strategy from this factory.
    return boost::shared_ptr<IHtmlViewStrategy>();
}

boost::shared_ptr<IHtmlViewStrategy> HtmlViewHolder::CreateWindowPlacementStrategy(const std::wstring& filePath)
{
    return boost::make_shared<HtmlWindowPlacementStrategy>(filePath);
}

boost::shared_ptr<IHtmlViewStrategy> HtmlViewHolder::CreateResizeWindowStrategy()
{
    return boost::make_shared<HtmlResizeWindowStrategy2>();
}

boost::shared_ptr<IHtmlViewStrategy> HtmlViewHolder::CreateRoundRectStrategy(int cornerWidth, int cornerHeight)
{
    return boost::make_shared<HtmlWindowRoundRectStrategy>(cornerWidth, cornerHeight);
}

boost::shared_ptr<IHtmlViewStrategy> HtmlViewHolder::CreateIgnoreExitStrategy()
{
    return boost::make_shared<IgnoreExitStrategy>();
}

boost::shared_ptr<IHtmlLocalizer> HtmlViewHolder::CreateHtmlLocalizer()
{
    return boost::make_shared<HtmlLocalizer>();
}

boost::shared_ptr<ILocalizer> HtmlViewHolder::CreateLocalizer()
{
    return boost::make_shared<Localizer>();
}

} // namespace GuiFramework
