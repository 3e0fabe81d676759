#pragma once
// Temporary: the two process helpers this layer uses until their own files exist.

#include <windows.h>

#include <string>

namespace Common {

BOOL RunProcessForExitCode(const std::wstring& commandLine, unsigned long& exitCode);
std::wstring SystemProgramPath(const std::wstring& fileName);

}  // namespace Common
