#include "app/RunningWorkers.h"

#include <atomic>
#include <thread>

namespace {

std::atomic<int> running{0};

// Uncounts the worker whatever way its body ends.
struct Uncount {
    ~Uncount() { --running; }
};

}  // namespace

void RunningWorkers::Start(const std::function<void()>& body)
{
    // Counted before the thread exists, so that the program's end never misses it.
    ++running;
    try {
        std::thread([body] {
            const Uncount uncount;
            body();
        }).detach();
    } catch (...) {
        --running;
        throw;
    }
}

int RunningWorkers::Count()
{
    return running.load();
}
