/*
 * Implements the GUI thread's loop around GetMessageW, shared view counting and a locked task
 * list. The view count and the task list each have their own lock, so AddView, ReleaseView and
 * PostTask may be called from other threads while Run pumps messages.
 */
#include "gui/loop/HtmlGuiLoop.h"

#include "gui/wrappers/GuiTaskQueue.h"

#include <windows.h>

namespace GuiFramework {

int HtmlGuiLoop::Run()
{
    MSG message;
    // A result of 0 (the quit message) or -1 (an error) ends the loop.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        RunKitTasks();
        TranslateMessage(&message);
        DispatchMessageW(&message);
        // Views must be added before the first message is dispatched, or this check posts the quit
        // message at once.
        if (ViewsLeft())
            RunOneTask();
    }
    return 0;
}

void HtmlGuiLoop::RunKitTasks()
{
    // An entry that throws is already deleted; the rest still run.
    for (;;) {
        // After a throw, the queue is run again until one full pass returns normally.
        try {
            htmlayout::gui_task_queue::instance().run_pending();
            return;
        } catch (...) {
        }
    }
}

bool HtmlGuiLoop::ViewsLeft()
{
    std::lock_guard<std::recursive_mutex> guard(m_countLock);
    if (m_viewCount != 0)
        return true;
    PostQuitMessage(0);
    return false;
}

void HtmlGuiLoop::RunOneTask()
{
    // The task is taken under the lock but run outside it, so a task can post further tasks
    // without holding up other threads.
    boost::shared_ptr<IGuiTask> task;
    {
        std::lock_guard<std::recursive_mutex> guard(m_taskLock);
        if (m_tasks.empty())
            return;
        task = m_tasks.front();
        m_tasks.pop_front();
    }
    try {
        task->Run();
    } catch (...) {
    }
}

void HtmlGuiLoop::AddView()
{
    std::lock_guard<std::recursive_mutex> guard(m_countLock);
    ++m_viewCount;
}

void HtmlGuiLoop::ReleaseView()
{
    std::lock_guard<std::recursive_mutex> guard(m_countLock);
    --m_viewCount;
}

void HtmlGuiLoop::PostTask(const boost::shared_ptr<IGuiTask>& task)
{
    if (!task)
        return;
    std::lock_guard<std::recursive_mutex> guard(m_taskLock);
    m_tasks.push_back(task);
}

} // namespace GuiFramework
