/*
 * Turns path text into a full path Windows opens, and converts between the plain form and the
 * "\\?\" extended form. PathCall wraps the buffer-sizing protocol shared by GetFullPathNameW and
 * GetLongPathNameW, and ResolveFullPath chains the two. Extended paths skip resolution, since they
 * are taken as written.
 */
#include "system/PathForms.h"

#include <windows.h>

namespace Common {
namespace {

const std::wstring ExtendedPrefix = L"\\\\?\\";
const std::wstring ExtendedUncPrefix = L"\\\\?\\UNC\\";

bool StartsWith(const std::wstring& text, const std::wstring& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool IsDriveLetter(wchar_t c)
{
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

// Calls a path function of the GetFullPathNameW kind (size in characters, returns
// the length, or the size needed when the buffer is too small).
template <class Call>
std::wstring PathCall(Call call)
{
    std::wstring buffer(MAX_PATH + 1, L'\0');
    // Up to three tries, since the needed size can change between calls: a 300-character result
    // for the 261-slot buffer makes a 301-slot buffer, and a returned length below the size is the
    // finished text without its null.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const DWORD length = call(&buffer[0], static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return std::wstring();
        if (length < buffer.size()) {
            buffer.resize(length);
            return buffer;
        }
        buffer.assign(length + 1, L'\0');
    }
    return std::wstring();
}

}  // namespace

std::wstring ResolveFullPath(const std::wstring& path)
{
    if (path.empty())
        return std::wstring();
    // "\\?\" paths are returned untouched, because GetFullPathNameW would normalise what that form
    // exists to keep as written.
    if (StartsWith(path, ExtendedPrefix))
        return path;
    const std::wstring full = PathCall(
        [&path](wchar_t* buffer, DWORD size) { return GetFullPathNameW(path.c_str(), size, buffer, nullptr); });
    if (full.empty())
        return full;
    const std::wstring longPath =
        PathCall([&full](wchar_t* buffer, DWORD size) { return GetLongPathNameW(full.c_str(), buffer, size); });
    // GetLongPathNameW fails for paths that do not exist, and then the unshortened full path is
    // kept.
    return longPath.empty() ? full : longPath;
}

std::wstring ExtendedLengthPath(const std::wstring& fullPath)
{
    if (fullPath.size() >= 3 && IsDriveLetter(fullPath[0]) && fullPath[1] == L':' && fullPath[2] == L'\\')
        return ExtendedPrefix + fullPath;
    if (fullPath.size() > 2 && fullPath[0] == L'\\' && fullPath[1] == L'\\' && fullPath[2] != L'?' &&
        fullPath[2] != L'.' && fullPath[2] != L'\\')
        return ExtendedUncPrefix + fullPath.substr(2);
    return fullPath;
}

std::wstring PlainPath(const std::wstring& path)
{
    // The UNC prefix is tested first because it also starts with "\\?\"; the other order would
    // leave "UNC\server\...".
    if (StartsWith(path, ExtendedUncPrefix))
        return L"\\\\" + path.substr(ExtendedUncPrefix.size());
    if (StartsWith(path, ExtendedPrefix))
        return path.substr(ExtendedPrefix.size());
    return path;
}

}  // namespace Common
