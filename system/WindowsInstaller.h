#pragma once

#include <string>
#include <vector>

namespace Common {

// Uninstalls the first product related to the upgrade code with msiexec and returns
// msiexec's exit code: 0 when no related product is installed, the Windows error code
// when msiexec cannot be started.
unsigned long UninstallRelatedProduct(const std::wstring& upgradeCode);

// "InstallLocation" of the first product related to the upgrade code; "" when there is
// none or it cannot be read.
std::wstring GetRelatedProductInstallLocation(const std::wstring& upgradeCode);

// "VersionString" of the product; "" for an empty code or when it cannot be read.
std::wstring GetProductVersionString(const std::wstring& productCode);

// Packed codes of every component on the machine that the product has a state for.
std::vector<std::wstring> GetProductComponents(const std::wstring& productCode);

// The 32-character form under which Windows Installer files a GUID in the registry.
// Takes "{8-4-4-4-12}", "8-4-4-4-12" or 32 hexadecimal digits; anything else gives "".
std::wstring PackGuid(const std::wstring& guidText);

// The text without its "-", "{" and "}" characters.
std::wstring StripGuidPunctuation(const std::wstring& text);

// True for a braced 38-character GUID text: "{" 8-4-4-4-12 hexadecimal digits "}".
bool IsBracedGuid(const std::wstring& text);

}  // namespace Common
