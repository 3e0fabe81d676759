#pragma once

#include <functional>
#include <mutex>

class MainFrame;

// What worker threads and the finder's callbacks hold instead of the main window: the
// window while it lives, nothing after. An action runs under the link's lock, so the
// window is not destroyed while it runs; actions only post to the window's thread.
class FrameLink {
public:
    explicit FrameLink(MainFrame* frame)
        : m_frame(frame)
    {
    }
    FrameLink(const FrameLink&) = delete;
    FrameLink& operator=(const FrameLink&) = delete;

    // Runs the action with the window; false when the window is gone.
    bool With(const std::function<void(MainFrame&)>& action);
    // The window is being destroyed: later actions do nothing.
    void Cut();

private:
    std::mutex m_lock;
    MainFrame* m_frame;
};
