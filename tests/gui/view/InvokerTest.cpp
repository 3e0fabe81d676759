// Common::Invoker: calls posted from any thread run on the window's thread.

#include "gui/view/HtmlView.h"
#include "gui/view/Invoker.h"

#include "fixtures/gui/FixtureContext.h"
#include "fixtures/gui/MessagePump.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

using namespace GuiFramework;
using namespace GuiFixtures;

namespace {

// An owner whose window comes and goes under the test's control.
struct FakeOwner;

} // namespace

namespace Common {
// Supplies the name prefix for FakeOwner's messages; the test at the end expects the async message
// registered under this prefix followed by ::Invokerasync.
template <>
struct InvokerName<FakeOwner> {
    static const wchar_t* Prefix() { return L"Common::Invoker<struct FakeOwner>"; }
};
} // namespace Common

namespace {

// Derives from the invoker as a view does, but its handle is set and cleared by the test, so
// thread checks can be tried with and without a window.
struct FakeOwner : Common::Invoker<FakeOwner> {
    HWND window = nullptr;
    HWND GetHwnd() const { return window; }
};

struct InvokerTest : ::testing::Test {
    KitSession kit;
    ViewContext context = MakeContext();
};

// Message names are the class's prefix plus ::Invokersync or ::Invokerasync; as they are
// registered by name, every view of the class gets the same two numbers, and the two differ.
TEST_F(InvokerTest, MessageNamesAreTheViewClassesInEveryView)
{
    HtmlView first(L"child.htm", context);
    HtmlView second(L"child.htm", context);
    EXPECT_EQ(RegisterWindowMessageW(L"Common::Invoker<class GuiFramework::HtmlView>::Invokersync"), first.GetSyncMessage());
    EXPECT_EQ(RegisterWindowMessageW(L"Common::Invoker<class GuiFramework::HtmlView>::Invokerasync"), first.GetAsyncMessage());
    EXPECT_EQ(first.GetSyncMessage(), second.GetSyncMessage());
    EXPECT_EQ(first.GetAsyncMessage(), second.GetAsyncMessage());
    EXPECT_NE(first.GetSyncMessage(), first.GetAsyncMessage());
}

TEST_F(InvokerTest, CallsFromTwoThreadsRunOnTheWindowsThreadInEachThreadsOrder)
{
    HtmlView view(L"child.htm", context);
    ASSERT_TRUE(view.IsWindowThread());
    const int perThread = 200;
    // Written only by calls running on the window's thread, which is also where it is read.
    std::vector<std::pair<int, int>> ran;   // (thread, sequence), written on the window's thread only
    std::atomic<int> wrongThread{0};
    const DWORD windowThread = GetCurrentThreadId();
    // Each worker posts 200 calls in sequence; a call counts itself as misplaced if it runs on any
    // thread but the window's.
    auto post = [&](int thread) {
        EXPECT_FALSE(view.IsWindowThread());
        for (int i = 0; i < perThread; ++i)
            view.InvokeAsync([&, thread, i] {
                if (GetCurrentThreadId() != windowThread)
                    ++wrongThread;
                ran.emplace_back(thread, i);
            });
    };
    std::thread a(post, 0);
    std::thread b(post, 1);
    // The window's thread pumps until all 400 have run; the joins and PumpPending afterwards leave
    // nothing queued.
    EXPECT_TRUE(PumpUntil([&] { return ran.size() == 2u * perThread; }));
    a.join();
    b.join();
    PumpPending();
    EXPECT_EQ(0, wrongThread.load());
    ASSERT_EQ(2u * perThread, ran.size());
    // next holds the sequence expected from each thread, so a skip or swap within one thread
    // fails, while interleaving between the two threads is allowed.
    int next[2] = {0, 0};
    for (const auto& call : ran)
        EXPECT_EQ(next[call.first]++, call.second);
}

// Neither a std::exception nor a thrown int stops the queue: the third call still runs.
TEST_F(InvokerTest, ACallThatThrowsStopsThereAndLaterCallsStillRun)
{
    HtmlView view(L"child.htm", context);
    ASSERT_TRUE(view.IsWindowThread());
    bool later = false;
    view.InvokeAsync([] { throw std::runtime_error("posted failure"); });
    view.InvokeAsync([] { throw 7; });
    view.InvokeAsync([&later] { later = true; });
    EXPECT_TRUE(PumpUntil([&later] { return later; }));
}

// After DestroyWindow the call is stored but never run, even when pumped; the lambda's copy of
// bound keeps the int alive until the view is destroyed, and that destruction expires the weak
// pointer.
TEST_F(InvokerTest, ADeadWindowsCallsStayPendingNeverRunAndGoWithTheView)
{
    auto bound = std::make_shared<int>(0);
    std::weak_ptr<int> watch = bound;
    bool ran = false;
    {
        HtmlView view(L"child.htm", context);
        ASSERT_TRUE(view.IsWindowThread());
        DestroyWindow(view.GetHwnd());
        view.InvokeAsync([bound, &ran] { ran = true; });
        bound.reset();
        PumpPending();
        EXPECT_FALSE(ran);
        EXPECT_FALSE(watch.expired());   // still pending
    }
    EXPECT_FALSE(ran);
    EXPECT_TRUE(watch.expired());
}

// The posted message carries the call's key in wParam and the async marker in lParam; once that
// key has run, sending it again, sending an unknown key or running it directly does nothing more.
TEST_F(InvokerTest, AKeyThatIsNotPendingDoesNothing)
{
    HtmlView view(L"child.htm", context);
    ASSERT_TRUE(view.IsWindowThread());
    int runs = 0;
    view.InvokeAsync([&runs] { ++runs; });
    MSG posted = {};
    ASSERT_TRUE(PeekMessageW(&posted, view.GetHwnd(), view.GetAsyncMessage(), view.GetAsyncMessage(), PM_REMOVE));
    EXPECT_EQ(Common::Invoker<HtmlView>::AsyncMarker, posted.lParam);
    DispatchMessageW(&posted);
    EXPECT_EQ(1, runs);
    // The same key again, and a key never given out.
    EXPECT_EQ(0, SendMessageW(view.GetHwnd(), view.GetAsyncMessage(), posted.wParam, posted.lParam));
    EXPECT_EQ(0, SendMessageW(view.GetHwnd(), view.GetAsyncMessage(), 12345, 0));
    view.RunAsync(posted.wParam);
    EXPECT_EQ(1, runs);
}

TEST_F(InvokerTest, ASynchronousCallRunsOnTheWindowsThreadBeforeItReturns)
{
    HtmlView view(L"child.htm", context);
    ASSERT_TRUE(view.IsWindowThread());
    const DWORD windowThread = GetCurrentThreadId();
    DWORD ranOn = 0;
    // On the window's thread InvokeSync runs the call before returning.
    view.InvokeSync([&ranOn] { ranOn = GetCurrentThreadId(); });   // on the window's thread: at once
    EXPECT_EQ(windowThread, ranOn);

    ranOn = 0;
    std::atomic<bool> returned{false};
    DWORD seenWhenReturned = 0;
    // From a worker, InvokeSync blocks until the window's thread has run the call, so ranOn is set
    // when it returns; a throwing call also returns to the worker without the exception leaving
    // that thread.
    std::thread worker([&] {
        view.InvokeSync([&ranOn] { ranOn = GetCurrentThreadId(); });
        seenWhenReturned = ranOn;
        view.InvokeSync([] { throw std::runtime_error("sync failure"); });
        returned = true;
    });
    EXPECT_TRUE(PumpUntil([&returned] { return returned.load(); }));
    worker.join();
    EXPECT_EQ(windowThread, seenWhenReturned);
}

// IsWindowThread is false until there is a window; once asked with one, it answers true on that
// thread and false elsewhere, and keeps answering true after the window is gone.
TEST(InvokerThreadTest, IsWindowThreadBeforeAndAfterTheWindowExists)
{
    FakeOwner owner;
    EXPECT_FALSE(owner.IsWindowThread());   // no window yet: nothing cached
    owner.window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, owner.window);
    EXPECT_TRUE(owner.IsWindowThread());
    bool onOther = true;
    std::thread([&] { onOther = owner.IsWindowThread(); }).join();
    EXPECT_FALSE(onOther);
    // The cache outlives the window.
    DestroyWindow(owner.window);
    owner.window = nullptr;
    EXPECT_TRUE(owner.IsWindowThread());
    EXPECT_EQ(RegisterWindowMessageW(L"Common::Invoker<struct FakeOwner>::Invokerasync"), owner.GetAsyncMessage());
}

} // namespace
