#include "TreeGenerators.h"

#include "system/UniqueHandle.h"

#include <stdexcept>

namespace Bench {

namespace {

std::wstring NodeName(const wchar_t* prefix, unsigned index)
{
    return prefix + std::to_wstring(index);
}

unsigned MakeFolderLevel(const std::wstring& folder, const TreeShape& shape, std::size_t level)
{
    const unsigned count = shape.fanOut[level];
    unsigned files = 0;
    if (level + 1 == shape.fanOut.size()) {
        static const char content[] = "benchmark file\r\n";
        for (unsigned i = 0; i < count; ++i) {
            const std::wstring path = folder + NodeName(L"file", i) + L".txt";
            Common::FileHandle file(
                CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
            if (!file)
                throw std::runtime_error("cannot create a benchmark file");
            DWORD written = 0;
            WriteFile(file.Get(), content, sizeof(content) - 1, &written, nullptr);
            ++files;
        }
        return files;
    }
    for (unsigned i = 0; i < count; ++i) {
        const std::wstring child = folder + NodeName(L"folder", i) + L"\\";
        if (!CreateDirectoryW(child.c_str(), nullptr))
            throw std::runtime_error("cannot create a benchmark folder");
        files += MakeFolderLevel(child, shape, level + 1);
    }
    return files;
}

unsigned MakeKeyLevel(HKEY parent, const TreeShape& shape, std::size_t level, REGSAM view)
{
    unsigned keys = 0;
    for (unsigned i = 0; i < shape.fanOut[level]; ++i) {
        Common::RegistryKey child;
        if (RegCreateKeyExW(parent, NodeName(L"key", i).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | view, nullptr,
                            child.Receive(), nullptr) != ERROR_SUCCESS)
            throw std::runtime_error("cannot create a benchmark key");
        ++keys;
        if (level + 1 < shape.fanOut.size())
            keys += MakeKeyLevel(child.Get(), shape, level + 1, view);
    }
    return keys;
}

}  // namespace

unsigned MakeFolderTree(const std::wstring& folder, const TreeShape& shape)
{
    if (!CreateDirectoryW(folder.c_str(), nullptr))
        throw std::runtime_error("cannot create the benchmark tree's folder");
    return shape.fanOut.empty() ? 0 : MakeFolderLevel(folder, shape, 0);
}

unsigned CountFolderTree(const std::wstring& folder)
{
    unsigned count = 0;
    WIN32_FIND_DATAW entry;
    Common::FindHandle search(FindFirstFileW((folder + L"*").c_str(), &entry));
    if (!search)
        return 0;
    do {
        const std::wstring name = entry.cFileName;
        if (name == L"." || name == L"..")
            continue;
        ++count;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            count += CountFolderTree(folder + name + L"\\");
    } while (FindNextFileW(search.Get(), &entry));
    return count;
}

unsigned MakeRegistryTree(HKEY root, const std::wstring& path, const TreeShape& shape, REGSAM view)
{
    Common::RegistryKey base;
    if (RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | view, nullptr, base.Receive(),
                        nullptr) != ERROR_SUCCESS)
        throw std::runtime_error("cannot create the benchmark tree's key");
    return shape.fanOut.empty() ? 0 : MakeKeyLevel(base.Get(), shape, 0, view);
}

bool RegistryKeyExists(HKEY root, const std::wstring& path, REGSAM view)
{
    Common::RegistryKey key;
    return RegOpenKeyExW(root, path.c_str(), 0, KEY_READ | view, key.Receive()) == ERROR_SUCCESS;
}

bool FolderExists(const std::wstring& folder)
{
    return GetFileAttributesW(folder.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace Bench
