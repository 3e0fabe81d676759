/*
 * Both methods take the same lock, so Cut waits for a running action, and no action starts after
 * Cut.
 */
#include "app/FrameLink.h"

bool FrameLink::With(const std::function<void(MainFrame&)>& action)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_frame)
        return false;
    action(*m_frame);
    return true;
}

void FrameLink::Cut()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_frame = nullptr;
}
