/*
 * Builds and inspects the folder and registry trees that the benchmarks delete and list.
 * MakeFolderTree and MakeRegistryTree create the root, then recurse level by level through the
 * shape's fan-outs. Children are named by prefix and index, and when asked each created path is
 * recorded, parent first. Creation failures throw std::runtime_error. The remaining functions are
 * read-only checks used to verify results.
 */
#include "TreeGenerators.h"

#include "system/UniqueHandle.h"

#include <stdexcept>

namespace Bench {

namespace {

// A prefix and a decimal index, so ("file", 7) gives "file7" and siblings never collide.
std::wstring NodeName(const wchar_t* prefix, unsigned index)
{
    return prefix + std::to_wstring(index);
}

// A null list means the caller wants no paths.
void Record(std::vector<std::wstring>* made, const std::wstring& path)
{
    if (made)
        made->push_back(path);
}

unsigned MakeFolderLevel(const std::wstring& folder, const TreeShape& shape, std::size_t level,
                         std::vector<std::wstring>* made)
{
    const unsigned count = shape.fanOut[level];
    unsigned files = 0;
    // The last level makes files, not folders: for shape {10, 10, 100}, level 2 writes 100 files
    // in each of the 100 folders, 10,000 in all.
    if (level + 1 == shape.fanOut.size()) {
        static const char content[] = "benchmark file\r\n";
        for (unsigned i = 0; i < count; ++i) {
            const std::wstring path = folder + NodeName(L"file", i) + L".txt";
            Common::FileHandle file(
                CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
            if (!file)
                throw std::runtime_error("cannot create a benchmark file");
            // The path is recorded once the file is created; only creation failures throw, and the
            // write's result is not checked.
            Record(made, path);
            DWORD written = 0;
            // sizeof minus 1 leaves out the string's terminating zero.
            WriteFile(file.Get(), content, sizeof(content) - 1, &written, nullptr);
            ++files;
        }
        return files;
    }
    for (unsigned i = 0; i < count; ++i) {
        // Each child ends with a backslash so the next level can append names directly.
        const std::wstring child = folder + NodeName(L"folder", i) + L"\\";
        if (!CreateDirectoryW(child.c_str(), nullptr))
            throw std::runtime_error("cannot create a benchmark folder");
        // Recorded before recursing, so each folder precedes its contents.
        Record(made, child);
        files += MakeFolderLevel(child, shape, level + 1, made);
    }
    return files;
}

unsigned MakeKeyLevel(HKEY parent, const std::wstring& parentPath, const TreeShape& shape, std::size_t level,
                      REGSAM view, std::vector<std::wstring>* made)
{
    unsigned keys = 0;
    // Every level, the last included, creates keys, and each one counts: {10, 10, 49} yields 10 +
    // 100 + 4,900 = 5,010.
    for (unsigned i = 0; i < shape.fanOut[level]; ++i) {
        Common::RegistryKey child;
        const std::wstring name = NodeName(L"key", i);
        // RegCreateKeyExW also opens an existing key, so, unlike with folders, a leftover tree
        // does not throw.
        if (RegCreateKeyExW(parent, name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | view, nullptr, child.Receive(),
                            nullptr) != ERROR_SUCCESS)
            throw std::runtime_error("cannot create a benchmark key");
        ++keys;
        // Path strings are built only when recording; creation goes through the open child handle
        // and does not need them.
        const std::wstring path = made ? parentPath + L"\\" + name : std::wstring();
        Record(made, path);
        if (level + 1 < shape.fanOut.size())
            keys += MakeKeyLevel(child.Get(), path, shape, level + 1, view, made);
    }
    return keys;
}

}  // namespace

unsigned MakeFolderTree(const std::wstring& folder, const TreeShape& shape, std::vector<std::wstring>* made)
{
    if (!CreateDirectoryW(folder.c_str(), nullptr))
        throw std::runtime_error("cannot create the benchmark tree's folder");
    Record(made, folder);
    // An empty shape makes only the root folder and returns 0.
    return shape.fanOut.empty() ? 0 : MakeFolderLevel(folder, shape, 0, made);
}

unsigned CountFolderTree(const std::wstring& folder)
{
    unsigned count = 0;
    WIN32_FIND_DATAW entry;
    // folder must end with a backslash because "*" is appended directly; a missing folder counts
    // as 0.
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

unsigned MakeRegistryTree(HKEY root, const std::wstring& path, const TreeShape& shape, REGSAM view,
                          std::vector<std::wstring>* made)
{
    Common::RegistryKey base;
    if (RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | view, nullptr, base.Receive(),
                        nullptr) != ERROR_SUCCESS)
        throw std::runtime_error("cannot create the benchmark tree's key");
    Record(made, path);
    return shape.fanOut.empty() ? 0 : MakeKeyLevel(base.Get(), path, shape, 0, view, made);
}

bool RegistryKeyExists(HKEY root, const std::wstring& path, REGSAM view)
{
    Common::RegistryKey key;
    return RegOpenKeyExW(root, path.c_str(), 0, KEY_READ | view, key.Receive()) == ERROR_SUCCESS;
}

bool FolderExists(const std::wstring& folder)
{
    // True for any existing path, file or folder, since only its attributes are read.
    return GetFileAttributesW(folder.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace Bench
