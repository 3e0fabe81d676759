/*
 * Finds and removes one product's traces, chosen by the template argument N, which indexes the
 * catalogue record that everything is read from. Find runs three searches in order: installed
 * modules through Windows Installer, then folders and shortcuts, then registry keys. These fill
 * the found lists that the Get methods copy out. Remove works from the modules that Find stored,
 * so Find must run first. It closes the product's programs, uninstalls each module, deletes
 * folders, shortcuts, shell entries and keys, and schedules what stayed locked for deletion at
 * restart, reporting progress to the state callback and the failure map to the completion
 * callback.
 */
#include "engine/ProductFinder.h"

#include "engine/InstallerReferences.h"
#include "engine/ProductCatalogue.h"
#include "engine/RemoveSteps.h"
#include "engine/SafeFolder.h"
#include "engine/ServicesCleanup.h"
#include "system/OsVersion.h"
#include "system/Processes.h"
#include "system/Services.h"
#include "system/WindowsInstaller.h"
#include "engine/ProductPaths.h"
#include "engine/ProductVersionText.h"
#include "engine/RegistryRootName.h"
#include "system/FolderTree.h"
#include "system/RegistryLink.h"
#include "system/RegistryTree.h"
#include "system/UniqueHandle.h"
#include "system/WinEx.h"
#include "system/Wow64.h"

#include <windows.h>
#include <msi.h>
#include <shlwapi.h>

#include <algorithm>
#include <set>

namespace RemovalTool {

template <ProductID N>
ProductFinder<N>::ProductFinder(const StateCallback& stateCallback, const CompletedCallback& completedCallback)
    : m_stateCallback(stateCallback)
    , m_completedCallback(completedCallback)
{
    // The three tables are copied, so the finder holds its own maps, which the accessors return.
    const ProductInfo& info = ProductCatalogue[N];
    m_moduleNames = info.ModuleNames;
    m_upgradeCodes = info.UpgradeCodes;
    m_services = info.Services;
}

template <ProductID N>
ProductFinder<N>::~ProductFinder() = default;

template <ProductID N>
void ProductFinder<N>::Find()
{
    // Clearing first makes a second Find replace the earlier results instead of adding to them.
    m_foundModules.clear();
    m_foundFiles.clear();
    m_foundRegistryKeys.clear();
    DetectInstalledModules();
    SearchFileSystem();
    SearchRegistry();
}

template <ProductID N>
void ProductFinder<N>::GetFoundProducts(std::vector<FoundProduct>& rows)
{
    // Rows are appended without clearing, so a caller can gather several finders' rows into one
    // table. A module whose key has no name is left out. Each row holds the module name, its
    // product code and its version text, in that order.
    for (const auto& module : m_foundModules) {
        const auto name = m_moduleNames.find(module.first);
        if (name == m_moduleNames.end())
            continue;
        FoundProduct row;
        row.push_back(name->second);
        row.push_back(module.second);
        row.push_back(GetProductVersionText(module.second));
        rows.push_back(row);
    }
}

// Only the first product related to each upgrade code counts.
template <ProductID N>
void ProductFinder<N>::DetectInstalledModules()
{
    for (const auto& module : m_upgradeCodes) {
        // 39 characters hold a braced product code GUID of 38 characters plus the terminating
        // null.
        wchar_t productCode[39] = {};
        // Index 0 asks for the first product related to the upgrade code. A module with no related
        // product is not recorded, and Remove will not uninstall it.
        if (MsiEnumRelatedProductsW(module.second.c_str(), 0, 0, productCode) == ERROR_SUCCESS)
            m_foundModules.insert(std::make_pair(module.first, std::wstring(productCode)));
    }
}

template <ProductID N>
void ProductFinder<N>::SearchFileSystem()
{
    m_stateCallback(L"Searching in file system...");
    const ProductInfo& product = ProductCatalogue[N];
    const ProductPaths paths(product);

    // An ordered set: equal folders are listed once, in code-unit order.
    const std::set<std::wstring> candidates = {
        paths.ProgramFilesFolder(), paths.ProgramFiles64Folder(), paths.CommonAppDataFolder(),
        paths.AppDataFolder(),      paths.StartMenuFolder(),      paths.ManagerDataFolder(),
        paths.PublisherAppDataFolder(),
    };
    // Each existing folder's whole tree is appended to m_foundFiles; a folder that is "" or absent
    // is skipped.
    for (const std::wstring& folder : candidates)
        if (!folder.empty() && PathFileExistsW(folder.c_str()))
            Common::ListFolderTree(folder, m_foundFiles);

    // A shortcut whose folder this machine does not have is not looked for.
    for (const std::wstring& link : {ShortcutPath(ProductPaths::CommonDesktopFolder(), product.Name),
                                     ShortcutPath(ProductPaths::QuickLaunchFolder(), product.Name)})
        if (!link.empty() && PathFileExistsW(link.c_str()))
            m_foundFiles.push_back(link);
}

template <ProductID N>
void ProductFinder<N>::SearchRegistry()
{
    m_stateCallback(L"Searching in registry...");
    const ProductInfo& product = ProductCatalogue[N];
    const ProductPaths paths(product);
    // A Common::WinEx from any step ends the registry search without reaching the caller; the keys
    // listed until then stay in the list.
    try {
        // The same relative key is walked under the current user and the local machine, and the
        // default user's copy under HKEY_USERS; every name carries its root's prefix.
        CollectRegistryTree(HKEY_CURRENT_USER, paths.SoftwareKey());
        CollectRegistryTree(HKEY_LOCAL_MACHINE, paths.SoftwareKey());
        CollectRegistryTree(HKEY_USERS, paths.DefaultUserSoftwareKey());

        Common::RegistryKey uninstall;
        // The uninstall key is opened only to learn that it exists, without following a link, and
        // is closed at once.
        if (Common::OpenRegistryKeyNoFollow(HKEY_LOCAL_MACHINE, product.UninstallKey, KEY_READ, uninstall) ==
                ERROR_SUCCESS &&
            uninstall) {
            uninstall.Reset();
            m_foundRegistryKeys.push_back(RegistryRootName(HKEY_LOCAL_MACHINE) + product.UninstallKey);
        }
        // Each walk lists a key before its subkeys, so reversing puts children before parents and
        // also reverses the roots' order. For Software\P, Software\P\A and Software\P\A\B the
        // result reads B, A, P, and the uninstall key, added last, comes first.
        std::reverse(m_foundRegistryKeys.begin(), m_foundRegistryKeys.end());
    } catch (const Common::WinEx&) {
    }
}

// Each key before its subkeys, so that the final reversal puts children first. A
// link key is listed as itself; nothing is listed through it.
template <ProductID N>
void ProductFinder<N>::CollectRegistryTree(HKEY root, const std::wstring& subkey, int depth)
{
    // The reported name, e.g. "HKEY_CURRENT_USER\Software\P".
    const std::wstring name = RegistryRootName(root) + subkey;
    Common::RegistryKey key;
    // A key that cannot be opened is not listed here, but its subkeys are still looked for below.
    if (Common::OpenRegistryKeyNoFollow(root, subkey, KEY_READ, key) == ERROR_SUCCESS && key) {
        const bool link = Common::IsRegistryLink(key.Get());
        key.Reset();
        AppendRegistryKeyOnce(name);
        if (link)
            return;
    }
    // At depth 512 the key itself is listed, but the walk goes no deeper.
    if (depth >= MaxRegistryDepth)
        return;
    const auto subkeys = Common::ListRegistrySubkeys(root, subkey);
    // When the subkeys cannot be listed, the walk ends at this key.
    if (!subkeys)
        return;
    for (const std::wstring& child : *subkeys) {
        CollectRegistryTree(root, subkey + L"\\" + child, depth + 1);
        // After each child, the key's own name is added unless it is already present; when the key
        // was opened above it is present, so this adds nothing.
        AppendRegistryKeyOnce(name);
    }
}

template <ProductID N>
void ProductFinder<N>::AppendRegistryKeyOnce(const std::wstring& key)
{
    // A linear search drops duplicate names, at a cost that grows with the number of keys found.
    if (std::find(m_foundRegistryKeys.begin(), m_foundRegistryKeys.end(), key) == m_foundRegistryKeys.end())
        m_foundRegistryKeys.push_back(key);
}

template <ProductID N>
void ProductFinder<N>::GetFoundFiles(std::vector<std::wstring>& files)
{
    // The caller's vector is replaced, not appended to.
    files = m_foundFiles;
}

template <ProductID N>
void ProductFinder<N>::GetFoundRegistryKeys(std::vector<std::wstring>& keys)
{
    keys = m_foundRegistryKeys;
}

template <ProductID N>
void ProductFinder<N>::Remove()
{
    const ProductInfo& product = ProductCatalogue[N];
    const ProductPaths paths(product);
    FailureMap failures;
    std::wstring mainX64Folder, mainFolder;

    // Closing the product's program and its installer first keeps them from holding files that
    // later steps delete.
    Common::TerminateProcessesByName(product.MainExe.c_str());
    Common::TerminateProcessesByName(product.InstallerExe.c_str());

    // Highest module key first; install locations are read while the module is installed.
    for (auto module = m_foundModules.rbegin(); module != m_foundModules.rend(); ++module) {
        const int key = module->first;
        const std::wstring& productCode = module->second;
        // A found module with no upgrade code in the finder's table is skipped: it is neither
        // uninstalled nor is its folder read.
        const auto upgrade = m_upgradeCodes.find(key);
        if (upgrade == m_upgradeCodes.end())
            continue;
        const std::wstring& upgradeCode = upgrade->second;
        const auto name = m_moduleNames.find(key);
        const std::wstring displayName = name != m_moduleNames.end() ? name->second : std::wstring();
        // Module key 0 supplies the main install folder, and MainX64ModuleKey the 64-bit one. Both
        // are deleted later through DeleteInstallLocation, which checks them first.
        if (key == product.MainX64ModuleKey)
            mainX64Folder = Common::GetRelatedProductInstallLocation(upgradeCode);
        if (key == 0)
            mainFolder = Common::GetRelatedProductInstallLocation(upgradeCode);

        m_stateCallback(L"Uninstalling: " + displayName);
        // For the manager module, installer references are removed before its uninstall. Only when
        // that call returns false are the manager's service stopped and its data folder deleted.
        if (displayName == product.ManagerName) {
            const bool shared = RemoveInstallerReferences(Common::GetProductComponents(productCode),
                                                          Common::PackGuid(productCode), Common::PackGuid(upgradeCode));
            // For a manager data folder "C:\ProgramData\Pub\Mgr\" and name "Mgr", the service
            // program is "C:\ProgramData\Pub\Mgr\Mgr\Mgr.exe"; an empty folder gives an empty
            // path.
            const std::wstring managerFolder = paths.ManagerDataFolder();
            if (!shared) {
                // The service is stopped by name; its program needs the folder.
                StopAndUnregisterService(
                    managerFolder.empty() ? std::wstring() : managerFolder + displayName + L"\\" + displayName + L".exe",
                    displayName);
                DeleteExistingFolder(managerFolder, failures, false);
            }
        }

        unsigned long rc = Common::UninstallRelatedProduct(upgradeCode);
        // Code 1612 gets exactly one retry, after the product's services are stopped, its plug-ins
        // unregistered and its installer references removed.
        if (rc == ERROR_INSTALL_SOURCE_ABSENT) {
            StopServices();
            UnregisterPlugins();
            m_stateCallback(L"Removing component's references for " + displayName);
            RemoveInstallerReferences(Common::GetProductComponents(productCode), Common::PackGuid(productCode),
                                      Common::PackGuid(upgradeCode));
            rc = Common::UninstallRelatedProduct(upgradeCode);
        }
        // A rejected code is thrown as an UninstallErrorCode, which ends Remove before the cleanup
        // below and before the completion callback.
        if (!IsUninstallSuccess(rc))
            throw static_cast<UninstallErrorCode>(rc);
    }

    // The uninstall key is deleted whether or not any module was found.
    Common::DeleteRegistryTree(HKEY_LOCAL_MACHINE, product.UninstallKey);
    // The usage-report DLL is unregistered before its folder, the common application data folder,
    // is deleted below.
    UnregisterUsageReportDll(paths.UsageReportDllPath());
    DeleteExistingFile(ShortcutPath(ProductPaths::CommonDesktopFolder(), product.Name));
    // The product name serves as the class key under HKEY_CLASSES_ROOT.
    DeleteShellClassEntries(product.Name, Common::OsVersion().VersionCode);
    DeleteExistingFile(ShortcutPath(ProductPaths::QuickLaunchFolder(), product.Name));
    DeleteStartMenuFolder(paths.StartMenuFolder(), product.Name);

    m_stateCallback(L"Removing files...");
    // The install locations read above go first, through the safety check in
    // DeleteInstallLocation; the catalogue's fixed folders follow.
    DeleteInstallLocation(mainX64Folder, failures);
    DeleteInstallLocation(mainFolder, failures);
    DeleteExistingFolder(paths.CommonAppDataFolder(), failures, false);
    DeleteExistingFolder(paths.AppDataFolder(), failures, false);
    DeleteExistingFolder(paths.PublisherAppDataFolder(), failures, false);
    // The manager data folder is deleted here, with read-only attributes cleared, only when no
    // service of the manager's name exists; while that service remains, its folder stays.
    if (!Common::ServiceExists(product.ManagerName.c_str()))
        DeleteExistingFolder(paths.ManagerDataFolder(), failures, true);
    DeleteExistingFolder(paths.ProgramFilesFolder(), failures, false);
    DeleteExistingFolder(paths.ProgramFiles64Folder(), failures, false);

    m_stateCallback(L"Removing registry keys...");
    const std::wstring softwareKey = paths.SoftwareKey();
    Common::DeleteRegistryTree(HKEY_CURRENT_USER, softwareKey);
    // DeleteRegistryTreeInView is called with true only on 64-bit Windows, and with false on every
    // machine.
    if (Common::Is64BitWindows())
        Common::DeleteRegistryTreeInView(HKEY_LOCAL_MACHINE, softwareKey, true);
    Common::DeleteRegistryTreeInView(HKEY_LOCAL_MACHINE, softwareKey, false);
    Common::DeleteRegistryTree(HKEY_USERS, paths.DefaultUserSoftwareKey());

    // Paths that failed with access denied are scheduled only after every deletion has run; the
    // completion callback then always reports true.
    ScheduleDeletionAtRestart(failures);
    m_completedCallback(true, failures);
}

template <ProductID N>
bool ProductFinder<N>::RemoveInstallerReferences(const std::vector<std::wstring>& components,
                                                 const std::wstring& packedProductCode,
                                                 const std::wstring& packedUpgradeCode)
{
    // Forwards to the free function of the same name with this finder's product ID.
    return RemovalTool::RemoveInstallerReferences(N, components, packedProductCode, packedUpgradeCode);
}

template <ProductID N>
void ProductFinder<N>::StopServices()
{
    const ProductPaths paths(ProductCatalogue[N]);
    // Both Program Files folders are passed; on 32-bit Windows the second one is "".
    StopProductServices(m_services, paths.ProgramFilesFolder(), paths.ProgramFiles64Folder(), m_stateCallback);
}

template <ProductID N>
void ProductFinder<N>::UnregisterPlugins()
{
    const ProductPaths paths(ProductCatalogue[N]);
    UnregisterProductPlugins(paths.ProgramFilesFolder(), paths.ProgramFiles64Folder());
}

// The template's members are defined only in this file, so these explicit instantiations, one per
// ProductID value, are the only ProductFinder types that link.
template class ProductFinder<TavoPdf5>;
template class ProductFinder<TavoPdf6>;
template class ProductFinder<TavoPdf7>;
template class ProductFinder<PdfOstrel>;
template class ProductFinder<PdfOstrel2>;
template class ProductFinder<PdfOstrel3>;
template class ProductFinder<TavoPdf8>;
template class ProductFinder<PdfOstrel4>;
template class ProductFinder<MorvelEnhanced>;
template class ProductFinder<PdfCanto2016>;
template class ProductFinder<TavoPdfDesktop>;
template class ProductFinder<QuillmereDesktop>;

}  // namespace RemovalTool
