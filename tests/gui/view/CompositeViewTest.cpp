// GuiFramework::HtmlCompositeView: other views' windows hosted in widgets of the page.

#include "gui/view/HtmlCompositeView.h"
#include "gui/wrappers/Jquery.h"

#include "fixtures/gui/FixtureContext.h"
#include "fixtures/gui/MessagePump.h"
#include "fixtures/gui/PageGeometry.h"

#include <boost/make_shared.hpp>
#include <boost/weak_ptr.hpp>
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <thread>

using namespace GuiFramework;
using namespace GuiFixtures;

namespace {

// Records the thread that ran OnShow and counts OnHide calls, so tests can tell when and where the
// composite called them.
class ChildView : public HtmlView {
public:
    explicit ChildView(const ViewContext& context)
        : HtmlView(L"child.htm", context)
    {
    }
    DWORD shownOn = 0;
    int hidden = 0;
    void OnShow() override { shownOn = GetCurrentThreadId(); }
    void OnHide() override { ++hidden; }
};

// The composite is shown before each test, so the kit lays out its page.
struct CompositeTest : ::testing::Test {
    KitSession kit;
    ViewContext context = MakeContext();
    HtmlCompositeView composite{L"owner.htm", context};

    CompositeTest() { composite.Show(); }

    // The guid attribute of the first element the selector matches, or "" when nothing matches or
    // the attribute is absent.
    std::wstring Guid(const char* selector)
    {
        const jquery::element_list found = composite.select(selector);
        const wchar_t* guid = found.empty() ? nullptr : found[0].get_attribute("guid");
        return guid ? guid : L"";
    }
    // The widget the kit has at the child window's place.
    std::wstring GuidAt(HWND child)
    {
        RECT r = {};
        GetWindowRect(child, &r);
        POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ScreenToClient(composite.GetHwnd(), &centre);
        HtmlKit::HElement found = nullptr;
        HtmlKit::FindElementAt(composite.GetHwnd(), centre, &found);
        const htmlayout::dom::element widget(found);
        const wchar_t* guid = widget.is_valid() ? widget.get_attribute("guid") : nullptr;
        return guid ? guid : L"";
    }
};

// AddView makes the child window a child of the composite with a fixed style. It puts one widget
// only in the frame holder with the given number, and the widget's guid is a lowercase version-4
// UUID with a "uuid-" prefix.
TEST_F(CompositeTest, AddViewPutsACollapsedWidgetWithAUuidIntoTheFrameHolder)
{
    auto child = boost::make_shared<ChildView>(context);
    composite.AddView(2, child);
    EXPECT_EQ(composite.GetHwnd(), GetParent(child->GetHwnd()));
    EXPECT_EQ(static_cast<LONG>(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN),
              GetWindowLongW(child->GetHwnd(), GWL_STYLE));
    ASSERT_EQ(1u, composite.select("#frame-holder-2 widget").size());
    EXPECT_TRUE(composite.select("#frame-holder-1 widget").empty());
    const std::wstring guid = Guid("#frame-holder-2 widget");
    EXPECT_TRUE(std::regex_match(guid, std::wregex(L"uuid-[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << guid;
    HtmlKit::UpdateWindow(composite.GetHwnd());
    // Even with WS_VISIBLE in its style, the child stays invisible after the kit updates, because
    // its widget is collapsed.
    EXPECT_FALSE(IsWindowVisible(child->GetHwnd()));   // collapsed until ShowView
}

// Two views in one holder get two widgets with different guids. OnCreateControl maps each widget
// handle to the window of the view it was made for.
TEST_F(CompositeTest, EachWidgetGetsItsOwnViewsWindow)
{
    auto first = boost::make_shared<ChildView>(context);
    auto second = boost::make_shared<ChildView>(context);
    composite.AddView(1, first);
    composite.AddView(1, second);
    const jquery::element_list widgets = composite.select("#frame-holder-1 widget");
    ASSERT_EQ(2u, widgets.size());
    EXPECT_NE(std::wstring(widgets[0].get_attribute("guid")), std::wstring(widgets[1].get_attribute("guid")));

    for (std::size_t i = 0; i < 2; ++i) {
        HtmlKit::CreateControlRecord record = {};
        record.element = widgets[i].handle();
        composite.OnCreateControl(&record);
        EXPECT_EQ((i == 0 ? first : second)->GetHwnd(), record.controlWindow);
    }
    // Through the kit: shown, each child window stands over its own widget.
    composite.ShowView(first);
    composite.ShowView(second);
    HtmlKit::UpdateWindow(composite.GetHwnd());
    ASSERT_TRUE(IsWindowVisible(first->GetHwnd()));
    ASSERT_TRUE(IsWindowVisible(second->GetHwnd()));
    EXPECT_EQ(std::wstring(widgets[0].get_attribute("guid")), GuidAt(first->GetHwnd()));
    EXPECT_EQ(std::wstring(widgets[1].get_attribute("guid")), GuidAt(second->GetHwnd()));

    composite.HideView(first);
    HtmlKit::UpdateWindow(composite.GetHwnd());
    EXPECT_FALSE(IsWindowVisible(first->GetHwnd()));
    EXPECT_EQ(1, first->hidden);
}

// ShowView and HideView called from another thread run nothing there. OnShow runs only once the
// window's thread pumps messages, and then on that thread.
TEST_F(CompositeTest, ShowAndHideFromAWorkerThreadGoThroughTheInvoker)
{
    auto child = boost::make_shared<ChildView>(context);
    composite.AddView(1, child);
    ASSERT_TRUE(composite.IsWindowThread());
    std::thread([&] { composite.ShowView(child); }).join();
    HtmlKit::UpdateWindow(composite.GetHwnd());
    EXPECT_FALSE(IsWindowVisible(child->GetHwnd()));   // not before the window's thread runs it
    EXPECT_EQ(0u, child->shownOn);
    EXPECT_TRUE(PumpUntil([&] { return child->shownOn != 0; }));
    HtmlKit::UpdateWindow(composite.GetHwnd());
    EXPECT_EQ(GetCurrentThreadId(), child->shownOn);
    EXPECT_TRUE(IsWindowVisible(child->GetHwnd()));

    std::thread([&] { composite.HideView(child); }).join();
    EXPECT_TRUE(PumpUntil([&] { return child->hidden == 1; }));
    HtmlKit::UpdateWindow(composite.GetHwnd());
    EXPECT_FALSE(IsWindowVisible(child->GetHwnd()));
}

// A record naming a window that no removed view owns returns 0. After RemoveView the widget is
// gone at once, but the composite keeps the view alive until the kit destroys the control during
// the update, which also destroys the child window.
TEST_F(CompositeTest, ARemovedViewIsForgottenWhenTheKitDestroysItsControl)
{
    auto child = boost::make_shared<ChildView>(context);
    boost::weak_ptr<ChildView> watch = child;
    const HWND childWindow = child->GetHwnd();
    composite.AddView(1, child);
    composite.ShowView(child);
    HtmlKit::UpdateWindow(composite.GetHwnd());

    // A destroy-control notification for a window no removed view owns changes nothing.
    HtmlKit::DestroyControlRecord stranger = {};
    stranger.controlWindow = composite.GetHwnd();
    EXPECT_EQ(0, composite.OnDestroyControl(&stranger));

    composite.RemoveView(child);
    EXPECT_TRUE(composite.select("widget").empty());
    child.reset();
    EXPECT_FALSE(watch.expired());   // kept until the kit gives the control back
    HtmlKit::UpdateWindow(composite.GetHwnd());
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(IsWindow(childWindow));
}

// A view never added still gets OnShow and OnHide from ShowView and HideView, but the page gains
// no widget.
TEST_F(CompositeTest, AViewNeverAddedChangesNothingOnThePage)
{
    auto stranger = boost::make_shared<ChildView>(context);
    composite.ShowView(stranger);
    composite.HideView(stranger);
    EXPECT_TRUE(composite.select("widget").empty());
    EXPECT_NE(0u, stranger->shownOn);
    EXPECT_EQ(1, stranger->hidden);
}

} // namespace
