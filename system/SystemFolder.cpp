/*
 * Builds the full path of a file in the Windows system folder, retrying GetSystemDirectoryW once
 * with a larger buffer and returning empty on failure.
 */
#include "system/SystemFolder.h"

#include <windows.h>

#include <vector>

namespace Common {

std::wstring SystemProgramPath(const std::wstring& fileName)
{
    std::vector<wchar_t> buffer(MAX_PATH + 1);
    UINT length = GetSystemDirectoryW(buffer.data(), static_cast<UINT>(buffer.size()));
    if (length >= buffer.size()) {
        // Too small: length is the size needed, terminator included.
        buffer.resize(length + 1);
        length = GetSystemDirectoryW(buffer.data(), static_cast<UINT>(buffer.size()));
        if (length >= buffer.size())
            return std::wstring();
    }
    if (length == 0)
        return std::wstring();

    std::wstring path(buffer.data(), length);
    // A folder already ending in a backslash gets no second one.
    if (path.back() != L'\\')
        path += L'\\';
    return path + fileName;
}

}  // namespace Common
