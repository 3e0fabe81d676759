#pragma once

// GuiFramework::IViewHolder: the application shell: the module's instance, the GUI loop
// and the start-up of the views.

#include "gui/loop/IGuiLoop.h"

#include <boost/shared_ptr.hpp>

#include <windows.h>

namespace GuiFramework {

class IViewHolder {
public:
    virtual void SetInstance(HINSTANCE instance) = 0;
    virtual HINSTANCE GetInstance() = 0;
    virtual boost::shared_ptr<IGuiLoop> GetGuiLoop() = 0;
    virtual void Init() = 0;

protected:
    IViewHolder() = default;
    ~IViewHolder() = default;
};

} // namespace GuiFramework
