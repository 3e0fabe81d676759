#pragma once

// GuiFramework::IGuiTask: a task posted to the GUI loop.

namespace GuiFramework {

class IGuiTask {
public:
    virtual void Run() = 0;

protected:
    IGuiTask() = default;
    ~IGuiTask() = default;
};

} // namespace GuiFramework
