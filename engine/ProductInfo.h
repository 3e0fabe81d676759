#pragma once

#include <map>
#include <string>

namespace RemovalTool {

// Key of a product module in UpgradeCodes and ModuleNames; numbered per product.
typedef int ModuleKey;

// The constant description of one product.
struct ProductInfo {
    std::wstring Name;
    std::wstring ManagerName;   // may be empty
    std::wstring MainExe;
    std::wstring InstallerExe;
    std::wstring UninstallKey;  // below HKEY_LOCAL_MACHINE
    std::wstring Publisher;     // may be empty
    std::map<int, std::wstring> UpgradeCodes;
    std::map<int, std::wstring> ModuleNames;
    std::map<std::wstring, std::wstring> Services;  // service name -> executable file name
    int MainX64ModuleKey;
};

}  // namespace RemovalTool
