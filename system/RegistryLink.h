#pragma once

#include "system/UniqueHandle.h"

#include <windows.h>

#include <string>

namespace Common {

// Registry symbolic links are entries of their own: these operations open a key
// without following it when it is a link (intermediate levels of the path are
// opened as usual), tell a link from a key, and delete a link as itself.

// RegOpenKeyExW with REG_OPTION_OPEN_LINK; access may carry a view flag.
LONG OpenRegistryKeyNoFollow(HKEY root, const std::wstring& subkey, REGSAM access, RegistryKey& key);

// True when the open key is a link (its "SymbolicLinkValue" is of type REG_LINK).
// The key must have been opened with REG_OPTION_OPEN_LINK and KEY_QUERY_VALUE.
bool IsRegistryLink(HKEY key);

// Deletes the key behind the handle (opened with DELETE): a link goes as itself and
// leaves its target; any other key only when it has no subkeys. Win32 error code.
LONG DeleteOpenRegistryKey(HKEY key);

}  // namespace Common
