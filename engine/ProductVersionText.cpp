/*
 * Turns a product code into display text: the installer's version string is parsed by
 * Common::Version and written out by its ToString.
 */
#include "engine/ProductVersionText.h"

#include "system/Version.h"
#include "system/WindowsInstaller.h"

namespace RemovalTool {

std::wstring GetProductVersionText(const std::wstring& productCode)
{
    const std::wstring text = Common::GetProductVersionString(productCode);
    const Common::Version version = text.empty() ? Common::Version(std::wstring()) : Common::Version(text);
    return version.ToString();
}

}  // namespace RemovalTool
