/*
 * Keeps a singly linked FIFO threaded through each task's m_next under one mutex. push appends at
 * the tail and take unlinks the head. run_pending keeps taking until the queue is empty, so a task
 * pushed while another runs is run in the same drain.
 */
#include "gui/wrappers/GuiTaskQueue.h"

#include <memory>

namespace htmlayout {

// Never destroyed: a program's exit handlers may still run the loop's last steps.
gui_task_queue& gui_task_queue::instance()
{
    static auto* queue = new gui_task_queue();
    return *queue;
}

gui_task_queue::~gui_task_queue()
{
    while (gui_task* task = take())
        delete task;
}

void gui_task_queue::push(gui_task* task)
{
    if (!task)
        return;
    std::lock_guard<std::mutex> guard(m_lock);
    // Cleared so that a task pushed again does not carry a stale link.
    task->m_next = nullptr;
    if (m_tail)
        m_tail->m_next = task;
    else
        m_head = task;
    m_tail = task;
}

gui_task* gui_task_queue::take()
{
    std::lock_guard<std::mutex> guard(m_lock);
    gui_task* task = m_head;
    if (task) {
        m_head = task->m_next;
        if (!m_head)
            m_tail = nullptr;
        task->m_next = nullptr;
    }
    return task;
}

void gui_task_queue::run_pending()
{
    while (gui_task* entry = take()) {
        std::unique_ptr<gui_task> task(entry);
        task->exec();
    }
}

} // namespace htmlayout
