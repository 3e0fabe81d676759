#pragma once

// GuiFramework::HtmlGuiLoop: the GUI thread's message loop. Before each message it runs
// the kit's queued GUI tasks; after each message it posts the quit message when no view
// window is left, otherwise it runs at most one task posted to it. Nothing thrown by a
// task leaves Run.

#include "gui/loop/IGuiLoop.h"

#include <boost/noncopyable.hpp>
#include <boost/shared_ptr.hpp>

#include <list>
#include <mutex>

namespace GuiFramework {

class HtmlGuiLoop : public IGuiLoop, private boost::noncopyable {
public:
    HtmlGuiLoop() = default;
    // Tasks still posted are released unrun.
    virtual ~HtmlGuiLoop() = default;

    int Run() override;
    void AddView() override;
    void ReleaseView() override;
    void PostTask(const boost::shared_ptr<IGuiTask>& task) override;

private:
    static void RunKitTasks();
    // Whether view windows exist; posts the quit message when none does.
    bool ViewsLeft();
    void RunOneTask();

    int m_viewCount = 0;
    std::recursive_mutex m_countLock;
    std::list<boost::shared_ptr<IGuiTask>> m_tasks;
    std::recursive_mutex m_taskLock;
};

} // namespace GuiFramework
