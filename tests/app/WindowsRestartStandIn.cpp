#include "WindowsRestartStandIn.h"

#include "app/WindowsRestart.h"

namespace Fixtures {
namespace {

WindowsRestartStandIn* current = nullptr;

}  // namespace

WindowsRestartStandIn::WindowsRestartStandIn(BOOL answer)
    : m_answer(answer)
{
    current = this;
}

WindowsRestartStandIn::~WindowsRestartStandIn()
{
    current = nullptr;
}

BOOL WindowsRestartStandIn::Request(UINT flags, DWORD reason)
{
    m_requests.push_back(flags);
    m_reasons.push_back(reason);
    return m_answer;
}

}  // namespace Fixtures

// The test programs' restart call: it records the request and never reaches Windows.
BOOL RequestWindowsRestart(UINT flags, DWORD reason)
{
    return Fixtures::current ? Fixtures::current->Request(flags, reason) : FALSE;
}
