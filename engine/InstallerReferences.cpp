/*
 * Deletes a product's Windows Installer registration under HKEY_LOCAL_MACHINE\Software\Classes and
 * HKEY_CLASSES_ROOT, then under the UserData tree. Keys named by the packed product code are
 * deleted whole. Upgrade-code and component keys are shared with other products, so only this
 * product's value goes, and the key goes once it is empty. The UserData SID comes from the first
 * component found and is cached in the product's InstallerUserData, so later calls for that
 * product reuse it.
 */
#include "engine/InstallerReferences.h"

#include "engine/InstallerUserData.h"
#include "system/RegistryLink.h"
#include "system/RegistryTree.h"
#include "system/UniqueHandle.h"

#include <windows.h>

namespace RemovalTool {
namespace {

// The Installer keeps its registration in the 64-bit view on 64-bit Windows; the
// flag is ignored on 32-bit Windows.
const REGSAM View = KEY_WOW64_64KEY;

const std::wstring InstallerKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Installer";

bool KeyExists(HKEY root, const std::wstring& path)
{
    Common::RegistryKey key;
    return RegOpenKeyExW(root, path.c_str(), 0, KEY_READ | View, key.Receive()) == ERROR_SUCCESS && key;
}

// Enumeration stops at the first failure, which covers running out of subkeys and a name too long
// for the 260-character buffer. The length is reset on each pass because the call overwrites it.
std::vector<std::wstring> Subkeys(HKEY root, const std::wstring& path)
{
    std::vector<std::wstring> names;
    Common::RegistryKey key;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ | View, key.Receive()) != ERROR_SUCCESS)
        return names;
    wchar_t name[260];
    for (DWORD index = 0;; ++index) {
        DWORD length = 260;
        if (RegEnumKeyExW(key.Get(), index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        names.push_back(name);
    }
    return names;
}

// Keys under HKEY_CLASSES_ROOT are deleted without a registry view; every other root goes through
// the view-aware call.
void DeleteTree(HKEY root, const std::wstring& path)
{
    if (root == HKEY_CLASSES_ROOT)
        Common::DeleteRegistryTree(root, path);
    else
        Common::DeleteRegistryTreeInView(root, path, true);
}

// Removes the product's value from a key that products share. Returns whether
// another product's value remains; the key goes once nothing is left in it.
bool RemoveSharedValue(HKEY root, const std::wstring& path, const std::wstring& valueName)
{
    DWORD values = 0, subkeys = 0;
    {
        Common::RegistryKey key;
        if (Common::OpenRegistryKeyNoFollow(root, path, KEY_READ | KEY_SET_VALUE | View, key) != ERROR_SUCCESS)
            return false;
        if (Common::IsRegistryLink(key.Get())) {
            // Another key's values are not ours: the link itself goes.
            key.Reset();
            DeleteTree(root, path);
            return false;
        }
        RegDeleteValueW(key.Get(), valueName.c_str());
        if (RegQueryInfoKeyW(key.Get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr,
                             nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            return false;
    }
    // Example: if two products share an upgrade code, one value is left after the delete, so
    // values is 1, the key stays and the function returns true. With one product both counts reach
    // 0, the key is deleted and it returns false. A failed open or query also returns false.
    if (values == 0 && subkeys == 0)
        DeleteTree(root, path);
    return values != 0;
}

// The first UserData subkey (a SID) under which the component is registered.
void FindSid(InstallerUserData& record, const std::wstring& component)
{
    for (const std::wstring& sid : Subkeys(HKEY_LOCAL_MACHINE, record.KeyPath)) {
        if (KeyExists(HKEY_LOCAL_MACHINE, record.KeyPath + L"\\" + sid + L"\\Components\\" + component)) {
            record.Sid = sid;
            record.KeyPath += L"\\" + sid;
            return;
        }
    }
}

}  // namespace

bool RemoveInstallerReferences(ProductID product, const std::vector<std::wstring>& components,
                               const std::wstring& packedProductCode, const std::wstring& packedUpgradeCode)
{
    InstallerUserData& record = InstallerUserDataOf(product);

    DeleteTree(HKEY_LOCAL_MACHINE, L"Software\\Classes\\Installer\\Features\\" + packedProductCode);
    DeleteTree(HKEY_LOCAL_MACHINE, L"Software\\Classes\\Installer\\Products\\" + packedProductCode);
    RemoveSharedValue(HKEY_LOCAL_MACHINE, L"Software\\Classes\\Installer\\UpgradeCodes\\" + packedUpgradeCode,
                      packedProductCode);
    DeleteTree(HKEY_CLASSES_ROOT, L"Installer\\Features\\" + packedProductCode);
    DeleteTree(HKEY_CLASSES_ROOT, L"Installer\\Products\\" + packedProductCode);
    RemoveSharedValue(HKEY_CLASSES_ROOT, L"Installer\\UpgradeCodes\\" + packedUpgradeCode, packedProductCode);

    bool shared = false;
    // With no components the UserData tree is left alone and the function returns false.
    for (const std::wstring& component : components) {
        // The SID is searched for only until some component is found under one; after that, the
        // cached path serves every later component and call for this product.
        if (record.Sid.empty())
            FindSid(record, component);
        // This runs once per component; after the first pass the key or value is already gone, so
        // later calls change nothing.
        RemoveSharedValue(HKEY_LOCAL_MACHINE, InstallerKey + L"\\UpgradeCodes\\" + packedUpgradeCode,
                          packedProductCode);
        DeleteTree(HKEY_LOCAL_MACHINE, record.KeyPath + L"\\Products\\" + packedProductCode);
        if (RemoveSharedValue(HKEY_LOCAL_MACHINE, record.KeyPath + L"\\Components\\" + component, packedProductCode))
            shared = true;
    }
    return shared;
}

}  // namespace RemovalTool
