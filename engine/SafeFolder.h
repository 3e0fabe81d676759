#pragma once

#include <string>

namespace RemovalTool {

// A folder read from outside (an install location) with its trailing "\".
std::wstring WithTrailingBackslash(const std::wstring& folder);

// Whether a folder may be deleted with everything in it: a local absolute path at
// least two levels below its drive, neither equal to nor a parent of one of the
// shell's special folders (Windows, System, Program Files, Common Files, ProgramData,
// the profile, AppData, Desktop, Start menu). The path must end with "\".
bool IsSafeFolderToDelete(const std::wstring& folder);

}  // namespace RemovalTool
