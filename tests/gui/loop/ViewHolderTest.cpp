// GuiFramework::HtmlViewHolder: the kit's start and stop, the loop, the factories.

#include "gui/loop/HtmlViewHolder.h"
#include "gui/localization/Localizer.h"
#include "gui/strategies/HtmlMoveWindowStrategy2.h"
#include "gui/strategies/HtmlResizeWindowStrategy2.h"
#include "gui/strategies/HtmlWindowPlacementStrategy.h"
#include "gui/strategies/HtmlWindowRoundRectStrategy.h"
#include "gui/strategies/IgnoreExitStrategy.h"
#include "gui/localization/HtmlLocalizer.h"
#include "kit/paint/GdiPlusSession.h"

#include "TempFolder.h"
#include "TestName.h"

#include <boost/weak_ptr.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <typeinfo>

using namespace GuiFramework;

namespace {

// The inner block bounds the holder's lifetime, so after it the weak pointer and the static
// GdiPlusSession::Running flag show whether the loop and the kit session ended along with the
// holder.
TEST(ViewHolder, InitStartsTheKitAndMakesTheLoopWhichGoWithTheHolder)
{
    // A weak_ptr watches the loop without keeping it alive. If anything other than the holder kept
    // a reference, expired() would stay false after the block.
    boost::weak_ptr<IGuiLoop> loop;
    {
        HtmlViewHolder holder;
        holder.SetInstance(GetModuleHandleW(nullptr));
        EXPECT_EQ(GetModuleHandleW(nullptr), holder.GetInstance());
        // Before Init the holder has no loop, and GetGuiLoop yields an empty pointer.
        EXPECT_FALSE(holder.GetGuiLoop());
        holder.Init();
        EXPECT_TRUE(HtmlKit::GdiPlusSession::Running());
        loop = holder.GetGuiLoop();
        ASSERT_FALSE(loop.expired());
        // lock() and a second GetGuiLoop call give the same pointer, so the holder hands out one
        // stored loop rather than a new one on each call.
        EXPECT_EQ(loop.lock(), holder.GetGuiLoop());
        EXPECT_NE(nullptr, dynamic_cast<HtmlGuiLoop*>(holder.GetGuiLoop().get()));
    }
    EXPECT_TRUE(loop.expired());
    EXPECT_FALSE(HtmlKit::GdiPlusSession::Running());
}

// Each factory is called twice. Distinct pointers show that every call makes a new object, and a
// use_count of 1 shows the holder kept no copy of its own.
TEST(ViewHolder, FactoriesMakeANewObjectOnEveryCall)
{
    Fixtures::TempFolder folder(Fixtures::TestName());
    const std::wstring placementFile = folder / L"state\\window.dat";
    HtmlViewHolder holder;
    // The empty-strategy factory yields a null pointer. That is why it is checked here and not in
    // the table below, which asserts that every result is non-null.
    EXPECT_FALSE(holder.CreateEmptyStrategy());

    // name labels failure messages. make wraps one holder call, so all factories run through one
    // loop. type is compared with typeid of the object behind the first result.
    struct Factory {
        const char* name;
        std::function<boost::shared_ptr<IHtmlViewStrategy>()> make;
        const std::type_info& type;
    };
    // Only the placement entry takes an argument, the file path. Making that strategy is what
    // creates the "state" folder checked after the loop.
    const Factory factories[] = {
        {"move", [&] { return holder.CreateMoveWindowStrategy(); }, typeid(HtmlMoveWindowStrategy2)},
        {"placement", [&] { return holder.CreateWindowPlacementStrategy(placementFile); }, typeid(HtmlWindowPlacementStrategy)},
        {"resize", [&] { return holder.CreateResizeWindowStrategy(); }, typeid(HtmlResizeWindowStrategy2)},
        {"round", [&] { return holder.CreateRoundRectStrategy(8, 8); }, typeid(HtmlWindowRoundRectStrategy)},
        {"ignore exit", [&] { return holder.CreateIgnoreExitStrategy(); }, typeid(IgnoreExitStrategy)},
    };
    for (const Factory& factory : factories) {
        const boost::shared_ptr<IHtmlViewStrategy> first = factory.make();
        const boost::shared_ptr<IHtmlViewStrategy> second = factory.make();
        ASSERT_TRUE(first) << factory.name;
        EXPECT_NE(first, second) << factory.name;
        EXPECT_EQ(factory.type, typeid(*first)) << factory.name;
        EXPECT_EQ(1, first.use_count()) << factory.name;   // the holder keeps none
    }
    EXPECT_TRUE(folder.Has(L"state"));   // the placement file's folder was made

    // The localizer factories follow the same rule of a fresh object per call. A new Localizer
    // starts with no storage and no locale.
    const boost::shared_ptr<ILocalizer> localizer = holder.CreateLocalizer();
    EXPECT_NE(localizer, holder.CreateLocalizer());
    EXPECT_NE(nullptr, dynamic_cast<Localizer*>(localizer.get()));
    EXPECT_FALSE(localizer->HasStorage());
    EXPECT_FALSE(localizer->GetLocale());
    const boost::shared_ptr<IHtmlLocalizer> pages = holder.CreateHtmlLocalizer();
    EXPECT_NE(pages, holder.CreateHtmlLocalizer());
    EXPECT_NE(nullptr, dynamic_cast<HtmlLocalizer*>(pages.get()));
}

} // namespace
