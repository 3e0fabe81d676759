#pragma once

#include <string>

namespace Common {

// The full path Windows opens for a path text: GetFullPathNameW ("/" as "\", "."
// and ".." levels, trailing dots as Windows strips them), then the long names of its
// parts (GetLongPathNameW) when the path exists. "" when it cannot be resolved.
// A path already in the "\\?\" form is taken as it stands.
std::wstring ResolveFullPath(const std::wstring& path);

// The "\\?\" form of a full path, which the file functions take as it stands (names
// ending in a dot or a blank, paths longer than MAX_PATH): "X:\..." gives
// "\\?\X:\...", "\\server\share\..." gives "\\?\UNC\server\share\...". Any other
// text, the "\\?\" form included, is returned unchanged.
std::wstring ExtendedLengthPath(const std::wstring& fullPath);

// The plain form of a path that may be in the "\\?\" form.
std::wstring PlainPath(const std::wstring& path);

}  // namespace Common
