#pragma once

// GuiFramework::BaseViewHolder: keeps the instance handle (SetInstance comes first).

#include "gui/loop/IViewHolder.h"

namespace GuiFramework {

class BaseViewHolder : public IViewHolder {
public:
    void SetInstance(HINSTANCE instance) override { m_instance = instance; }
    HINSTANCE GetInstance() override { return m_instance; }

protected:
    BaseViewHolder() = default;
    ~BaseViewHolder() = default;

private:
    HINSTANCE m_instance = nullptr;
};

} // namespace GuiFramework
