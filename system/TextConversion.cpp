/*
 * Converts wide text to the ANSI code page with WideCharToMultiByte, first asking for the needed
 * byte count and then filling a buffer of that size; empty input or any failed call gives an empty
 * string.
 */
#include "system/TextConversion.h"

#include <windows.h>

#include <vector>

namespace Common {

std::string ToNarrow(const std::wstring& text)
{
    if (text.empty())
        return std::string();
    int length = static_cast<int>(text.size());
    int size = WideCharToMultiByte(CP_ACP, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return std::string();
    std::vector<char> buffer(static_cast<size_t>(size));
    int written = WideCharToMultiByte(CP_ACP, 0, text.data(), length, buffer.data(), size,
                                      nullptr, nullptr);
    if (written <= 0)
        return std::string();
    return std::string(buffer.data(), static_cast<size_t>(written));
}

}  // namespace Common
