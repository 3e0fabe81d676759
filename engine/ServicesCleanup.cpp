#include "engine/ServicesCleanup.h"

#include "engine/ProductCatalogue.h"
#include "system/Processes.h"
#include "system/Services.h"
#include "system/SystemFolder.h"

#include <windows.h>
#include <shlwapi.h>

namespace RemovalTool {
namespace {

// Programs and DLLs are used by full path only: a folder that is "" on this
// machine would turn them into names searched for elsewhere.
bool IsFullPath(const std::wstring& path)
{
    return !path.empty() && !PathIsRelativeW(path.c_str());
}

std::wstring Quoted(const std::wstring& path)
{
    return L"\"" + path + L"\"";
}

}  // namespace

void StopAndUnregisterService(const std::wstring& executablePath, const std::wstring& serviceName)
{
    Common::StopService(serviceName.c_str());
    if (IsFullPath(executablePath))
        Common::RunProcessAndWait(Quoted(executablePath) + L" /unregserver");
}

void StopProductServices(const std::map<std::wstring, std::wstring>& services, const std::wstring& programFilesFolder,
                         const std::wstring& programFiles64Folder, const StateCallback& stateCallback)
{
    stateCallback(L"Stopping services...");
    for (const auto& service : services) {
        if (service.first.empty())
            continue;
        // Stopped twice by name whatever the folders are; a "" folder only leaves
        // its executable unrun.
        for (const std::wstring* folder : {&programFilesFolder, &programFiles64Folder})
            StopAndUnregisterService(folder->empty() ? std::wstring() : *folder + service.second, service.first);
    }
}

void UnregisterProductPlugins(const std::wstring& programFilesFolder, const std::wstring& programFiles64Folder)
{
    const std::wstring regsvr32 = Quoted(Common::SystemProgramPath(L"regsvr32.exe"));
    for (const std::wstring& name : PluginDllNames()) {
        for (const std::wstring* folder : {&programFilesFolder, &programFiles64Folder}) {
            const std::wstring path = *folder + name;
            if (IsFullPath(path) && PathFileExistsW(path.c_str()))
                Common::RunProcessAndWait(regsvr32 + L" /u /s " + Quoted(path));
        }
    }
}

}  // namespace RemovalTool
