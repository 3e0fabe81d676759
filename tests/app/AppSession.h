#pragma once

#include "app/MainFrame.h"

#include <windows.h>

#include <string>
#include <vector>

namespace AppFixtures {

// The program's holder and main window in the test process, made as wWinMain makes
// them (instance, Init: kit, loop, the pages from this program's resources, the main
// window shown). The holder lives until the process ends, so a test makes one session.
class AppSession {
public:
    AppSession();
    // Waits for the workers still running: the holder goes with the process's exit
    // handlers, which must not run under a worker.
    ~AppSession();
    AppSession(const AppSession&) = delete;
    AppSession& operator=(const AppSession&) = delete;

    MainFrame& Frame() const;
    HWND Window() const;
    bool WindowExists() const;

    // A click on the element through the kit's mouse handling, then the messages it
    // leads to (a popup's modal loop included) until the click's handling is done.
    void Click(const char* selector);
    // Runs the window's messages until the worker's completion has come back: the
    // search or removal buttons and the product choice are enabled again (false when
    // that does not happen within the time).
    bool WaitForCompletion(DWORD milliseconds = 180000);
    // Runs the window's messages until the window is gone.
    bool WaitForClose(DWORD milliseconds = 60000);

    std::wstring State() const;
    bool IsDisabled(const char* selector) const;
    // The text of every element matching the selector, in document order.
    std::vector<std::wstring> Texts(const char* selector) const;
};

}  // namespace AppFixtures
