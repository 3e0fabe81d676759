#pragma once

#include <functional>

// The worker threads of the main window that are still running. When the program ends
// while one runs, it ends without destroying anything the worker may be using (the
// finder, the catalogue, the main window).
class RunningWorkers {
public:
    // Starts body on a new detached thread, counted until it returns. Throws what the
    // thread start throws (then nothing is counted).
    static void Start(const std::function<void()>& body);
    static int Count();
};
