// Prints catalogue records as "field=value" lines (UTF-8), for fixture scripts:
//   catalogue-tool [product id]
#include "engine/ProductCatalogue.h"

#include <windows.h>

#include <cstdlib>
#include <string>

namespace {

void Write(const std::wstring& text)
{
    int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), &bytes[0], size, nullptr, nullptr);
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

void Line(const std::wstring& field, const std::wstring& value)
{
    Write(field + L"=" + value + L"\n");
}

void PrintProduct(int id)
{
    const RemovalTool::ProductInfo& p = RemovalTool::ProductCatalogue[static_cast<size_t>(id)];
    Line(L"Id", std::to_wstring(id));
    Line(L"Name", p.Name);
    Line(L"ManagerName", p.ManagerName);
    Line(L"MainExe", p.MainExe);
    Line(L"InstallerExe", p.InstallerExe);
    Line(L"UninstallKey", p.UninstallKey);
    Line(L"Publisher", p.Publisher);
    for (const auto& code : p.UpgradeCodes)
        Line(L"UpgradeCode." + std::to_wstring(code.first), code.second);
    for (const auto& name : p.ModuleNames)
        Line(L"ModuleName." + std::to_wstring(name.first), name.second);
    for (const auto& service : p.Services)
        Line(L"Service." + service.first, service.second);
    Line(L"MainX64ModuleKey", std::to_wstring(p.MainX64ModuleKey));
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc > 1) {
        int id = _wtoi(argv[1]);
        if (id < 0 || id >= RemovalTool::ProductCount)
            return 2;
        PrintProduct(id);
    } else {
        for (int id = 0; id < RemovalTool::ProductCount; ++id)
            PrintProduct(id);
    }
    for (const std::wstring& dll : RemovalTool::PluginDllNames())
        Line(L"PluginDll", dll);
    return 0;
}
