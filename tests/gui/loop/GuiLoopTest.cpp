// GuiFramework::HtmlGuiLoop and the kit's GUI task queue on a real message queue.

#include "gui/loop/HtmlGuiLoop.h"
#include "gui/wrappers/GuiTaskQueue.h"

#include <boost/make_shared.hpp>
#include <boost/weak_ptr.hpp>
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace GuiFramework;

namespace {

// Counts the test messages dispatched to it.
int g_dispatched = 0;
// A message in the WM_USER range, used only by these tests. CountingProc counts it and passes
// every message on to DefWindowProcW.
const UINT TestMessage = WM_USER + 10;

LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == TestMessage)
        ++g_dispatched;
    return DefWindowProcW(window, message, wParam, lParam);
}

// Each test gets a loop and a message-only window on the test thread. Test messages are posted to
// that window, so they land in the queue that loop.Run reads.
struct LoopTest : ::testing::Test {
    HtmlGuiLoop loop;
    HWND window = nullptr;

    LoopTest()
    {
        // g_dispatched is global, so each test resets it.
        g_dispatched = 0;
        WNDCLASSW wc = {};
        wc.lpfnWndProc = CountingProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"GuiTestCountingWindow";
        // The return value is ignored: after the first test the class is already registered for
        // the process, and the window can still be created from it.
        RegisterClassW(&wc);
        window = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    }
    ~LoopTest() override { DestroyWindow(window); }

    void Post(int count)
    {
        for (int i = 0; i < count; ++i)
            PostMessageW(window, TestMessage, 0, 0);
    }

    // Runs the loop; a loop that has not ended after a long time is ended by a WM_QUIT
    // from outside, and the test fails (a guard against hanging, not a speed check).
    int RunGuarded()
    {
        // The thread id is taken on the test thread so the guard can post WM_QUIT to the queue Run
        // reads.
        const DWORD thread = GetCurrentThreadId();
        std::mutex lock;
        std::condition_variable ended;
        bool done = false;
        bool fired = false;
        std::thread guard([&] {
            std::unique_lock<std::mutex> hold(lock);
            // wait_for with a predicate returns false only if 20 seconds pass while done is still
            // false. In that case the guard sets fired and posts WM_QUIT to end Run.
            if (!ended.wait_for(hold, std::chrono::seconds(20), [&] { return done; })) {
                fired = true;
                PostThreadMessageW(thread, WM_QUIT, 0, 0);
            }
        });
        const int result = loop.Run();
        {
            std::lock_guard<std::mutex> hold(lock);
            // done is set under the lock, so the guard either sees it before waiting or is woken
            // by notify_all; a wake-up is never missed.
            done = true;
        }
        ended.notify_all();
        guard.join();
        EXPECT_FALSE(fired) << "the loop did not end by itself";
        return result;
    }
};

// Adapts any callable to IGuiTask, so each test states what its task records.
class RecordingTask : public IGuiTask {
public:
    RecordingTask(std::function<void()> work) : m_work(work) {}
    virtual ~RecordingTask() = default;
    void Run() override { m_work(); }

private:
    std::function<void()> m_work;
};

boost::shared_ptr<IGuiTask> Task(std::function<void()> work)
{
    return boost::make_shared<RecordingTask>(work);
}

// Without a view, Run ends after the first message is dispatched and returns 0.
TEST_F(LoopTest, WithNoViewWindowRunQuitsAfterTheFirstMessage)
{
    Post(1);
    EXPECT_EQ(0, RunGuarded());
    EXPECT_EQ(1, g_dispatched);
}

TEST_F(LoopTest, AQuitMessageEndsRunWhileViewsExistAndItsCodeIsNotPassedOn)
{
    loop.AddView();
    Post(2);
    // WM_QUIT from PostQuitMessage is retrieved only after the posted messages, so both are
    // dispatched first. Run still returns 0, not the code 5.
    PostQuitMessage(5);
    EXPECT_EQ(0, RunGuarded());
    EXPECT_EQ(2, g_dispatched);
}

// In the first run, no view exists, so the one message is dispatched, the three tasks stay queued,
// and the null task is refused. In the second run, the tasks run after messages 2, 3 and 4. The
// third task releases the view, so message 5 ends Run.
TEST_F(LoopTest, TasksWaitWhileNoViewExistsThenRunOnePerMessageInOrder)
{
    std::vector<int> seenAt;   // messages dispatched when each task ran
    loop.PostTask(Task([&] { seenAt.push_back(g_dispatched); }));
    loop.PostTask(Task([&] { seenAt.push_back(g_dispatched); }));
    loop.PostTask(Task([&] {
        seenAt.push_back(g_dispatched);
        loop.ReleaseView();
    }));
    loop.PostTask(boost::shared_ptr<IGuiTask>());   // refused
    Post(1);
    RunGuarded();
    EXPECT_TRUE(seenAt.empty());

    loop.AddView();
    Post(4);
    RunGuarded();
    // One task after each of the next three messages (the first run dispatched one).
    EXPECT_EQ((std::vector<int>{2, 3, 4}), seenAt);
    EXPECT_EQ(5, g_dispatched);
}

TEST_F(LoopTest, ATaskThatThrowsDoesNotEndTheLoop)
{
    bool after = false;
    loop.AddView();
    // The throwing task runs after the first message, and the loop carries on. The second task
    // runs after the next message, releases the view, and the third message ends Run.
    loop.PostTask(Task([] { throw std::runtime_error("task failure"); }));
    loop.PostTask(Task([&] {
        after = true;
        loop.ReleaseView();
    }));
    Post(3);
    EXPECT_EQ(0, RunGuarded());
    EXPECT_TRUE(after);
}

// After the reset, the task's captured copy holds the only reference to the int. The int expires
// only when the loop is destroyed, which shows that the queued task is kept until then and never
// run.
TEST(HtmlGuiLoop, TasksStillPostedAreReleasedUnrunWithTheLoop)
{
    auto watched = boost::make_shared<int>(0);
    boost::weak_ptr<int> watch = watched;
    bool ran = false;
    {
        HtmlGuiLoop loop;
        loop.PostTask(Task([watched, &ran] { ran = true; }));
        watched.reset();
        EXPECT_FALSE(watch.expired());
    }
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(ran);
}

// Two threads each add 20000 views, then two threads each release 20000. The count returns to 0
// only if no update is lost; otherwise the task would run after the message and the loop would
// keep waiting until the guard ends it.
TEST_F(LoopTest, ViewsAreCountedFromTwoThreadsAtOnce)
{
    const int each = 20000;
    auto add = [&] {
        for (int i = 0; i < each; ++i)
            loop.AddView();
    };
    auto release = [&] {
        for (int i = 0; i < each; ++i)
            loop.ReleaseView();
    };
    std::thread a(add), b(add);
    a.join();
    b.join();
    std::thread c(release), d(release);
    c.join();
    d.join();
    // Exactly 0 again: the first message ends the loop and no task runs.
    bool ran = false;
    loop.PostTask(Task([&] { ran = true; }));
    Post(1);
    RunGuarded();
    EXPECT_FALSE(ran);
}

// Entries of the kit's queue note when they run and when they go.
struct KitEntryLog {
    // ran pairs each entry's id with g_dispatched at the moment exec ran. deleted records ids in
    // destructor order.
    std::vector<std::pair<int, int>> ran;   // (entry, messages dispatched then)
    std::vector<int> deleted;
};

class KitEntry : public htmlayout::gui_task {
public:
    KitEntry(int id, KitEntryLog& log, bool throwing = false) : m_id(id), m_log(log), m_throwing(throwing) {}
    // Recording in the destructor shows when the queue deletes an entry, including one whose exec
    // threw.
    ~KitEntry() override { m_log.deleted.push_back(m_id); }
    void exec() override
    {
        m_log.ran.emplace_back(m_id, g_dispatched);
        if (m_throwing)
            throw std::runtime_error("entry failure");
    }

private:
    int m_id;
    KitEntryLog& m_log;
    bool m_throwing;
};

TEST_F(LoopTest, TheKitsQueueIsDrainedBeforeEachMessageIsDispatched)
{
    KitEntryLog log;
    // instance() returns one queue shared by the whole test process, so entries pushed here are
    // still waiting until the loop drains them.
    htmlayout::gui_task_queue& queue = htmlayout::gui_task_queue::instance();
    queue.push(new KitEntry(1, log));
    queue.push(new KitEntry(2, log, true));
    queue.push(new KitEntry(3, log));
    Post(1);
    RunGuarded();
    ASSERT_EQ(3u, log.ran.size());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(i + 1, log.ran[static_cast<std::size_t>(i)].first);
        // A value of 0 means each entry ran before the posted message was dispatched.
        EXPECT_EQ(0, log.ran[static_cast<std::size_t>(i)].second);   // before the message
    }
    EXPECT_EQ((std::vector<int>{1, 2, 3}), log.deleted);

    // Entries pushed from another thread wait for the next message.
    std::thread([&] { queue.push(new KitEntry(4, log)); }).join();
    // The push from the other thread has finished before this message is posted.
    Post(1);
    RunGuarded();
    ASSERT_EQ(4u, log.ran.size());
    EXPECT_EQ(4, log.ran[3].first);
    // Entry 4 runs while g_dispatched still holds the 1 left by the first run, so it runs before
    // the second message.
    EXPECT_EQ(1, log.ran[3].second);
}

} // namespace
