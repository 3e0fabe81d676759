#pragma once

#include <windows.h>

#include <vector>

namespace Fixtures {

// While it lives, the program's restart requests come here with the given answer;
// without one they are refused. Windows is never asked.
class WindowsRestartStandIn {
public:
    explicit WindowsRestartStandIn(BOOL answer);
    ~WindowsRestartStandIn();
    WindowsRestartStandIn(const WindowsRestartStandIn&) = delete;
    WindowsRestartStandIn& operator=(const WindowsRestartStandIn&) = delete;

    BOOL Request(UINT flags, DWORD reason);
    const std::vector<UINT>& Requests() const { return m_requests; }
    const std::vector<DWORD>& Reasons() const { return m_reasons; }

private:
    BOOL m_answer;
    std::vector<UINT> m_requests;
    std::vector<DWORD> m_reasons;
};

}  // namespace Fixtures
