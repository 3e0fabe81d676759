/*
 * Starts programs and waits for them, and ends processes by image name. Both Run functions go
 * through StartAndWait, which waits for the child to finish and turns a failed start into an error
 * code. A bad_alloc from copying the command line is reported as ERROR_NOT_ENOUGH_MEMORY instead
 * of escaping.
 */
#include "system/Processes.h"

#include "system/UniqueHandle.h"

#include <tlhelp32.h>

#include <vector>

namespace Common {

namespace {

const DWORD PauseAfterTermination = 500;

// Starts the command and waits for its end. Returns the process handle, or an
// empty one with the start's error code in error.
KernelHandle StartAndWait(const std::wstring& commandLine, DWORD& error)
{
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info = {};

    // CreateProcessW may write into the command line.
    std::vector<wchar_t> buffer(commandLine.begin(), commandLine.end());
    buffer.push_back(L'\0');

    if (!CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info)) {
        error = GetLastError();
        // A zero last error is replaced, so a failed start never reads as success.
        if (error == ERROR_SUCCESS)
            error = ERROR_GEN_FAILURE;
        return KernelHandle();
    }
    KernelHandle process(info.hProcess);
    KernelHandle thread(info.hThread);
    WaitForSingleObject(process.Get(), INFINITE);
    error = ERROR_SUCCESS;
    return process;
}

bool SameImageName(const wchar_t* a, const wchar_t* b)
{
    // Ordinal and case-insensitive, with -1 meaning both strings are null-terminated.
    return CompareStringOrdinal(a, -1, b, -1, TRUE) == CSTR_EQUAL;
}

}  // namespace

BOOL RunProcessAndWait(const std::wstring& commandLine)
{
    DWORD error = ERROR_SUCCESS;
    KernelHandle process;
    try {
        process = StartAndWait(commandLine, error);
    } catch (const std::bad_alloc&) {
        error = ERROR_NOT_ENOUGH_MEMORY;
    }
    if (!process) {
        SetLastError(error);
        return FALSE;
    }
    return TRUE;
}

BOOL RunProcessForExitCode(const std::wstring& commandLine, unsigned long& exitCode)
{
    DWORD error = ERROR_SUCCESS;
    KernelHandle process;
    try {
        process = StartAndWait(commandLine, error);
    } catch (const std::bad_alloc&) {
        error = ERROR_NOT_ENOUGH_MEMORY;
    }
    if (process) {
        DWORD code = 0;
        if (GetExitCodeProcess(process.Get(), &code)) {
            exitCode = code;
            return TRUE;
        }
        error = GetLastError();
        if (error == ERROR_SUCCESS)
            error = ERROR_GEN_FAILURE;
    }
    // The handle is released before SetLastError, so releasing it cannot replace the code just
    // stored.
    process.Reset();
    exitCode = error;
    SetLastError(error);
    return FALSE;
}

bool TerminateProcessesByName(const wchar_t* imageName)
{
    FileHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot)
        return false;

    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof(entry);
    if (!Process32FirstW(snapshot.Get(), &entry))
        return false;
    // A null or empty name is checked only after the list was read, so it yields true while
    // matching nothing.
    if (imageName == nullptr || *imageName == L'\0')
        return true;

    const DWORD self = GetCurrentProcessId();
    do {
        if (entry.th32ProcessID == self || !SameImageName(entry.szExeFile, imageName))
            continue;
        KernelHandle process(OpenProcess(PROCESS_TERMINATE, FALSE, entry.th32ProcessID));
        if (process)
            TerminateProcess(process.Get(), 0);
        // The pause follows every match, including one whose process could not be opened.
        Sleep(PauseAfterTermination);
    } while (Process32NextW(snapshot.Get(), &entry));
    return true;
}

}  // namespace Common
