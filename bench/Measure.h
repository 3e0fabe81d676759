#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Bench {

// One timed operation: prepare (not timed) makes its input, run is timed, and
// check (not timed) throws std::runtime_error when run did not do its job.
struct Operation {
    std::string name;
    std::function<void()> prepare;
    std::function<void()> run;
    std::function<void()> check;
};

// Ours against theirs on the same input, each timed runs times; optionally also the
// floor: the same work done with the fewest system calls, as a yardstick.
struct Comparison {
    std::string title;
    Operation ours;
    Operation theirs;
    double target;   // the highest acceptable ratio ours / theirs
    Operation floor = Operation();  // run empty: no floor
};

struct ComparisonResult {
    std::string title;
    double oursMs;    // median
    double theirsMs;  // median
    double target;
    double floorMs;   // median; 0 without a floor
    double Ratio() const { return oursMs / theirsMs; }
    bool WithinTarget() const { return Ratio() <= target; }
    bool HasFloor() const { return floorMs > 0; }
    double FloorRatio() const { return oursMs / floorMs; }
};

double MedianMs(const Operation& operation, unsigned runs);

// Ours, theirs and the floor alternate so that drift in the machine hits all alike.
ComparisonResult Compare(const Comparison& comparison, unsigned runs);

// Runs a command line to its end; returns its exit code. Throws when it cannot start.
unsigned long RunCommand(const std::wstring& commandLine);

// The system folder's cmd.exe, quoted, followed by " /c " and command.
std::wstring CmdLine(const std::wstring& command);

}  // namespace Bench
