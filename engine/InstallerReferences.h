#pragma once

#include "engine/ProductID.h"

#include <string>
#include <vector>

namespace RemovalTool {

// Deletes the Windows Installer registration of one installed module of the
// product: its product, feature and upgrade-code registration and its part of the
// component registration. Another product's registration is never touched: under a
// component or upgrade-code key only this product's value goes, and the key only
// once it is empty. True when another product still uses one of the components.
bool RemoveInstallerReferences(ProductID product, const std::vector<std::wstring>& components,
                               const std::wstring& packedProductCode, const std::wstring& packedUpgradeCode);

}  // namespace RemovalTool
