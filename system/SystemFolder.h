#pragma once

#include <string>

namespace Common {

// Full path of fileName in the Windows system folder (GetSystemDirectoryW), e.g.
// "C:\Windows\system32\msiexec.exe", without quotes: callers quote it in command
// lines. "" when the system folder cannot be read.
std::wstring SystemProgramPath(const std::wstring& fileName);

}  // namespace Common
