#pragma once

// GuiFramework::IView: a view as composite views, the modal host and the application see
// it. Views are owned by shared pointers made from their concrete type.

#include <windows.h>

namespace GuiFramework {

class IView {
public:
    virtual void OnShow() = 0;
    virtual void OnHide() = 0;
    // The view's window; null before it exists and after it is destroyed.
    virtual HWND GetHwnd() const = 0;

protected:
    IView() = default;
    IView(const IView&) = default;
    IView& operator=(const IView&) = default;
    ~IView() = default;
};

} // namespace GuiFramework
