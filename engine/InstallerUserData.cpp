/*
 * Holds one static record per product for the whole run and gives it the plain UserData path on
 * first use; ids past ProductCount throw std::out_of_range.
 */
#include "engine/InstallerUserData.h"

#include <array>

namespace RemovalTool {

InstallerUserData& InstallerUserDataOf(ProductID product)
{
    static std::array<InstallerUserData, ProductCount> records;
    InstallerUserData& record = records.at(static_cast<size_t>(product));
    if (record.KeyPath.empty())
        record.KeyPath = L"Software\\Microsoft\\Windows\\CurrentVersion\\Installer\\UserData";
    return record;
}

}  // namespace RemovalTool
