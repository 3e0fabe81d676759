#pragma once

#include <windows.h>

#include <string>

namespace Common {

// Starts the command line (program taken from its first token, searched for as
// CreateProcessW does; paths with blanks must be quoted by the caller) and waits
// until the process ends. Returns whether the program could be started; on FALSE
// GetLastError() holds the start's error code.
BOOL RunProcessAndWait(const std::wstring& commandLine);

// The same, and stores the process's exit code in exitCode.
// Returns TRUE exactly when the program ran and its exit code was read.
// On FALSE the start (or the exit code query) failed: exitCode receives that
// Windows error code, never 0, and GetLastError() returns it as well, so a
// program that could not be started never reads as a successful exit.
BOOL RunProcessForExitCode(const std::wstring& commandLine, unsigned long& exitCode);

// Ends every running process whose image file name (without path) equals
// imageName, compared case-insensitively like file names; 500 ms pause after
// each match. The calling process itself is never ended. A null or empty name
// matches nothing. False only when the process list cannot be read.
bool TerminateProcessesByName(const wchar_t* imageName);

}  // namespace Common
