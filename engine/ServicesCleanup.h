#pragma once

#include "engine/FinderCallbacks.h"

#include <map>
#include <string>

namespace RemovalTool {

// Stops the service and has its executable unregister itself (" /unregserver");
// an executable path that is not a full path is not run.
void StopAndUnregisterService(const std::wstring& executablePath, const std::wstring& serviceName);

// "Stopping services...", then every named service of the table, stopped and
// unregistered from each Program Files folder in turn (a "" folder runs no program).
void StopProductServices(const std::map<std::wstring, std::wstring>& services, const std::wstring& programFilesFolder,
                         const std::wstring& programFiles64Folder, const StateCallback& stateCallback);

// regsvr32 /u /s for every plug-in DLL present in either Program Files folder.
void UnregisterProductPlugins(const std::wstring& programFilesFolder, const std::wstring& programFiles64Folder);

}  // namespace RemovalTool
