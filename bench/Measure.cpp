/*
 * Times benchmark operations with the performance counter and reduces repeated runs to medians.
 * TimeOnce runs an operation's untimed prepare, its timed run, then its untimed check. An
 * exception from any of them propagates out of MedianMs or Compare. RunCommand and CmdLine start
 * cmd.exe child processes for the Windows-tool sides.
 */
#include "Measure.h"

#include "system/UniqueHandle.h"

#include <windows.h>

#include <algorithm>
#include <stdexcept>

namespace Bench {

namespace {

double NowMs()
{
    // Read once, on the first call.
    static const double frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart);
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) * 1000.0 / frequency;
}

double TimeOnce(const Operation& operation)
{
    if (operation.prepare)
        operation.prepare();
    const double start = NowMs();
    operation.run();
    const double elapsed = NowMs() - start;
    if (operation.check)
        operation.check();
    return elapsed;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    // Even counts average the two middle values: {1, 3, 5, 9} gives (3 + 5) / 2 = 4. runs must be
    // at least 1 so that values is not empty.
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace

double MedianMs(const Operation& operation, unsigned runs)
{
    std::vector<double> times;
    for (unsigned i = 0; i < runs; ++i)
        times.push_back(TimeOnce(operation));
    return Median(times);
}

ComparisonResult Compare(const Comparison& comparison, unsigned runs)
{
    std::vector<double> ours;
    std::vector<double> theirs;
    std::vector<double> floor;
    for (unsigned i = 0; i < runs; ++i) {
        ours.push_back(TimeOnce(comparison.ours));
        theirs.push_back(TimeOnce(comparison.theirs));
        // With no floor the vector stays empty and floorMs is 0, which HasFloor reads as absent.
        if (comparison.floor.run)
            floor.push_back(TimeOnce(comparison.floor));
    }
    return ComparisonResult{ comparison.title, Median(ours), Median(theirs), comparison.target,
                             floor.empty() ? 0.0 : Median(floor) };
}

unsigned long RunCommand(const std::wstring& commandLine)
{
    // CreateProcessW may modify its command line, so it gets a writable, null-terminated copy.
    std::vector<wchar_t> line(commandLine.begin(), commandLine.end());
    line.push_back(0);
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info = {};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                        &info))
        throw std::runtime_error("cannot start a command");
    // Both handles are wrapped so they close on return; the thread handle is not otherwise used.
    Common::KernelHandle process(info.hProcess);
    Common::KernelHandle thread(info.hThread);
    WaitForSingleObject(process.Get(), INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.Get(), &code);
    return code;
}

std::wstring CmdLine(const std::wstring& command)
{
    wchar_t system[MAX_PATH];
    const UINT length = GetSystemDirectoryW(system, MAX_PATH);
    // Only the returned length is used, so a system folder such as C:\Windows\System32 yields
    // "\"C:\Windows\System32\cmd.exe\" /c " followed by command.
    return L"\"" + std::wstring(system, length) + L"\\cmd.exe\" /c " + command;
}

}  // namespace Bench
