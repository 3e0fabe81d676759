#pragma once

#include <windows.h>

#include <stdexcept>
#include <string>

namespace Common {

// A Windows call that failed: the call's name and its Win32 error code.
class WinEx : public std::runtime_error {
public:
    WinEx(const std::string& call, DWORD error)
        : std::runtime_error(call + " failed with error " + std::to_string(error))
        , m_call(call)
        , m_error(error)
    {
    }

    const std::string& Call() const { return m_call; }
    DWORD Error() const { return m_error; }

private:
    std::string m_call;
    DWORD m_error;
};

}  // namespace Common
