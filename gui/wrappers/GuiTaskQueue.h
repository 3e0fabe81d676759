#pragma once

// htmlayout::gui_task_queue: the process-wide queue of tasks that must run on the GUI
// thread; the GUI loop drains it before it dispatches each message.

#include <mutex>

namespace htmlayout {

class gui_task {
public:
    gui_task() = default;
    gui_task(const gui_task&) = delete;
    gui_task& operator=(const gui_task&) = delete;
    virtual ~gui_task() = default;
    virtual void exec() = 0;

private:
    friend class gui_task_queue;
    gui_task* m_next = nullptr;
};

class gui_task_queue {
public:
    // The one queue, created empty on first use.
    static gui_task_queue& instance();

    // Appends a task; the queue owns it from now on. Any thread.
    void push(gui_task* task);
    // Takes the entries off one by one, each run (exec) and deleted with no lock held.
    // An entry that throws is deleted before the exception leaves.
    void run_pending();

    gui_task_queue(const gui_task_queue&) = delete;
    gui_task_queue& operator=(const gui_task_queue&) = delete;

private:
    gui_task_queue() = default;
    ~gui_task_queue();
    gui_task* take();

    std::mutex m_lock;
    gui_task* m_head = nullptr;
    gui_task* m_tail = nullptr;
};

} // namespace htmlayout
