#pragma once

#include <windows.h>

#include <boost/shared_ptr.hpp>

#include <list>
#include <string>

namespace Common {

// Subkey paths are relative to the root, with "\" between levels. A path that is
// empty, starts or ends with "\" or holds an empty level is refused with 87
// (ERROR_INVALID_PARAMETER) before any registry call: it would name a whole root.

// Deletes the key and everything below it in the process's default view.
// Returns a Win32 error code; never throws.
LONG DeleteRegistryTree(HKEY root, const std::wstring& subkey);

// The same in the 64-bit view (view64 true) or the 32-bit view (false).
LONG DeleteRegistryTreeInView(HKEY root, const std::wstring& subkey, bool view64);

// Names of the key's direct subkeys in enumeration order; null when the key
// cannot be opened or has no subkey.
boost::shared_ptr<std::list<std::wstring>> ListRegistrySubkeys(HKEY root, const std::wstring& subkey);

// HKEY_CLASSES_ROOT\<classKey>\shell\open and \shell\print with everything below.
void DeleteShellOpenKey(const std::wstring& classKey);
void DeleteShellPrintKey(const std::wstring& classKey);

}  // namespace Common
