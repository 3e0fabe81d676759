// GuiFramework::ViewContext: a plain record whose copies share the loop, storage and localizers.

#include "gui/loop/HtmlGuiLoop.h"
#include "gui/loop/ViewContext.h"
#include "gui/localization/HtmlLocalizer.h"
#include "gui/localization/Localizer.h"
#include "gui/storage/SelfStorage.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

using namespace GuiFramework;

namespace {

// A ViewContext copy shares its shared_ptr fields, so each use_count rises to 2 while the copy
// exists and falls back to 1 afterwards. Handles such as instance and icon are copied as the same
// values.
TEST(ViewContext, CopiesShareTheirPartsAndAssigningOneToItselfKeepsThem)
{
    ViewContext context;
    context.instance = GetModuleHandleW(nullptr);
    context.loop = boost::make_shared<HtmlGuiLoop>();
    context.storage = boost::make_shared<SelfStorage>(context.instance, L"Fixture");
    context.icon = LoadIconW(nullptr, IDI_APPLICATION);
    context.localizer = boost::make_shared<Localizer>();
    context.pageLocalizer = boost::make_shared<HtmlLocalizer>();
    {
        const ViewContext copy = context;
        EXPECT_EQ(context.instance, copy.instance);
        EXPECT_EQ(context.icon, copy.icon);
        EXPECT_EQ(context.loop, copy.loop);
        EXPECT_EQ(2, context.loop.use_count());
        EXPECT_EQ(2, context.storage.use_count());
        EXPECT_EQ(2, context.localizer.use_count());
        EXPECT_EQ(2, context.pageLocalizer.use_count());
    }
    EXPECT_EQ(1, context.loop.use_count());
    ViewContext& same = context;
    // Assigning the context to itself through a reference keeps every field. The counts stay at 1,
    // and the localizer is still set.
    context = same;
    EXPECT_EQ(1, context.loop.use_count());
    EXPECT_EQ(1, context.storage.use_count());
    EXPECT_TRUE(context.localizer);
    // Fields that were never set, such as cursor and smallIcon, stay null.
    EXPECT_EQ(nullptr, context.cursor);
    EXPECT_EQ(nullptr, context.smallIcon);
}

} // namespace
