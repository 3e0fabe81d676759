#pragma once

#include <windows.h>

namespace Common {

// Whether the service can be opened. A null name: false, nothing opened.
bool ServiceExists(const wchar_t* serviceName);

// Stops the service, its active dependents first, within 3000 ms.
// True when it is stopped (or was already). A null name: false, nothing opened.
// On false GetLastError() holds the reason (1060 for a missing service, 1460
// when the time ran out, or the failing call's error).
bool StopService(const wchar_t* serviceName);

// Stops the open service after its active dependents, all within one budget of
// timeout milliseconds. Returns 0 when the service is stopped, 1460 (ERROR_TIMEOUT)
// when the budget ran out, otherwise the failing call's Win32 error code.
// A service's wait hint is slept for at most the budget that remains.
// service needs SERVICE_QUERY_STATUS, SERVICE_ENUMERATE_DEPENDENTS and SERVICE_STOP;
// manager needs SC_MANAGER_CONNECT (used only to open dependents).
unsigned long StopServiceAndDependents(SC_HANDLE service, SC_HANDLE manager, unsigned long timeout);

}  // namespace Common
