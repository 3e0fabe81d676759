#pragma once

#include <windows.h>

#include <string>

namespace RemovalTool {

// "HKEY_LOCAL_MACHINE\", "HKEY_CURRENT_USER\", and "HKEY_USERS\" for every other root.
std::wstring RegistryRootName(HKEY root);

}  // namespace RemovalTool
