#pragma once

// GuiFramework::IGuiLoop: the message loop of the GUI thread, which counts the view
// windows of every thread and ends when none is left.

#include "gui/loop/IGuiTask.h"

#include <boost/shared_ptr.hpp>

namespace GuiFramework {

class IGuiLoop {
public:
    // Runs until the quit message; returns 0.
    virtual int Run() = 0;
    // A view window was created / destroyed (any thread).
    virtual void AddView() = 0;
    virtual void ReleaseView() = 0;
    // Any thread; the task runs on the loop's thread while view windows exist.
    virtual void PostTask(const boost::shared_ptr<IGuiTask>& task) = 0;

protected:
    IGuiLoop() = default;
    ~IGuiLoop() = default;
};

} // namespace GuiFramework
