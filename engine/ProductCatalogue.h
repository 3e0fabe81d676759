#pragma once

#include "engine/ProductID.h"
#include "engine/ProductInfo.h"

#include <array>
#include <list>
#include <string>

namespace RemovalTool {

// One record per ProductID, built before wWinMain and constant afterwards.
extern const std::array<ProductInfo, ProductCount> ProductCatalogue;

// The COM plug-in DLLs every product installs into its Program Files folders;
// a new list on every call.
std::list<std::wstring> PluginDllNames();

// File name of the usage-report DLL, the same for every product; it lies in the
// product's common application data folder, under "Installation\".
extern const wchar_t* const UsageReportDllName;

}  // namespace RemovalTool
