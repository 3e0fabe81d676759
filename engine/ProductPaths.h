#pragma once

#include "engine/ProductInfo.h"

#include <string>

namespace RemovalTool {

// The places of one product's traces on this machine. Every call asks the shell
// anew; "" stands for a place the product or the machine does not have.
// Folder results end with "\" (CommonDesktopFolder excepted); key results are
// relative to a root chosen by the caller.
class ProductPaths {
public:
    explicit ProductPaths(const ProductInfo& product);

    std::wstring ProgramFilesFolder() const;
    std::wstring ProgramFiles64Folder() const;
    std::wstring CommonAppDataFolder() const;
    std::wstring AppDataFolder() const;
    std::wstring StartMenuFolder() const;
    std::wstring ManagerDataFolder() const;
    std::wstring PublisherAppDataFolder() const;
    std::wstring UsageReportDllPath() const;
    std::wstring SoftwareKey() const;
    std::wstring DefaultUserSoftwareKey() const;

    // The same for every product.
    static std::wstring CommonDesktopFolder();
    static std::wstring QuickLaunchFolder();

private:
    const ProductInfo& m_product;
};

// The text without any " (x86)": the 64-bit Program Files folder from the 32-bit one.
std::wstring RemoveX86Marker(const std::wstring& folder);

// The product's shortcut in a folder: folder + "\" (unless it ends with one) + name
// + ".lnk". "" when the folder is "": the path would be relative.
std::wstring ShortcutPath(const std::wstring& folder, const std::wstring& name);

}  // namespace RemovalTool
