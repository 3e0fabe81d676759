/*
 * Gives the root prefix of reported key names; any root other than the two checked,
 * HKEY_CLASSES_ROOT included, reads "HKEY_USERS\".
 */
#include "engine/RegistryRootName.h"

namespace RemovalTool {

std::wstring RegistryRootName(HKEY root)
{
    if (root == HKEY_LOCAL_MACHINE)
        return L"HKEY_LOCAL_MACHINE\\";
    if (root == HKEY_CURRENT_USER)
        return L"HKEY_CURRENT_USER\\";
    return L"HKEY_USERS\\";
}

}  // namespace RemovalTool
