// Temporary: the two process helpers this layer uses until their own files exist.
#include "system/ProcessesStandIn.h"

#include "system/UniqueHandle.h"

#include <vector>

namespace Common {

// Returns TRUE once the program started, even when its exit code cannot be read; exitCode then
// keeps whatever the caller had in it.
BOOL RunProcessForExitCode(const std::wstring& commandLine, unsigned long& exitCode)
{
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info = {};
    std::vector<wchar_t> buffer(commandLine.begin(), commandLine.end());
    buffer.push_back(L'\0');
    BOOL started = CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                  nullptr, &startup, &info);
    if (!started)
        return FALSE;  // CreateProcessW's error stays in GetLastError
    KernelHandle process(info.hProcess);
    KernelHandle thread(info.hThread);
    WaitForSingleObject(process.Get(), INFINITE);
    DWORD code = 0;
    if (GetExitCodeProcess(process.Get(), &code))
        exitCode = code;
    return TRUE;
}

std::wstring SystemProgramPath(const std::wstring& fileName)
{
    wchar_t folder[MAX_PATH] = {};
    UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    // A length of MAX_PATH or more means the buffer was too small, so the bare file name is
    // returned, as on failure.
    if (length == 0 || length >= MAX_PATH)
        return fileName;
    std::wstring path(folder, length);
    if (path.back() != L'\\')
        path += L'\\';
    return path + fileName;
}

}  // namespace Common
