// HtmlEventHandler, HtmlNotificationHandler and the named behaviors: every event group and
// notification code reaches its operation, and nothing thrown reaches the kit.

#include "gui/view/HtmlEventHandler.h"
#include "gui/view/HtmlNotificationHandler.h"
#include "gui/view/HtmlView.h"
#include "gui/wrappers/Behavior.h"

#include "fixtures/gui/FixtureContext.h"
#include "fixtures/gui/MemoryStorage.h"
#include "fixtures/gui/MessagePump.h"
#include "fixtures/gui/PageGeometry.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace GuiFramework;
using namespace GuiFixtures;

namespace {

// Every operation notes its name and answers 7 (9 for notifications), or throws.
struct Recorder : HtmlEventHandler<Recorder>, HtmlNotificationHandler<Recorder> {
    // The last operation name noted; empty when nothing was called.
    std::string called;
    // throwStd makes Note throw a std::runtime_error and throwOther an int, to cover both kinds of
    // exception.
    bool throwStd = false;
    bool throwOther = false;

    // Records the name before throwing, so the name is kept even when the call then throws;
    // otherwise answers 7.
    BOOL Note(const char* name)
    {
        called = name;
        if (throwStd)
            throw std::runtime_error("handler failure");
        if (throwOther)
            throw 42;
        return 7;
    }
    // Attach and detach return nothing, so the answer the test sees for them (1 in the table) is
    // ElementProc's own.
    void OnDetached(HtmlKit::HElement) override { Note("OnDetached"); }
    void OnAttached(HtmlKit::HElement) override { Note("OnAttached"); }
    BOOL OnMouse(HtmlKit::HElement, HtmlKit::MouseParams*) override { return Note("OnMouse"); }
    BOOL OnKey(HtmlKit::HElement, HtmlKit::KeyParams*) override { return Note("OnKey"); }
    BOOL OnFocus(HtmlKit::HElement, HtmlKit::FocusParams*) override { return Note("OnFocus"); }
    BOOL OnTimer(HtmlKit::HElement, HtmlKit::TimerParams*) override { return Note("OnTimer"); }
    void OnSize(HtmlKit::HElement) override { Note("OnSize"); }
    BOOL OnScroll(HtmlKit::HElement, HtmlKit::ScrollParams*) override { return Note("OnScroll"); }
    BOOL OnDraw(HtmlKit::HElement, HtmlKit::DrawParams*) override { return Note("OnDraw"); }
    BOOL OnMethodCall(HtmlKit::HElement, HtmlKit::MethodParams*) override { return Note("OnMethodCall"); }
    BOOL OnScriptCall(HtmlKit::HElement, HtmlKit::ScriptCallParams*) override { return Note("OnScriptCall"); }
    BOOL OnBehaviorEvent(HtmlKit::HElement, HtmlKit::BehaviorEventParams*) override { return Note("OnBehaviorEvent"); }
    BOOL OnDataArrived(HtmlKit::HElement, HtmlKit::DataArrivedParams*) override { return Note("OnDataArrived"); }
    BOOL OnGesture(HtmlKit::HElement, HtmlKit::GestureParams*) override { return Note("OnGesture"); }
    BOOL OnExchange(HtmlKit::HElement, HtmlKit::ExchangeParams*) override { return Note("OnExchange"); }

    // Notifications answer Note's 7 plus 2, that is 9, so they are told apart from element events.
    LRESULT OnCreateControl(HtmlKit::CreateControlRecord*) override { return Note("OnCreateControl") + 2; }
    LRESULT OnControlCreated(HtmlKit::CreateControlRecord*) override { return Note("OnControlCreated") + 2; }
    LRESULT OnDestroyControl(HtmlKit::DestroyControlRecord*) override { return Note("OnDestroyControl") + 2; }
    LRESULT OnLoadData(HtmlKit::LoadDataRecord*) override { return Note("OnLoadData") + 2; }
    LRESULT OnDataLoaded(HtmlKit::DataLoadedRecord*) override { return Note("OnDataLoaded") + 2; }
    LRESULT OnDocumentComplete() override { return Note("OnDocumentComplete") + 2; }
    LRESULT OnDocumentLoaded() override { return Note("OnDocumentLoaded") + 2; }
    LRESULT OnAttachBehavior(HtmlKit::AttachBehaviorRecord*) override { return Note("OnAttachBehavior") + 2; }
    LRESULT OnDialogCreated(NMHDR*) override { return Note("OnDialogCreated") + 2; }
    LRESULT OnDialogCloseRequest(HtmlKit::DialogCloseRecord*) override { return Note("OnDialogCloseRequest") + 2; }
};

// Room for any parameter record; its first field is the command or method id.
struct Parameters {
    // 256 zeroed bytes, 8-aligned, large enough for any record the tests pass; only the first UINT
    // is set.
    alignas(8) unsigned char bytes[256] = {};
    explicit Parameters(UINT first) { *reinterpret_cast<UINT*>(bytes) = first; }
};

// group is the event group bits, first the id written into the parameters, operation the expected
// Recorder name (empty for none), result the expected answer.
struct EventCase {
    UINT group;
    UINT first;
    const char* operation;
    BOOL result;
};

// Group 0 with id 0 or 1 reaches detach or attach and is answered 1, as is id 2, which reaches
// nothing; the size group answers 0 although OnSize is called; in group 0x200, id 255 goes to
// OnScriptCall and id 3 to OnMethodCall; 0x400 and 0x4000 reach nothing and answer 0.
const EventCase EventCases[] = {
    {0x0, 0, "OnDetached", 1},
    {0x0, 1, "OnAttached", 1},
    {0x0, 2, "", 1},
    {0x1, 3, "OnMouse", 7},
    {0x2, 0, "OnKey", 7},
    {0x4, 1, "OnFocus", 7},
    {0x8, 0, "OnScroll", 7},
    {0x10, 5, "OnTimer", 7},
    {0x20, 0, "OnSize", 0},
    {0x40, 0, "OnDraw", 7},
    {0x80, 0, "OnDataArrived", 7},
    {0x100, 0, "OnBehaviorEvent", 7},
    {0x200, 255, "OnScriptCall", 7},
    {0x200, 3, "OnMethodCall", 7},
    {0x1000, 0, "OnExchange", 7},
    {0x2000, 0, "OnGesture", 7},
    {0x400, 0, "", 0},
    {0x4000, 0, "", 0},
};

TEST(EventRouting, EveryGroupReachesItsOperation)
{
    for (const EventCase& c : EventCases) {
        Recorder recorder;
        Parameters parameters(c.first);
        // Each case builds a fresh Recorder, so called shows only this call.
        EXPECT_EQ(c.result, HtmlEventHandler<Recorder>::ElementProc(&recorder, nullptr, c.group, parameters.bytes))
            << std::hex << c.group << " " << c.first;
        EXPECT_EQ(c.operation, recorder.called) << std::hex << c.group << " " << c.first;
    }
    Parameters parameters(0);
    // A null handler is answered 0 with no call made.
    EXPECT_EQ(0, HtmlEventHandler<Recorder>::ElementProc(nullptr, nullptr, 0x100, parameters.bytes));
}

// Every case that reaches an operation is answered 0 when it throws, whether with a std::exception
// or an int, including attach and detach, which answer 1 when they do not throw.
TEST(EventRouting, WhatAnOperationThrowsIsAnsweredZero)
{
    for (bool standard : {true, false})
        for (const EventCase& c : EventCases) {
            // Cases that reach no operation cannot throw and are skipped.
            if (!*c.operation)
                continue;
            Recorder recorder;
            (standard ? recorder.throwStd : recorder.throwOther) = true;
            Parameters parameters(c.first);
            EXPECT_EQ(0, HtmlEventHandler<Recorder>::ElementProc(&recorder, nullptr, c.group, parameters.bytes))
                << std::hex << c.group << " " << c.first;
        }
}

// Each code is tried twice: answered 9 when it reaches an operation without throwing, otherwise 0,
// with the name recorded in both runs; 2821, 2824, 2827 and 0 reach nothing.
TEST(NotificationRouting, EveryCodeReachesItsOperation)
{
    struct Case {
        UINT code;
        const char* operation;
    };
    const Case cases[] = {
        {2816, "OnCreateControl"},   {2817, "OnLoadData"},         {2818, "OnControlCreated"},
        {2819, "OnDataLoaded"},      {2820, "OnDocumentComplete"}, {2821, ""},
        {2822, "OnDestroyControl"},  {2823, "OnAttachBehavior"},   {2824, ""},
        {2825, "OnDialogCloseRequest"}, {2826, "OnDocumentLoaded"}, {2827, ""},
        {2831, "OnDialogCreated"},   {0, ""},
    };
    for (const Case& c : cases)
        for (bool throwing : {false, true}) {
            Recorder recorder;
            recorder.throwStd = throwing;
            // One zeroed record of the largest type serves every code, since only header.code is
            // set.
            HtmlKit::CreateControlRecord record = {};   // the largest record the tests need
            record.header.code = c.code;
            const LRESULT expected = *c.operation && !throwing ? 9 : 0;
            EXPECT_EQ(expected, HtmlNotificationHandler<Recorder>::NotifyProc(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&record), &recorder))
                << c.code;
            EXPECT_EQ(c.operation, recorder.called) << c.code;
        }
    HtmlKit::CreateControlRecord record = {};
    record.header.code = 2816;
    // With no handler even a routed code is answered 0.
    EXPECT_EQ(0, HtmlNotificationHandler<Recorder>::NotifyProc(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&record), nullptr));
}

// A named behavior for the tests: each element gets the behavior itself; it notes calls.
class FixtureBehavior : public htmlayout::behavior {
public:
    // Once constructed, the behavior is found by lookup under fixture-behavior and handles the
    // mouse and behavior-event groups.
    FixtureBehavior()
        : behavior(HtmlKit::GroupMouse | HtmlKit::GroupBehaviorEvent, "fixture-behavior")
    {
    }
    // The last operation noted and how many times attach ran, for the routing and page tests.
    std::string called;
    int attachedCount = 0;
    bool throwing = false;

    // Like Recorder's Note but answers 5, so behavior routing is told apart from view routing.
    BOOL Note(const char* name)
    {
        called = name;
        if (throwing)
            throw std::runtime_error("behavior failure");
        return 5;
    }
    void detached(HtmlKit::HElement) override { Note("detached"); }
    void attached(HtmlKit::HElement) override
    {
        ++attachedCount;
        Note("attached");
    }
    BOOL handle_mouse(HtmlKit::HElement, HtmlKit::MouseParams&) override { return Note("handle_mouse"); }
    BOOL handle_key(HtmlKit::HElement, HtmlKit::KeyParams&) override { return Note("handle_key"); }
    BOOL handle_focus(HtmlKit::HElement, HtmlKit::FocusParams&) override { return Note("handle_focus"); }
    BOOL handle_timer(HtmlKit::HElement, HtmlKit::TimerParams&) override { return Note("handle_timer"); }
    void handle_size(HtmlKit::HElement) override { Note("handle_size"); }
    BOOL handle_scroll(HtmlKit::HElement, HtmlKit::ScrollParams&) override { return Note("handle_scroll"); }
    BOOL handle_draw(HtmlKit::HElement, HtmlKit::DrawParams&) override { return Note("handle_draw"); }
    BOOL handle_method_call(HtmlKit::HElement, HtmlKit::MethodParams&) override { return Note("handle_method_call"); }
    BOOL handle_script_call(HtmlKit::HElement, HtmlKit::ScriptCallParams&) override { return Note("handle_script_call"); }
    BOOL handle_event(HtmlKit::HElement, HtmlKit::BehaviorEventParams&) override { return Note("handle_event"); }
    BOOL handle_data_arrived(HtmlKit::HElement, HtmlKit::DataArrivedParams&) override { return Note("handle_data_arrived"); }
    BOOL handle_gesture(HtmlKit::HElement, HtmlKit::GestureParams&) override { return Note("handle_gesture"); }
    BOOL handle_exchange(HtmlKit::HElement, HtmlKit::ExchangeParams&) override { return Note("handle_exchange"); }
};

// OnAttachBehavior answers 0 either way; with no behavior of that name it leaves elementProc,
// elementTag and elementEvents as the kit set them, and with one it points them at dispatch, the
// behavior itself and its event groups.
TEST(NamedBehaviors, ConnectFillsTheRecordOnlyForARegisteredName)
{
    HtmlKit::AttachBehaviorRecord record = {};
    const HtmlKit::ElementEventProc kitProc = reinterpret_cast<HtmlKit::ElementEventProc>(0x1234);
    record.behaviorName = "fixture-behavior";
    record.elementProc = kitProc;
    record.elementTag = &record;
    record.elementEvents = 0x77;
    Recorder view;
    // Nothing registered: the record keeps what the kit put there.
    EXPECT_EQ(0, view.HtmlNotificationHandler<Recorder>::OnAttachBehavior(&record));
    EXPECT_EQ(kitProc, record.elementProc);
    EXPECT_EQ(&record, record.elementTag);
    EXPECT_EQ(0x77u, record.elementEvents);

    FixtureBehavior behavior;
    // Lookup matches the whole name exactly: a different case or a prefix finds nothing.
    EXPECT_EQ(nullptr, htmlayout::behavior::lookup("Fixture-Behavior", nullptr));   // byte for byte
    EXPECT_EQ(nullptr, htmlayout::behavior::lookup("fixture", nullptr));
    EXPECT_EQ(&behavior, htmlayout::behavior::lookup("fixture-behavior", nullptr));
    EXPECT_EQ(0, view.HtmlNotificationHandler<Recorder>::OnAttachBehavior(&record));
    EXPECT_EQ(&htmlayout::behavior::dispatch, record.elementProc);
    EXPECT_EQ(static_cast<htmlayout::event_handler*>(&behavior), record.elementTag);
    EXPECT_EQ(static_cast<UINT>(HtmlKit::GroupMouse | HtmlKit::GroupBehaviorEvent), record.elementEvents);
}

// The same group and id table as for views, answered through dispatch with 5 instead of 7; a
// throwing operation and a null handler are each answered 0.
TEST(NamedBehaviors, DispatchRoutesOntoTheHandlersOperations)
{
    const struct {
        UINT group;
        UINT first;
        const char* operation;
        BOOL result;
    } cases[] = {
        {0x0, 0, "detached", 1},         {0x0, 1, "attached", 1},      {0x0, 2, "", 1},
        {0x1, 0, "handle_mouse", 5},     {0x2, 0, "handle_key", 5},    {0x4, 0, "handle_focus", 5},
        {0x10, 0, "handle_timer", 5},    {0x20, 0, "handle_size", 0},  {0x8, 0, "handle_scroll", 5},
        {0x40, 0, "handle_draw", 5},     {0x200, 3, "handle_method_call", 5},
        {0x200, 255, "handle_script_call", 5}, {0x100, 0, "handle_event", 5},
        {0x80, 0, "handle_data_arrived", 5},   {0x2000, 0, "handle_gesture", 5},
        {0x1000, 0, "handle_exchange", 5},     {0x400, 0, "", 0},
    };
    for (const auto& c : cases)
        for (bool throwing : {false, true}) {
            FixtureBehavior behavior;
            behavior.throwing = throwing;
            Parameters parameters(c.first);
            // Throwing changes the answer only where an operation is reached.
            const BOOL expected = throwing && *c.operation ? 0 : c.result;
            EXPECT_EQ(expected, htmlayout::behavior::dispatch(static_cast<htmlayout::event_handler*>(&behavior), nullptr,
                                                              c.group, parameters.bytes))
                << std::hex << c.group << " " << c.first;
            EXPECT_EQ(c.operation, behavior.called) << std::hex << c.group;
        }
    Parameters parameters(0);
    EXPECT_EQ(0, htmlayout::behavior::dispatch(nullptr, nullptr, 0x1, parameters.bytes));
}

// Views on real windows: the kit's own callbacks reach the routers.
class ClickView : public HtmlView {
public:
    using HtmlView::HtmlView;
    int clicks = 0;
    // Counts button clicks, then throws for every behavior event, so the test checks both that
    // clicks arrive and that the throw is absorbed.
    BOOL OnBehaviorEvent(HtmlKit::HElement element, HtmlKit::BehaviorEventParams* params) override
    {
        if (params->cmd == HtmlKit::ButtonClick)
            ++clicks;
        throw std::out_of_range("invalid vector<T> subscript");
    }
};

struct RoutedView : ::testing::Test {
    KitSession kit;
    boost::shared_ptr<MemoryStorage> storage = boost::make_shared<MemoryStorage>();
    ViewContext context = MakeContext(storage);
};

// Two clicks are posted; both must reach the handler although each throws, and the window must
// still exist afterwards.
TEST_F(RoutedView, AThrowingClickHandlerCostsTheKitNothing)
{
    storage->Add(L"page.htm", "<html><body><button id=\"go\" style=\"width: 80px; height: 24px;\">Go</button></body></html>");
    ClickView view(L"page.htm", context);
    view.Show();
    PostClick(view.GetHwnd(), "#go");
    PostClick(view.GetHwnd(), "#go");
    EXPECT_TRUE(PumpUntil([&view] { return view.clicks == 2; }));
    EXPECT_TRUE(IsWindow(view.GetHwnd()));
}

// Only the element naming the registered behavior gets it, so attach runs once and the element
// with an unknown name gets nothing; a mouse move at the element's centre reaches handle_mouse.
TEST_F(RoutedView, AnElementNamingARegisteredBehaviorGetsIt)
{
    FixtureBehavior behavior;
    storage->Add(L"page.htm",
                 "<html><body><div id=\"own\" style=\"behavior: fixture-behavior; width: 100px; height: 40px;\">own</div>"
                 "<div id=\"unknown\" style=\"behavior: nobody-knows; width: 100px; height: 40px;\">x</div></body></html>");
    HtmlView view(L"page.htm", context);
    // Makes the kit update the window, so behaviors are attached before the count is read.
    HtmlKit::UpdateWindow(view.GetHwnd());
    EXPECT_EQ(1, behavior.attachedCount);
    const POINT at = ElementCentre(view.GetHwnd(), "#own");
    SendMessageW(view.GetHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    EXPECT_EQ("handle_mouse", behavior.called);
}

} // namespace
