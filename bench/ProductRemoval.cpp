#include "ProductRemoval.h"

#include "TreeGenerators.h"

#include "engine/CreateProductFinder.h"
#include "engine/ProductCatalogue.h"
#include "engine/ProductPaths.h"
#include "system/FolderTree.h"
#include "system/RegistryTree.h"
#include "system/SystemFolder.h"

#include <windows.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace Bench {

namespace {

// The demos use product 11; this product's modules are never installed here.
const ProductID Product = MorvelEnhanced;

struct Key {
    HKEY root;
    const wchar_t* rootName;
    REGSAM view;
    const wchar_t* viewSwitch;  // reg.exe's switch for that view
};

// Remove deletes HKEY_CURRENT_USER's key in the default view and, in every
// process, HKEY_LOCAL_MACHINE's in the 32-bit view.
const Key Keys[] = {
    { HKEY_CURRENT_USER, L"HKCU", 0, L"" },
    { HKEY_LOCAL_MACHINE, L"HKLM", KEY_WOW64_32KEY, L" /reg:32" },
};

void Require(bool condition, const char* what)
{
    if (!condition)
        throw std::runtime_error(what);
}

// The folders that Remove deletes with their contents, in its order.
std::vector<std::wstring> ProductFolders()
{
    const RemovalTool::ProductPaths paths(RemovalTool::ProductCatalogue[Product]);
    std::vector<std::wstring> folders;
    for (const std::wstring& folder :
         { paths.CommonAppDataFolder(), paths.AppDataFolder(), paths.PublisherAppDataFolder(),
           paths.ManagerDataFolder(), paths.ProgramFilesFolder(), paths.ProgramFiles64Folder() })
        if (!folder.empty())
            folders.push_back(folder);
    return folders;
}

std::wstring SoftwareKey()
{
    return RemovalTool::ProductPaths(RemovalTool::ProductCatalogue[Product]).SoftwareKey();
}

// Creates every missing parent of folder (which ends with "\"), not folder itself.
void MakeParents(const std::wstring& folder)
{
    for (std::size_t end = folder.find(L'\\', 3); end + 1 < folder.size(); end = folder.find(L'\\', end + 1))
        CreateDirectoryW(folder.substr(0, end).c_str(), nullptr);
}

void DeleteTraces()
{
    for (const std::wstring& folder : ProductFolders()) {
        RemovalTool::FailureMap failures;
        if (FolderExists(folder))
            Common::DeleteFolderTree(folder, failures, true);
        Require(!FolderExists(folder), "a product folder cannot be cleaned up");
    }
    for (const Key& key : Keys)
        Common::DeleteRegistryTreeInView(key.root, SoftwareKey(), key.view != KEY_WOW64_32KEY);
}

// Splits total over parts as evenly as possible.
unsigned Share(unsigned total, std::size_t parts, std::size_t index)
{
    return static_cast<unsigned>(total / parts + (index < total % parts ? 1 : 0));
}

// Files go into 10 x 20 subfolders, so each product folder gets a multiple of 200.
const unsigned FilesPerLevel = 200;

TreeShape FolderShape(unsigned files)
{
    return TreeShape{ { 10, 20, files / FilesPerLevel } };
}

// keys keys in three levels: 4 + 4 x 24 + the rest at the third level.
TreeShape KeyShape(unsigned keys)
{
    Require(keys >= 100 && (keys - 100) % 96 == 0, "the key count must be 100 + a multiple of 96");
    return TreeShape{ { 4, 24, (keys - 100) / 96 } };
}

// Every folder, file and key MakeTraces made, each parent before its children;
// keys by the index of their Keys entry.
struct MadeTraces {
    std::vector<std::wstring> folderEntries;
    std::vector<std::vector<std::wstring>> keys;
};

void MakeTraces(unsigned folderFiles, unsigned keySubkeys, MadeTraces* made = nullptr)
{
    DeleteTraces();
    const std::size_t keyCount = sizeof(Keys) / sizeof(Keys[0]);
    if (made) {
        made->folderEntries.clear();
        made->keys.assign(keyCount, std::vector<std::wstring>());
    }
    const std::vector<std::wstring> folders = ProductFolders();
    Require(folderFiles % FilesPerLevel == 0, "the file count must be a multiple of 200");
    unsigned files = 0;
    for (std::size_t i = 0; i < folders.size(); ++i) {
        MakeParents(folders[i]);
        files += MakeFolderTree(
            folders[i], FolderShape(Share(folderFiles / FilesPerLevel, folders.size(), i) * FilesPerLevel),
            made ? &made->folderEntries : nullptr);
    }
    unsigned keys = 0;
    for (std::size_t i = 0; i < keyCount; ++i)
        keys += MakeRegistryTree(Keys[i].root, SoftwareKey(), KeyShape(Share(keySubkeys, keyCount, i)), Keys[i].view,
                                 made ? &made->keys[i] : nullptr);
    Require(files == folderFiles && keys == keySubkeys, "the traces do not have the asked size");
}

void RequireTracesGone()
{
    for (const std::wstring& folder : ProductFolders())
        Require(!FolderExists(folder), "a product folder is still there");
    for (const Key& key : Keys)
        Require(!RegistryKeyExists(key.root, SoftwareKey(), key.view), "a product key is still there");
}

struct Outcome {
    bool completed = false;
    RemovalTool::FailureMap failures;
};

void FindAndRemove(Outcome& outcome)
{
    outcome = Outcome();
    RemovalTool::ProductFinderRef finder = RemovalTool::CreateProductFinder(
        Product, [](const std::wstring&) {},
        [&outcome](bool removed, RemovalTool::FailureMap& failures) {
            outcome.completed = removed;
            outcome.failures = failures;
        });
    finder->Find();
    std::vector<RemovalTool::FoundProduct> modules;
    finder->GetFoundProducts(modules);
    Require(modules.empty(), "the product has installed modules: msiexec would run");
    finder->Remove();
}

void RunWindowsTools()
{
    for (const std::wstring& folder : ProductFolders()) {
        const std::wstring path = folder.substr(0, folder.size() - 1);
        Require(RunCommand(CmdLine(L"rmdir /s /q \"" + path + L"\"")) == 0, "rmdir failed");
    }
    for (const Key& key : Keys) {
        const std::wstring name = std::wstring(key.rootName) + L"\\" + SoftwareKey();
        Require(RunCommand(L"\"" + Common::SystemProgramPath(L"reg.exe") + L"\" delete \"" + name + L"\" /f" + key.viewSwitch) == 0,
                "reg delete failed");
    }
}

// The floor: the same traces deleted with one call per known entry, children
// first, and nothing else: no listing, no existence test, no error handling.
void DeleteKnownTraces(const MadeTraces& made)
{
    for (auto entry = made.folderEntries.rbegin(); entry != made.folderEntries.rend(); ++entry) {
        if (entry->back() == L'\\')
            RemoveDirectoryW(entry->c_str());
        else
            DeleteFileW(entry->c_str());
    }
    for (std::size_t i = 0; i < made.keys.size(); ++i)
        for (auto key = made.keys[i].rbegin(); key != made.keys[i].rend(); ++key)
            RegDeleteKeyExW(Keys[i].root, key->c_str(), Keys[i].view, 0);
}

}  // namespace

Comparison ProductRemoval(unsigned folderFiles, unsigned keySubkeys, double target)
{
    auto outcome = std::make_shared<Outcome>();
    auto prepare = [folderFiles, keySubkeys] { MakeTraces(folderFiles, keySubkeys); };
    auto made = std::make_shared<MadeTraces>();
    return Comparison{
        "Find + Remove / rmdir + reg delete",
        { "Find + Remove", prepare, [outcome] { FindAndRemove(*outcome); },
          [outcome] {
              RequireTracesGone();
              Require(outcome->completed, "Remove did not complete");
              Require(outcome->failures.empty(), "Remove left paths undeleted");
          } },
        { "rmdir + reg delete", prepare, RunWindowsTools, RequireTracesGone },
        target,
        { "DeleteFileW + RemoveDirectoryW + RegDeleteKeyExW",
          [folderFiles, keySubkeys, made] { MakeTraces(folderFiles, keySubkeys, made.get()); },
          [made] { DeleteKnownTraces(*made); }, RequireTracesGone }
    };
}

void CleanProductRemoval()
{
    DeleteTraces();
    // The manager folder's parent is not one of the product's places.
    const RemovalTool::ProductPaths paths(RemovalTool::ProductCatalogue[Product]);
    const std::wstring manager = paths.ManagerDataFolder();
    if (!manager.empty()) {
        const std::wstring parent = manager.substr(0, manager.find_last_of(L'\\', manager.size() - 2));
        RemoveDirectoryW(parent.c_str());
    }
}

}  // namespace Bench
