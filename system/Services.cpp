/*
 * Stops a Windows service after its running dependents under one shared time budget, and tests
 * whether a service can be opened. StopService opens the handles and calls
 * StopServiceAndDependents. That function makes the Budget and passes it by const reference
 * through StopWithin, StopDependents and AwaitStopped, so every sleep and every timeout check
 * draws on one start tick. Errors come back as Win32 codes, never as exceptions.
 */
#include "system/Services.h"

#include "system/UniqueHandle.h"

#include <algorithm>
#include <new>
#include <vector>

namespace Common {

namespace {

// Milliseconds StopService allows for the whole stop, dependents included; one budget is shared by
// every wait rather than granted per service.
const unsigned long StopBudget = 3000;
// A wait hint of 0 is polled at this pace rather than in a busy loop.
const DWORD MinimumPoll = 10;
// The dependents' list may grow between the size query and the read.
const int DependentReadAttempts = 3;

// Time spent since start and what is left of the budget.
class Budget {
public:
    explicit Budget(unsigned long timeout)
        : m_start(GetTickCount())
        , m_timeout(timeout)
    {
    }

    bool Exceeded() const { return Elapsed() > m_timeout; }

    // Sleeps the wait hint, but never past the end of the budget.
    void SleepHint(DWORD waitHint) const
    {
        const DWORD elapsed = Elapsed();
        // Clamped to 0 once the budget is spent, so the subtraction cannot wrap to a huge unsigned
        // value.
        const DWORD left = elapsed < m_timeout ? m_timeout - elapsed : 0;
        // E.g. a hint of 2000 with 2500 of 3000 ms gone sleeps 500; a hint of 0, or a spent
        // budget, sleeps MinimumPoll (10).
        Sleep(std::max(std::min<DWORD>(waitHint, left), MinimumPoll));
    }

private:
    // Unsigned subtraction keeps the difference right across a GetTickCount wrap, for spans under
    // 2^32 ms.
    DWORD Elapsed() const { return GetTickCount() - m_start; }

    DWORD m_start;
    DWORD m_timeout;
};

// Polls after a stop control until the service is stopped.
// status holds the state reported with the control.
unsigned long AwaitStopped(SC_HANDLE service, SERVICE_STATUS& status, const Budget& budget)
{
    // A status already stopped on entry skips the loop. The budget is checked only after a fresh
    // query, so a stop seen at the last poll still succeeds.
    while (status.dwCurrentState != SERVICE_STOPPED) {
        budget.SleepHint(status.dwWaitHint);
        if (!QueryServiceStatus(service, &status))
            return GetLastError();
        if (status.dwCurrentState == SERVICE_STOPPED)
            return ERROR_SUCCESS;
        if (budget.Exceeded())
            return ERROR_TIMEOUT;
    }
    return ERROR_SUCCESS;
}

// Reads the active dependents into buffer; count receives their number.
unsigned long ReadActiveDependents(SC_HANDLE service, std::vector<BYTE>& buffer, DWORD& count)
{
    // The first attempt passes a null buffer of size 0 to learn the byte count. Each
    // ERROR_MORE_DATA resizes to the reported need and tries again; after three misses
    // ERROR_MORE_DATA is returned.
    for (int attempt = 0; attempt < DependentReadAttempts; ++attempt) {
        DWORD needed = 0;
        count = 0;
        auto records = buffer.empty() ? nullptr : reinterpret_cast<ENUM_SERVICE_STATUSW*>(buffer.data());
        if (EnumDependentServicesW(service, SERVICE_ACTIVE, records, static_cast<DWORD>(buffer.size()),
                                   &needed, &count))
            return ERROR_SUCCESS;
        const DWORD error = GetLastError();
        if (error != ERROR_MORE_DATA)
            return error;
        buffer.assign(needed, 0);
    }
    return ERROR_MORE_DATA;
}

unsigned long StopDependents(SC_HANDLE service, SC_HANDLE manager, const Budget& budget)
{
    std::vector<BYTE> buffer;
    DWORD count = 0;
    const unsigned long read = ReadActiveDependents(service, buffer, count);
    if (read != ERROR_SUCCESS || count == 0)
        return read;

    // The service names point into buffer, which must stay alive for the whole loop.
    const auto* dependents = reinterpret_cast<const ENUM_SERVICE_STATUSW*>(buffer.data());
    // Dependents are stopped one at a time from the shared budget; the first failure returns its
    // code and leaves the remaining dependents untouched.
    for (DWORD i = 0; i < count; ++i) {
        ServiceHandle dependent(OpenServiceW(manager, dependents[i].lpServiceName,
                                             SERVICE_STOP | SERVICE_QUERY_STATUS));
        if (!dependent)
            return GetLastError();
        SERVICE_STATUS status = {};
        if (!ControlService(dependent.Get(), SERVICE_CONTROL_STOP, &status))
            return GetLastError();
        const unsigned long stopped = AwaitStopped(dependent.Get(), status, budget);
        if (stopped != ERROR_SUCCESS)
            return stopped;
    }
    return ERROR_SUCCESS;
}

unsigned long StopWithin(SC_HANDLE service, SC_HANDLE manager, const Budget& budget)
{
    SERVICE_STATUS status = {};
    if (!QueryServiceStatus(service, &status))
        return GetLastError();
    if (status.dwCurrentState == SERVICE_STOPPED)
        return ERROR_SUCCESS;

    // A stop already under way: wait for it before sending one of our own.
    while (status.dwCurrentState == SERVICE_STOP_PENDING) {
        budget.SleepHint(status.dwWaitHint);
        if (!QueryServiceStatus(service, &status))
            return GetLastError();
        if (status.dwCurrentState == SERVICE_STOPPED)
            return ERROR_SUCCESS;
        if (budget.Exceeded())
            return ERROR_TIMEOUT;
    }

    // Dependents go first because a service with active dependents cannot be stopped; a failure
    // here means no stop is sent to the service.
    const unsigned long dependents = StopDependents(service, manager, budget);
    if (dependents != ERROR_SUCCESS)
        return dependents;

    // The status ControlService reports becomes AwaitStopped's starting state and its first wait
    // hint.
    if (!ControlService(service, SERVICE_CONTROL_STOP, &status))
        return GetLastError();
    return AwaitStopped(service, status, budget);
}

}  // namespace

bool ServiceExists(const wchar_t* serviceName)
{
    if (serviceName == nullptr)
        return false;
    // Any failure, including denied access, reads as not existing; both handles close on return.
    ServiceHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT));
    if (!manager)
        return false;
    ServiceHandle service(OpenServiceW(manager.Get(), serviceName, SERVICE_QUERY_CONFIG));
    return service.Valid();
}

bool StopService(const wchar_t* serviceName)
{
    if (serviceName == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    DWORD result = ERROR_SUCCESS;
    {
        ServiceHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT));
        if (!manager)
            return false;
        ServiceHandle service(OpenServiceW(manager.Get(), serviceName,
                                           SERVICE_QUERY_STATUS | SERVICE_ENUMERATE_DEPENDENTS | SERVICE_STOP));
        // A missing service surfaces here as OpenServiceW's error.
        if (!service) {
            result = GetLastError();
        } else {
            result = StopServiceAndDependents(service.Get(), manager.Get(), StopBudget);
        }
    }
    // Closing the handles must not hide the reason.
    SetLastError(result);
    return result == ERROR_SUCCESS;
}

unsigned long StopServiceAndDependents(SC_HANDLE service, SC_HANDLE manager, unsigned long timeout)
{
    if (service == nullptr)
        return ERROR_INVALID_HANDLE;
    // The budget starts here, so the caller's timeout covers the status queries, the dependents
    // and the final wait.
    const Budget budget(timeout);
    try {
        return StopWithin(service, manager, budget);
    } catch (const std::bad_alloc&) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
}

}  // namespace Common
