#pragma once

#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace AppFixtures {

// Answers the next popup of the program: a view window other than the main window, on
// whatever thread shows it (the GUI thread or a worker). From the popup's own thread (a
// message hook there) it reads what the popup says and clicks the element through the
// kit's mouse handling, as a user would. One answerer at a time.
class PopupAnswerer {
public:
    PopupAnswerer(HWND mainWindow, const char* selector);
    ~PopupAnswerer();
    PopupAnswerer(const PopupAnswerer&) = delete;
    PopupAnswerer& operator=(const PopupAnswerer&) = delete;

    bool Answered() const { return m_answered; }
    // The text of the popup's "#message" or "#question", as it was shown.
    std::wstring Text() const;
    // The thread that ran the popup.
    DWORD Thread() const { return m_thread; }

    // Called on the popup's thread.
    void Answer(HWND view);

private:
    void Watch();

    HWND m_mainWindow;
    std::string m_selector;
    std::atomic<bool> m_answered{false};
    std::atomic<bool> m_stopping{false};
    std::atomic<HWND> m_view{nullptr};
    std::atomic<DWORD> m_thread{0};
    mutable std::mutex m_lock;
    std::wstring m_text;
    std::thread m_watcher;
};

}  // namespace AppFixtures
