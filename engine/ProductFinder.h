#pragma once

#include "engine/IProductFinder.h"
#include "engine/ProductID.h"

#include <windows.h>

#include <map>
#include <string>
#include <vector>

namespace RemovalTool {

// Registry keys nest at most this deep.
const int MaxRegistryDepth = 512;

// The finder of product N. Reference counting comes from Common::DerivedIntrusive;
// every instance differs only in the catalogue record it reads.
template <ProductID N>
class ProductFinder : public IProductFinder {
public:
    ProductFinder(const StateCallback& stateCallback, const CompletedCallback& completedCallback);

    void Find() override;
    void GetFoundProducts(std::vector<FoundProduct>& rows) override;
    void GetFoundFiles(std::vector<std::wstring>& files) override;
    void GetFoundRegistryKeys(std::vector<std::wstring>& keys) override;
    void Remove() override;

    // The finder's own copies of its catalogue tables.
    const std::map<int, std::wstring>& ModuleNames() const { return m_moduleNames; }
    const std::map<int, std::wstring>& UpgradeCodes() const { return m_upgradeCodes; }
    const std::map<std::wstring, std::wstring>& Services() const { return m_services; }

protected:
    ~ProductFinder();

private:
    void DetectInstalledModules();
    void SearchFileSystem();
    void SearchRegistry();
    // depth: levels below the product's key; the walk stops deeper than keys can nest.
    void CollectRegistryTree(HKEY root, const std::wstring& subkey, int depth = 0);
    void AppendRegistryKeyOnce(const std::wstring& key);

    bool RemoveInstallerReferences(const std::vector<std::wstring>& components, const std::wstring& packedProductCode,
                                   const std::wstring& packedUpgradeCode);
    void StopServices();
    void UnregisterPlugins();

    std::map<int, std::wstring> m_foundModules;
    std::vector<std::wstring> m_foundFiles;
    std::vector<std::wstring> m_foundRegistryKeys;
    std::map<int, std::wstring> m_moduleNames;
    std::map<int, std::wstring> m_upgradeCodes;
    std::map<std::wstring, std::wstring> m_services;
    StateCallback m_stateCallback;
    CompletedCallback m_completedCallback;
};

}  // namespace RemovalTool
