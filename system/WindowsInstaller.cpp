/*
 * Wraps Windows Installer calls that find, read and uninstall products, and turns GUID text into
 * the packed form Installer files in the registry. FirstRelatedProduct takes only the first
 * product found for an upgrade code. UninstallRelatedProduct checks that it is a braced GUID
 * before building an msiexec command line, and GetRelatedProductInstallLocation reads a property
 * of it. The GUID checks share IsHyphenatedGuid, so braced, hyphenated and plain forms are tested
 * alike.
 */
#include "system/WindowsInstaller.h"

#include "system/Processes.h"
#include "system/SystemFolder.h"

#include <windows.h>
#include <msi.h>

#include <algorithm>

namespace Common {

namespace {

// 38 characters of a braced GUID plus the terminator.
const DWORD GuidBufferLength = 39;
const DWORD InstallLocationLength = MAX_PATH;

bool IsHexDigit(wchar_t c)
{
    return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F');
}

// "8-4-4-4-12" hexadecimal digits starting at text[first].
bool IsHyphenatedGuid(const std::wstring& text, size_t first)
{
    if (text.size() < first + 36)
        return false;
    for (size_t i = 0; i < 36; ++i) {
        wchar_t c = text[first + i];
        // 8-4-4-4-12 puts hyphens at 8, 8+1+4=13, 18 and 23.
        bool hyphen = (i == 8 || i == 13 || i == 18 || i == 23);
        if (hyphen ? c != L'-' : !IsHexDigit(c))
            return false;
    }
    return true;
}

bool FirstRelatedProduct(const std::wstring& upgradeCode, std::wstring& productCode)
{
    wchar_t buffer[GuidBufferLength] = {};
    // Index 0 only: later related products are ignored, and finding none gives false.
    if (MsiEnumRelatedProductsW(upgradeCode.c_str(), 0, 0, buffer) != ERROR_SUCCESS)
        return false;
    productCode.assign(buffer);
    return true;
}

std::wstring Quoted(const std::wstring& text)
{
    return L"\"" + text + L"\"";
}

}  // namespace

bool IsBracedGuid(const std::wstring& text)
{
    return text.size() == 38 && text.front() == L'{' && text.back() == L'}' &&
           IsHyphenatedGuid(text, 1);
}

unsigned long UninstallRelatedProduct(const std::wstring& upgradeCode)
{
    std::wstring productCode;
    if (!FirstRelatedProduct(upgradeCode, productCode))
        return 0;
    if (!IsBracedGuid(productCode))
        return ERROR_INVALID_PARAMETER;  // never put anything else on a command line
    // The msiexec path is quoted so spaces keep it one argument; the checked product code holds no
    // spaces and needs no quotes.
    std::wstring commandLine = Quoted(SystemProgramPath(L"msiexec.exe")) +
                               L" /quiet /norestart /uninstall " + productCode;
    unsigned long exitCode = 0;
    if (!RunProcessForExitCode(commandLine, exitCode)) {
        DWORD error = GetLastError();
        // A failure with no last error still returns ERROR_GEN_FAILURE, so it cannot be read as
        // msiexec's success code 0.
        return error != ERROR_SUCCESS ? error : static_cast<unsigned long>(ERROR_GEN_FAILURE);
    }
    return exitCode;
}

std::wstring GetRelatedProductInstallLocation(const std::wstring& upgradeCode)
{
    std::wstring productCode;
    if (!FirstRelatedProduct(upgradeCode, productCode))
        return std::wstring();
    std::vector<wchar_t> buffer(InstallLocationLength, L'\0');
    DWORD length = InstallLocationLength;
    UINT result = MsiGetProductInfoW(productCode.c_str(), INSTALLPROPERTY_INSTALLLOCATION,
                                     buffer.data(), &length);
    if (result == ERROR_MORE_DATA) {
        // A location of MAX_PATH characters or more: ask again with room for it.
        buffer.assign(length + 1, L'\0');
        length = static_cast<DWORD>(buffer.size());
        result = MsiGetProductInfoW(productCode.c_str(), INSTALLPROPERTY_INSTALLLOCATION,
                                    buffer.data(), &length);
    }
    if (result != ERROR_SUCCESS)
        return std::wstring();
    // Forces a terminator inside the buffer before the string is built from it.
    buffer.back() = L'\0';
    return std::wstring(buffer.data());
}

std::wstring GetProductVersionString(const std::wstring& productCode)
{
    if (productCode.empty())
        return std::wstring();
    DWORD length = 0;
    // A null buffer makes this a size query: length comes back in characters, without the
    // terminator.
    if (MsiGetProductInfoW(productCode.c_str(), INSTALLPROPERTY_VERSIONSTRING, nullptr, &length) !=
        ERROR_SUCCESS)
        return std::wstring();
    ++length;  // the terminator
    std::vector<wchar_t> buffer(length, L'\0');
    if (MsiGetProductInfoW(productCode.c_str(), INSTALLPROPERTY_VERSIONSTRING, buffer.data(),
                           &length) != ERROR_SUCCESS)
        return std::wstring();
    buffer.back() = L'\0';
    return std::wstring(buffer.data());
}

std::vector<std::wstring> GetProductComponents(const std::wstring& productCode)
{
    std::vector<std::wstring> components;
    wchar_t buffer[GuidBufferLength] = {};
    for (DWORD index = 0;; ++index) {
        // Anything but success ends the walk: 259 when done, or a damaged configuration.
        if (MsiEnumComponentsW(index, buffer) != ERROR_SUCCESS)
            break;
        INSTALLSTATE state = INSTALLSTATE_UNKNOWN;
        UINT answer = MsiQueryComponentStateW(productCode.c_str(), nullptr,
                                              MSIINSTALLCONTEXT_MACHINE, buffer, &state);
        // Access-denied and more-data answers still count as a state for the product; any other
        // answer skips the component.
        if (answer == ERROR_SUCCESS || answer == ERROR_ACCESS_DENIED || answer == ERROR_MORE_DATA)
            components.push_back(PackGuid(buffer));
    }
    return components;
}

std::wstring StripGuidPunctuation(const std::wstring& text)
{
    std::wstring stripped;
    stripped.reserve(32);
    // Removes these characters wherever they occur and checks nothing else.
    for (wchar_t c : text) {
        if (c != L'-' && c != L'{' && c != L'}')
            stripped += c;
    }
    return stripped;
}

std::wstring PackGuid(const std::wstring& guidText)
{
    bool plain = guidText.size() == 32 && std::all_of(guidText.begin(), guidText.end(), IsHexDigit);
    bool hyphenated = guidText.size() == 36 && IsHyphenatedGuid(guidText, 0);
    // Only these three forms pass, which guarantees 32 characters after stripping for the index
    // work below.
    if (!plain && !hyphenated && !IsBracedGuid(guidText))
        return std::wstring();
    std::wstring s = StripGuidPunctuation(guidText);
    // E.g. {12345678-9ABC-DEF0-1234-56789ABCDEF0} packs to 87654321CBA90FED21436587A9CBED0F: the
    // first three groups are reversed, then each of the last eight character pairs is swapped.
    std::reverse(s.begin(), s.begin() + 8);
    std::reverse(s.begin() + 8, s.begin() + 12);
    std::reverse(s.begin() + 12, s.begin() + 16);
    for (size_t i = 16; i < 32; i += 2)
        std::swap(s[i], s[i + 1]);
    return s;
}

}  // namespace Common
