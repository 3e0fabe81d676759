#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace Bench {

// A tree of fanOut[0] children at the first level, fanOut[1] below each of them
// and so on; the last level holds the leaves.
struct TreeShape {
    std::vector<unsigned> fanOut;
};

// Folders for every level but the last, files (with a few bytes each) at the last.
// folder ends with "\" and must not exist. Returns the number of files made. When
// made is given, every folder (folder itself first, each ending with "\") and file is
// appended to it in the order of its creation, so each parent before its children.
unsigned MakeFolderTree(const std::wstring& folder, const TreeShape& shape, std::vector<std::wstring>* made = nullptr);

// Counts the files and folders below folder, the folder excluded.
unsigned CountFolderTree(const std::wstring& folder);

// A key for every node of the shape below root\path (created with it) in the
// given view (0, KEY_WOW64_64KEY or KEY_WOW64_32KEY). Returns the number of keys
// made below path. When made is given, path and the path of every key below it are
// appended to it, each parent before its children.
unsigned MakeRegistryTree(HKEY root, const std::wstring& path, const TreeShape& shape, REGSAM view = 0,
                          std::vector<std::wstring>* made = nullptr);

bool RegistryKeyExists(HKEY root, const std::wstring& path, REGSAM view = 0);
bool FolderExists(const std::wstring& folder);

}  // namespace Bench
