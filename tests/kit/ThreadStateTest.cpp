// Pages of threads that end: each thread's measuring state is its own and goes with it.

#include "KitPage.h"

#include "kit/Kit.h"
#include "kit/paint/ThreadState.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace {

// Counts live instances, so the test can see when a thread's state object is destroyed.
struct Counted {
    static std::atomic<int> alive;
    Counted() { ++alive; }
    ~Counted() { --alive; }
    int value = 0;
};
std::atomic<int> Counted::alive{0};

TEST(ThreadState, EachThreadHasItsOwnWhichGoesWithTheThread)
{
    HtmlKit::ThreadState<Counted>::Get().value = 1;
    int seen = -1;
    std::thread([&seen] {
        seen = HtmlKit::ThreadState<Counted>::Get().value;
        HtmlKit::ThreadState<Counted>::Get().value = 2;
    }).join();
    // The new thread gets a fresh default instance with value 0, and its write of 2 does not reach
    // the main thread's instance.
    EXPECT_EQ(0, seen);
    EXPECT_EQ(1, HtmlKit::ThreadState<Counted>::Get().value);
    EXPECT_EQ(1, Counted::alive.load());   // the thread's state was deleted when it ended
}

TEST(ThreadState, PagesLaidOutOnThreadsThatEndLeaveTheProcessSound)
{
    HtmlKit::Startup(GetModuleHandleW(nullptr), true);
    const std::string html =
        "<html><body><p style=\"width: 120px; overflow-x: hidden; white-space: nowrap; text-overflow: ellipsis;\">"
        "A line long enough to be cut with an ellipsis at the end</p><p>Some words to measure</p></body></html>";
    // Twenty threads each load, lay out and render a page that includes an ellipsis line, and then
    // end. The page on the main thread afterwards must still load and give pixels.
    for (int round = 0; round < 20; ++round)
        std::thread([&html] {
            KitTest::KitPage page(300, 200);
            page.Load(html);
            page.Render();
        }).join();
    KitTest::KitPage page(300, 200);
    EXPECT_EQ(HtmlKit::StatusOk, page.Load(html));
    EXPECT_FALSE(page.Render().pixels.empty());
    HtmlKit::Startup(GetModuleHandleW(nullptr), false);
}

} // namespace
